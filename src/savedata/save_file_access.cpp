#include "savedata/save_file_access.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mirune {

#if defined(__EMSCRIPTEN__)
namespace {

// Emscripten's libc has renameat alone: here a plain rename, and for RENAME_NOREPLACE the
// EINVAL of a kernel without it, which rename_without_replacing answers with its fallback.
constexpr unsigned int RENAME_NOREPLACE = 1;
int renameat2(int from_folder, const char* from, int to_folder, const char* to,
              unsigned int flags) {
    if (flags != 0) {
        errno = EINVAL;
        return -1;
    }
    return ::renameat(from_folder, from, to_folder, to);
}

}  // namespace
#endif

SaveFileCalls& save_file_calls() {
    static SaveFileCalls calls{&::write, &::pwrite, &::fsync, &renameat2};
    return calls;
}

namespace {

// Names tried for a temporary file before a write gives up: each one left behind by a crash,
// or taken by anything else, is passed over.
constexpr int temporary_name_attempts = 100;

bool write_all(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = save_file_calls().write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = ENOSPC;  // nothing taken: the disk has no room for it
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Appends the bytes of `from` beyond `offset` to `to`.
bool copy_tail(int from, off_t offset, int to) {
    std::uint8_t buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::pread(from, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        if (!write_all(to, buffer, static_cast<std::size_t>(n))) return false;
        offset += n;
    }
}

// True when the folder is locked. The lock is advisory: a folder that cannot be locked is used
// all the same.
bool lock(int fd, int how) {
    for (;;) {
        if (::flock(fd, how) == 0) return true;
        if (errno != EINTR) return false;
    }
}

// Removes the temporary files that writes killed before their rename left in `folder`. Only
// the holder of the folder's exclusive lock writes one, so while it is held every such file is
// a leftover; only regular files of the temporary names go, whatever else lies there stays.
void remove_leftover_temporaries(int folder) {
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) return;
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return;
    }
    const std::string_view prefix(temporary_name_prefix);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        struct stat st {};
        if (name.starts_with(prefix) && name.size() > prefix.size() &&
            ::fstatat(folder, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::unlinkat(folder, entry->d_name, 0);
    }
    ::closedir(dir);
}

// The reasons for which a folder takes no new file, as opposed to a name taken by something
// that is not a file.
bool folder_refuses_new_files(int error) {
    return error == EACCES || error == EPERM || error == EROFS || error == ENOSPC ||
           error == EDQUOT;
}

// The disk has no room for a second copy of the file, though it may have room for the first.
bool out_of_space(int error) {
    return error == ENOSPC || error == EDQUOT;
}

bool is_regular_file(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

// Renames `from` to `to` unless `to` exists; false when it does or the rename fails.
bool rename_without_replacing(int folder, const char* from, const char* to) {
    if (save_file_calls().renameat2(folder, from, folder, to, RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
#if !defined(__EMSCRIPTEN__)
    // A file system without that kind of rename: a second name, then the first one goes.
    if (::linkat(folder, from, folder, to, 0) != 0) return false;
    ::unlinkat(folder, from, 0);
    return true;
#else
    // Emscripten's file systems have no hard links either: a look that `to` is free, then the
    // rename. Every writer of the folder holds its exclusive lock meanwhile, so none can take
    // the name in between, and a crash leaves nothing behind.
    struct stat st {};
    if (::fstatat(folder, to, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return false;
    }
    if (errno != ENOENT) return false;
    return save_file_calls().renameat2(folder, from, folder, to, 0) == 0;
#endif
}

// A new file of a name no other file has, made in `folder`; its descriptor, or -1 with errno.
int make_temporary(int folder, std::string& name) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < temporary_name_attempts; ++attempt) {
        name = std::string(temporary_name_prefix) + std::to_string(::getpid()) + "-" +
               std::to_string(counter++);
        // Exclusive: a name already taken (by a folder, a link, a FIFO) is never opened.
        const int fd = ::openat(folder, name.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

bool OpenSaveFile::open(const std::filesystem::path& folder, SaveFileAccess access) {
    close();
    access_ = access;
    path_ = (folder / save_file_name).lexically_normal();
    problem_.clear();
    error_ = 0;
    folder_fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd_ < 0) return failed("cannot open its folder", errno);
    exclusive_ = lock(folder_fd_, access == SaveFileAccess::read ? LOCK_SH : LOCK_EX) &&
                 access != SaveFileAccess::read;

    if (access != SaveFileAccess::create) return open_existing(access);
    struct stat st {};
    if (::fstatat(folder_fd_, save_file_name, &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT)
        return true;
    return failed("cannot create", EEXIST);
}

bool OpenSaveFile::open_existing(SaveFileAccess access) {
    const bool reading = access == SaveFileAccess::read;
    const char* what = reading ? "cannot open for reading" : "cannot open for writing";
    // Looked at before it is opened, since opening a FIFO waits for its other end and opening
    // a device may do something; and again once open, in case the name changed meanwhile. A
    // regular file does not mind O_NONBLOCK.
    struct stat st {};
    if (::fstatat(folder_fd_, save_file_name, &st, 0) != 0) return failed(what, errno);
    if (!S_ISREG(st.st_mode)) return failed(what, not_regular);
    const int flags = (reading ? O_RDONLY : O_RDWR) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    file_fd_ = ::openat(folder_fd_, save_file_name, flags);
    if (file_fd_ < 0) return failed(what, errno);
    if (!is_regular_file(file_fd_)) return failed(what, not_regular);
    return true;
}

std::size_t OpenSaveFile::read(std::span<std::uint8_t> into) {
    if (file_fd_ < 0) return 0;
    std::size_t done = 0;
    while (done < into.size()) {
        const ssize_t n =
            ::pread(file_fd_, into.data() + done, into.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (done == 0) note_problem("cannot read", n < 0 ? errno : file_empty);
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

std::size_t OpenSaveFile::write(std::span<const std::uint8_t> bytes) {
    if (folder_fd_ < 0 || access_ == SaveFileAccess::read) return 0;
    const bool update = access_ == SaveFileAccess::update;
    if (exclusive_) remove_leftover_temporaries(folder_fd_);
    std::string temporary;
    const int temp = make_temporary(folder_fd_, temporary);
    if (temp < 0) {
        // A folder that takes no new file (a shared install, a full disk) may still hold a
        // writable save file: it is written where it lies.
        if (update && folder_refuses_new_files(errno)) return write_in_place(bytes);
        return failed_write(update ? "cannot make a temporary file" : "cannot create", errno);
    }

    if (update) {
        struct stat st {};
        if (::fstat(file_fd_, &st) == 0) ::fchmod(temp, st.st_mode & 07777);
    }
    const char* what = "cannot write";
    bool ok = write_all(temp, bytes.data(), bytes.size());
    if (update) ok = ok && copy_tail(file_fd_, static_cast<off_t>(bytes.size()), temp);
    ok = ok && save_file_calls().fsync(temp) == 0;
    int error = errno;
    if (::close(temp) != 0 && ok) ok = false, error = errno;

    if (ok) {
        what = update ? "cannot replace" : "cannot create";
        if (update)
            ok = save_file_calls().renameat2(folder_fd_, temporary.c_str(), folder_fd_,
                                             save_file_name, 0) == 0;
        else
            ok = rename_without_replacing(folder_fd_, temporary.c_str(), save_file_name);
        error = errno;
    }
    if (!ok) {
        ::unlinkat(folder_fd_, temporary.c_str(), 0);
        // Room for the records over the file's own bytes may be there when a second copy of
        // them found none.
        if (update && out_of_space(error)) return write_in_place(bytes);
        return failed_write(what, error);
    }
    // The rename itself reaches the disk. A file system that cannot flush a folder says so
    // with EINVAL; anything else leaves the save in doubt.
    if (save_file_calls().fsync(folder_fd_) != 0 && errno != EINVAL)
        return failed_write("cannot flush its folder", errno);
    return bytes.size();
}

std::size_t OpenSaveFile::write_in_place(std::span<const std::uint8_t> bytes) {
    // All the records in one go from the start; the bytes beyond them stay as they are.
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = save_file_calls().pwrite(file_fd_, bytes.data() + done,
                                                   bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return failed_write("cannot write", n < 0 ? errno : ENOSPC);
        done += static_cast<std::size_t>(n);
    }
    if (save_file_calls().fsync(file_fd_) != 0) return failed_write("cannot write", errno);
    return bytes.size();
}

void OpenSaveFile::note_problem(const std::string& what, int error) {
    error_ = error;
    const char* reason = error == file_empty    ? "the file is empty"
                         : error == not_regular ? "not a regular file"
                                                : std::strerror(error);
    problem_ = what + ": " + reason;
}

bool OpenSaveFile::failed(const std::string& what, int error) {
    close();
    note_problem(what, error);
    return false;
}

std::size_t OpenSaveFile::failed_write(const std::string& what, int error) {
    note_problem(what, error);
    return 0;
}

void OpenSaveFile::report_problem() const {
    if (!problem_.empty()) std::cerr << "mirune: " << path_.string() << ": " << problem_ << "\n";
}

void OpenSaveFile::close() {
    if (file_fd_ >= 0) ::close(file_fd_);
    if (folder_fd_ >= 0) ::close(folder_fd_);  // releases the lock
    file_fd_ = -1;
    folder_fd_ = -1;
    exclusive_ = false;
}

}  // namespace mirune
