#pragma once
// Whole-file reads and writes for the tool's commands, and their common result.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/script_source.h"

namespace mirune::tool {

// Exit status of a command.
constexpr int exit_ok = 0;
constexpr int exit_failure = 1;
constexpr int exit_usage = 2;

// Reads a whole file; on failure prints a message naming it and gives nothing.
std::optional<std::vector<std::uint8_t>> read_file(const std::filesystem::path& path);
// Writes a whole file; on failure prints a message naming it and returns false.
bool write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// Writes a compiled script as a game folder's "scene00.bdt" and "indexw.dat" into `dir`, made
// when missing; on failure prints a message naming what failed and returns false.
bool write_game_files(const std::filesystem::path& dir, const ScriptFiles& files);

// Prints "mirune-tool: " and the message on standard error.
void report(const std::string& message);

// True when there are exactly `count` arguments; otherwise prints the usage line.
bool has_arguments(const std::vector<std::string>& args, std::size_t count, const char* usage);

}  // namespace mirune::tool
