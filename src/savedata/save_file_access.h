#pragma once
// The save file "mirune.sav" on disk, opened in one of the three ways the save operations use.
//
// Every write replaces the whole file at once: the new bytes (followed, in an update, by
// whatever the old file held beyond them) go to a temporary file of a fresh name in the same
// folder, which is flushed to disk and then renamed over the save file; the folder is flushed
// after the rename. A crash or a power cut in the middle of a save therefore leaves the old
// file or the new one, never a mixture. In a folder where no new file can be made, or on a disk
// too full for a second copy, an update writes the bytes over the file's own instead, and
// flushes them.
//
// While a file is open, an advisory lock on the game folder keeps other copies of the program
// (and the tool) out of the save file until it is closed again: shared for reading, exclusive
// for an update, so that what an update reads is still the file when it writes.
//
// Only regular files are opened: a folder, a FIFO or a device in the file's place is refused
// without waiting on it.

#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace mirune {

inline constexpr const char* save_file_name = "mirune.sav";
// Temporary files of a write are named this followed by a suffix of their own.
inline constexpr const char* temporary_name_prefix = "mirune.sav.tmp-";

enum class SaveFileAccess {
    read,    // the file must exist
    update,  // the file must exist and be writable; writes replace it, keeping its tail
    create,  // the file must not exist; the write brings it into being
};

// The system calls by which a write reaches the disk. Tests replace entries to see the calls
// in order, or to make one fail with a chosen errno (a full disk, a flush that fails), and put
// the table back afterwards; the program never changes it.
struct SaveFileCalls {
    ssize_t (*write)(int fd, const void* data, std::size_t size);  // the temporary file
    ssize_t (*pwrite)(int fd, const void* data, std::size_t size, off_t offset);  // in place
    int (*fsync)(int fd);  // the temporary file, the save file written in place, the folder
    int (*renameat2)(int from_folder, const char* from, int to_folder, const char* to,
                     unsigned int flags);
};
SaveFileCalls& save_file_calls();

class OpenSaveFile {
  public:
    OpenSaveFile() = default;
    ~OpenSaveFile() { close(); }
    OpenSaveFile(const OpenSaveFile&) = delete;
    OpenSaveFile& operator=(const OpenSaveFile&) = delete;

    // Opens the save file in `folder`; false when it cannot be opened that way (the lock is
    // then released again).
    [[nodiscard]] bool open(const std::filesystem::path& folder, SaveFileAccess access);
    // Reads from the start of the file into `into`, as far as the file goes; the number of
    // bytes read (0 when nothing could be read).
    std::size_t read(std::span<std::uint8_t> into);
    // Replaces the file by `bytes` (plus, in an update, the old file's bytes beyond them); the
    // number of bytes written: all of them, or 0 when the write failed (a replace then leaves
    // the file as it was).
    std::size_t write(std::span<const std::uint8_t> bytes);
    // Closes the file and releases the lock; harmless when nothing is open.
    void close();

    // The last open, read or write that failed found no save file there.
    bool missing() const { return error_ == ENOENT; }
    // Tells the last failure on standard error, with the file's path and the system's reason:
    // "mirune: PATH: cannot open for writing: Permission denied". Nothing when none failed.
    void report_problem() const;

  private:
    // Reasons of our own beside the system's error numbers.
    static constexpr int not_regular = -1;
    static constexpr int file_empty = -2;

    void note_problem(const std::string& what, int error);
    bool failed(const std::string& what, int error);               // closes; false
    std::size_t failed_write(const std::string& what, int error);  // 0
    // The save file itself, opened for reading or for update when it is a regular file.
    bool open_existing(SaveFileAccess access);
    // The write of a folder where the temporary file cannot be made or filled: over the
    // file's own bytes.
    std::size_t write_in_place(std::span<const std::uint8_t> bytes);

    int folder_fd_ = -1;      // the game folder, locked while open
    int file_fd_ = -1;        // the save file (read and update)
    bool exclusive_ = false;  // the folder is locked for this process alone
    SaveFileAccess access_ = SaveFileAccess::read;
    std::filesystem::path path_;  // the save file, for the report
    std::string problem_;         // what failed last and why; empty when nothing did
    int error_ = 0;
};

}  // namespace mirune
