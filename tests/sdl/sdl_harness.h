#pragma once
// Helpers for the tests that drive the desktop backend through a real X server (Xvfb, see
// tests/xvfb/run-sdl-tests.sh): opening a window, synthetic input with xdotool, screenshots of
// the window as the server holds it.

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/sdl/sdl_backend.h"

namespace mirune::test {

// A backend with its window shown; fails the test when it cannot open.
std::unique_ptr<SdlPlatform> open_window(SdlOptions options = {});

// Runs `xdotool ARGS`; false when it failed.
bool xdotool(const std::string& args);

// Moves the pointer to screen position (x, y) and nudges it, so that every reader of the
// pointer (the window's motion events and the global state) sees the move.
void move_pointer(int x, int y);
// Clicks button 1 (left) or 3 (right) at screen position (x, y).
void click_at(int x, int y, int button = 1);
// The screen position of the middle of a rectangle in window pixels.
int screen_x(const SdlWindowFacts& facts, const Rect& r);
int screen_y(const SdlWindowFacts& facts, const Rect& r);

struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;         // top-down, 3 bytes a pixel
    std::uint32_t at(int x, int y) const;  // 0xRRGGBB
};

// The window's inside as the X server has it.
Screenshot capture(const SdlWindowFacts& facts);

// What a shell command wrote to its standard output.
std::string command_output(const std::string& command);

// Openbox managing the test's display for as long as this lives: the tests of what a window
// manager does to the window (its frame, full screen). Where one runs already, that one.
class WindowManager {
  public:
    WindowManager();
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;
    bool running() const { return running_; }

  private:
    int pid_ = -1;  // the openbox started here, if any
    bool running_ = false;
};

// The frame the window manager drew round an X window (_NET_FRAME_EXTENTS); all -1 when it
// says nothing.
struct FrameExtents {
    int left = -1, right = -1, top = -1, bottom = -1;
    bool operator==(const FrameExtents&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const FrameExtents& f) {
    return out << "left " << f.left << ", right " << f.right << ", top " << f.top << ", bottom "
               << f.bottom;
}
FrameExtents frame_extents(unsigned long x11_window);

// Lets the backend run (presenting, taking events) for `ms`, collecting every message.
std::vector<Message> run_for(Platform& platform, int ms);
// Runs until a message satisfies `done` or `timeout_ms` passes; returns what was collected.
std::vector<Message> run_until(Platform& platform, const std::function<bool(const Message&)>& done,
                               int timeout_ms = 3000);

// The messages of one type among `messages`.
std::vector<Message> of_type(const std::vector<Message>& messages, MessageType type);

// Some 640 by 480 frame of each depth, every pixel different from its neighbours.
std::vector<std::uint8_t> pattern_frame(int bits_per_pixel, unsigned seed = 1);

}  // namespace mirune::test
