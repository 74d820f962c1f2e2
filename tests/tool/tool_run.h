#pragma once
// mirune-tool run as a program on files in a temporary folder, and what its tests share.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_dir.h"

namespace mirune::test {

using Bytes = std::vector<std::uint8_t>;

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string text_of(const Bytes& b);
Bytes bytes_of(std::string_view s);
Bytes unscrambled(Bytes b);

// Runs the tool in `dir` with the arguments (file names relative to `dir`).
ToolRun run_tool(const TempDir& dir, const std::string& args);

// Label lines for the labels the program itself jumps to ("101-10", "101-11" and the three
// subject starts): a script needs them all to compile.
inline constexpr std::string_view program_labels = "*101-10\n*101-11\n*111-10\n*211-10\n*310-10\n";

}  // namespace mirune::test
