/*
 * Opens a path, checks the kind of file on the open descriptor, then appends chunks of up to 64
 * KiB until a read gives zero bytes. Each return after a successful open closes the descriptor
 * first.
 */
#include "formats/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace mirune {

Result<std::vector<std::uint8_t>> read_regular_file(const std::filesystem::path& path) {
    using Read = Result<std::vector<std::uint8_t>>;
    // O_NONBLOCK lets the open of a FIFO without a writer return at once instead of waiting for
    // one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Read::failure("cannot open " + path.string() + ": " + std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Read::failure("cannot open " + path.string() + ": not a regular file");
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            // The reason is copied before the close, which may change errno.
            const std::string why = std::strerror(errno);
            ::close(fd);
            return Read::failure("cannot read " + path.string() + ": " + why);
        }
        if (got == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    ::close(fd);
    return Read::success(std::move(bytes));
}

}  // namespace mirune
