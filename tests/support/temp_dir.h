#pragma once
// A fresh folder for one test, removed when the test ends.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace mirune::test {

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

    void write(std::string_view name, const std::vector<std::uint8_t>& bytes) const;
    std::vector<std::uint8_t> read(std::string_view name) const;

  private:
    std::filesystem::path path_;
};

}  // namespace mirune::test
