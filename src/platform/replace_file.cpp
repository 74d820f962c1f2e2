/*
 * Turns errno from plain POSIX calls into the reason a Status carries. replace_file has write_all
 * fill the temporary file, flushes and closes it, and only then renames it, so the final name
 * never points at bytes still unflushed. A step that fails after mkostemp unlinks the temporary
 * file.
 */
#include "platform/replace_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace mirune {

namespace fs = std::filesystem;

namespace {

Status system_failure(const std::string& what, const fs::path& path) {
    return Status::failure(what + " " + path.string() + ": " + std::strerror(errno));
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // A write of 0 bytes sets no errno, so one is chosen here for system_failure to
            // report.
            if (written == 0) errno = EIO;
            return false;
        }
        bytes.remove_prefix(std::size_t(written));
    }
    return true;
}

}  // namespace

Status replace_file(const fs::path& file, std::string_view bytes) {
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        return Status::failure("cannot make the folder " + folder.string() + ": " + ec.message());
    // For a/b.ini the template is a/.b.ini.XXXXXX, and mkostemp puts the real name into this very
    // string. Staying in the same folder keeps the rename within one file system.
    std::string temporary = (folder / ('.' + file.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return system_failure("cannot make a temporary file in", folder);
    if (!write_all(fd, bytes)) {
        // Built before the cleanup, since close and unlink may change errno.
        const Status why = system_failure("cannot write", temporary);
        ::close(fd);
        ::unlink(temporary.c_str());
        return why;
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const Status why = system_failure("cannot flush", temporary);
        ::unlink(temporary.c_str());
        return why;
    }
    if (std::rename(temporary.c_str(), file.c_str()) != 0) {
        const Status why = system_failure("cannot rename the new file to", file);
        ::unlink(temporary.c_str());
        return why;
    }
    // The rename has already taken effect, so a failure to sync the folder is not reported.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return Status{};
}

}  // namespace mirune
