/*
 * Moves whole files between disk and memory for the commands and turns each failure into one line
 * on standard error plus an empty or false result. Callers therefore need only pick an exit
 * status, without printing again.
 */
#include "tool_files.h"

#include <cstdio>
#include <fstream>
#include <utility>

#include "formats/regular_file.h"

namespace mirune::tool {

std::optional<std::vector<std::uint8_t>> read_file(const std::filesystem::path& path) {
    Result<std::vector<std::uint8_t>> read = read_regular_file(path);
    if (!read.ok()) {
        report(read.error);
        return std::nullopt;
    }
    // The move is needed because a member of a local is not moved implicitly; without it the whole
    // buffer would be copied.
    return std::move(read.value);
}

bool write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes buffered bytes, so the one test below catches a failed open, write or flush.
    out.close();
    if (!out) {
        report("cannot write " + path.string());
        return false;
    }
    return true;
}

bool write_game_files(const std::filesystem::path& dir, const ScriptFiles& files) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        report("cannot create " + dir.string() + ": " + error.message());
        return false;
    }
    // A failed first write skips the second, leaving any existing indexw.dat untouched.
    return write_file(dir / "scene00.bdt", files.scenario) &&
           write_file(dir / "indexw.dat", files.label_index);
}

void report(const std::string& message) {
    std::fprintf(stderr, "mirune-tool: %s\n", message.c_str());
}

bool has_arguments(const std::vector<std::string>& args, std::size_t count, const char* usage) {
    if (args.size() == count) return true;
    std::fprintf(stderr, "usage: mirune-tool %s\n", usage);
    return false;
}

}  // namespace mirune::tool
