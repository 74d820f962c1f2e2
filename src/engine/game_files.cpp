/*
 * Loads a file from the game directory into memory: the name is checked before it is joined to the
 * directory, and the caller's limit caps the read, so a longer file comes back cut, not refused.
 */
#include "engine/game_files.h"

#include <algorithm>
#include <fstream>

namespace mirune {

bool is_plain_file_name(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
    }
    // Two dots are refused anywhere, so a name such as a..b fails too.
    return name.find("..") == std::string_view::npos;
}

std::optional<std::vector<std::uint8_t>> read_game_file(const Engine& e, std::string_view name,
                                                        std::size_t max_bytes) {
    if (!is_plain_file_name(name)) return std::nullopt;
    const std::filesystem::path path = e.game_dir / std::filesystem::path(std::string(name));
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // Room for the file as it is, up to the limit: a small picture does not clear a large buffer.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    std::vector<std::uint8_t> bytes(ec ? max_bytes
                                       : std::size_t(std::min<std::uintmax_t>(size, max_bytes)));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // gcount is what was really read, so a read that comes up short leaves no tail of zeros.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

}  // namespace mirune
