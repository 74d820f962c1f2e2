#include "tool_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace mirune::tool {

std::optional<std::vector<std::uint8_t>> read_file(const std::filesystem::path& path) {
    // Only a regular file is read: a FIFO would block, a folder fail half-way. Opened without
    // blocking, and checked once open, so that nothing put in its place meanwhile is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        report("cannot open " + path.string() + ": " + std::strerror(errno));
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        report("cannot open " + path.string() + ": not a regular file");
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ::close(fd);
            report("cannot read " + path.string() + ": " + std::strerror(errno));
            return std::nullopt;
        }
        if (got == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    ::close(fd);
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
