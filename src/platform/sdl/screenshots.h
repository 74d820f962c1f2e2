#pragma once
// Print Screen (or F11, for the desktops that keep Print Screen for themselves) writes the
// picture the window shows as a PNG named with the date and time into the screenshots folder.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "platform/platform.h"

namespace mirune {

class Screenshots {
  public:
    // `folder` empty: there is none, and every screenshot says so.
    explicit Screenshots(std::filesystem::path folder) : folder_(std::move(folder)) {}

    bool has_folder() const { return !folder_.empty(); }
    void set_folder(std::filesystem::path folder) { folder_ = std::move(folder); }
    // The key (an SDL key code) is a screenshot's, on its press and its release alike.
    static bool is_screenshot_key(int key);

    // Writes the 640 by 480 picture `argb` (a pixel 0xAARRGGBB), named with the time `clock`
    // tells once the picture is ready; says where (or why not) on standard error.
    void write(const std::vector<std::uint32_t>& argb,
               const std::function<LocalTime()>& clock) const;

  private:
    std::filesystem::path folder_;
};

}  // namespace mirune
