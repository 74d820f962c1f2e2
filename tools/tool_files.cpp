#include "tool_files.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace mirune::tool {

std::optional<std::vector<std::uint8_t>> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        report("cannot open " + path.string());
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad()) {
        report("cannot read " + path.string());
        return std::nullopt;
    }
    return bytes;
}

bool write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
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
