#include "savedata/save_file_access.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mirune {

namespace {

// Where a write puts the new file before it replaces the save file. Only one writer at a time
// holds the folder's lock, so a fixed name serves; one left behind by a crash is overwritten.
constexpr const char* temporary_name = "mirune.sav.tmp";

bool write_all(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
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

void lock(int fd, int how) {
    // The lock is advisory: a folder that cannot be locked is used all the same.
    while (::flock(fd, how) != 0 && errno == EINTR) {
    }
}

// The reasons for which a folder takes no new file, as opposed to a name taken by something
// that is not a file.
bool folder_refuses_new_files(int error) {
    return error == EACCES || error == EPERM || error == EROFS || error == ENOSPC ||
           error == EDQUOT;
}

bool is_regular_file(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

// Renames `from` to `to` unless `to` exists; false when it does or the rename fails.
bool rename_without_replacing(int folder, const char* from, const char* to) {
    if (::renameat2(folder, from, folder, to, RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without that kind of rename: a second name, then the first one goes.
    if (::linkat(folder, from, folder, to, 0) != 0) return false;
    ::unlinkat(folder, from, 0);
    return true;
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
    lock(folder_fd_, access == SaveFileAccess::read ? LOCK_SH : LOCK_EX);

    switch (access) {
        case SaveFileAccess::read:
        case SaveFileAccess::update: {
            const bool reading = access == SaveFileAccess::read;
            const char* what = reading ? "cannot open for reading" : "cannot open for writing";
            const int flags = (reading ? O_RDONLY : O_RDWR) | O_CLOEXEC;
            file_fd_ = ::openat(folder_fd_, save_file_name, flags);
            if (file_fd_ < 0) return failed(what, errno);
            if (!is_regular_file(file_fd_)) return failed(what, EISDIR);
            return true;
        }
        case SaveFileAccess::create: {
            struct stat st {};
            if (::fstatat(folder_fd_, save_file_name, &st, AT_SYMLINK_NOFOLLOW) != 0 &&
                errno == ENOENT)
                return true;
            return failed("cannot create", EEXIST);
        }
    }
    return failed("cannot open", EINVAL);
}

std::size_t OpenSaveFile::read(std::span<std::uint8_t> into) {
    if (file_fd_ < 0) return 0;
    std::size_t done = 0;
    while (done < into.size()) {
        const ssize_t n =
            ::pread(file_fd_, into.data() + done, into.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (done == 0) note_problem("cannot read", n < 0 ? errno : 0);
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

std::size_t OpenSaveFile::write(std::span<const std::uint8_t> bytes) {
    if (folder_fd_ < 0 || access_ == SaveFileAccess::read) return 0;
    const int temp = ::openat(folder_fd_, temporary_name,
                              O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (temp < 0) {
        // A folder that takes no new file (a shared install, a full disk) may still hold a
        // writable save file: it is written where it lies.
        if (access_ == SaveFileAccess::update && folder_refuses_new_files(errno))
            return write_in_place(bytes);
        if (access_ == SaveFileAccess::create) return failed_write("cannot create", errno);
        return failed_write(std::string("cannot make the temporary file ") + temporary_name, errno);
    }

    if (access_ == SaveFileAccess::update) {
        struct stat st {};
        if (::fstat(file_fd_, &st) == 0) ::fchmod(temp, st.st_mode & 07777);
    }
    const char* what = "cannot write";
    bool ok = write_all(temp, bytes.data(), bytes.size());
    if (access_ == SaveFileAccess::update)
        ok = ok && copy_tail(file_fd_, static_cast<off_t>(bytes.size()), temp);
    ok = ok && ::fsync(temp) == 0;
    int error = errno;
    if (::close(temp) != 0 && ok) ok = false, error = errno;

    if (ok) {
        what = access_ == SaveFileAccess::update ? "cannot replace" : "cannot create";
        if (access_ == SaveFileAccess::update)
            ok = ::renameat(folder_fd_, temporary_name, folder_fd_, save_file_name) == 0;
        else
            ok = rename_without_replacing(folder_fd_, temporary_name, save_file_name);
        error = errno;
    }
    if (!ok) {
        ::unlinkat(folder_fd_, temporary_name, 0);
        return failed_write(what, error);
    }
    ::fsync(folder_fd_);  // the rename itself reaches the disk
    return bytes.size();
}

std::size_t OpenSaveFile::write_in_place(std::span<const std::uint8_t> bytes) {
    // All the records in one go from the start; the bytes beyond them stay as they are.
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::pwrite(file_fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return failed_write("cannot write", n < 0 ? errno : ENOSPC);
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(file_fd_) != 0) return failed_write("cannot write", errno);
    return bytes.size();
}

void OpenSaveFile::note_problem(const std::string& what, int error) {
    error_ = error;
    problem_ = what + ": " + (error == 0 ? "the file is empty" : std::strerror(error));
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
}

}  // namespace mirune
