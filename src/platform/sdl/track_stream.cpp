/*
 * Presents a regular file to SDL as a read-only stream whose reads are counted against a budget of
 * bytes. Opening checks the file and attaches a state object to the SDL_RWops; the callbacks find
 * it there, and closing frees both. The budget is meant for the time a decoder takes to open the
 * track, so it has to be lifted before playing, or long reading ends in an error.
 */
#include "platform/sdl/track_stream.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace mirune {

namespace {

struct TrackStream {
    int fd = -1;
    std::int64_t size = 0;
    std::int64_t budget_left = open_read_budget;  // < 0: reads are no longer counted
};

// Holds only for streams made by open_track_stream, which puts the state in this slot.
TrackStream& stream_of(SDL_RWops* rw) {
    return *static_cast<TrackStream*>(rw->hidden.unknown.data1);
}

Sint64 SDLCALL stream_size(SDL_RWops* rw) {
    return stream_of(rw).size;
}

Sint64 SDLCALL stream_seek(SDL_RWops* rw, Sint64 offset, int whence) {
    const int from = whence == RW_SEEK_SET ? SEEK_SET : whence == RW_SEEK_CUR ? SEEK_CUR : SEEK_END;
    const off_t at = ::lseek(stream_of(rw).fd, offset, from);
    // SDL_SetError returns -1, which is also a failed seek's result.
    if (at < 0) return SDL_SetError("a track file could not be positioned");
    return at;
}

size_t SDLCALL stream_read(SDL_RWops* rw, void* buffer, size_t size, size_t count) {
    TrackStream& s = stream_of(rw);
    if (size == 0 || count == 0) return 0;
    std::size_t wanted = size * count;
    if (s.budget_left >= 0) {
        if (s.budget_left == 0) {
            // An error, not the end of the file: a decoder that looks for a page before the end
            // tries ever earlier places after an empty read, but gives up on a failed one.
            errno = EIO;
            SDL_SetError("the track file needs more reading to open than a track does");
            return 0;
        }
        // A read larger than the budget is shortened, not refused; only the next one fails.
        wanted = std::min<std::uint64_t>(wanted, static_cast<std::uint64_t>(s.budget_left));
    }
    std::size_t got = 0;
    // One read may give less than was asked, so it goes on until the end of the file or an error,
    // and keeps what it has.
    while (got < wanted) {
        const ssize_t n = ::read(s.fd, static_cast<char*>(buffer) + got, wanted - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (s.budget_left >= 0) s.budget_left -= static_cast<std::int64_t>(got);
    // Whole objects only: 10 bytes read at size 4 return 2, though all 10 count against the
    // budget.
    return got / size;
}

size_t SDLCALL stream_write(SDL_RWops*, const void*, size_t, size_t) {
    SDL_SetError("track files are read only");
    return 0;
}

int SDLCALL stream_close(SDL_RWops* rw) {
    TrackStream* s = &stream_of(rw);
    ::close(s->fd);
    // The state goes before the SDL_RWops that holds the only pointer to it.
    delete s;
    SDL_FreeRW(rw);
    return 0;
}

bool track_sized(std::int64_t bytes) {
    return bytes <= max_track_file_bytes;
}

}  // namespace

// Judges by the directory entry without opening anything; any error means no.
bool could_be_track_file(const std::filesystem::directory_entry& entry) {
    std::error_code ec;
    if (!entry.is_regular_file(ec) || ec) return false;
    const std::uintmax_t bytes = entry.file_size(ec);
    return !ec && bytes <= static_cast<std::uintmax_t>(max_track_file_bytes);
}

SDL_RWops* open_track_stream(const std::filesystem::path& file) {
    // Without O_NONBLOCK, opening a pipe for reading waits for its writer; a regular file reads
    // the same either way.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat status {};
    // Asked of the open descriptor, so the answer is about the very file that will be read,
    // whatever the path names by now.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || !track_sized(status.st_size)) {
        ::close(fd);
        return nullptr;
    }
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        ::close(fd);
        return nullptr;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = stream_size;
    rw->seek = stream_seek;
    rw->read = stream_read;
    rw->write = stream_write;
    rw->close = stream_close;
    rw->hidden.unknown.data1 = new TrackStream{fd, status.st_size, open_read_budget};
    return rw;
}

void lift_read_budget(SDL_RWops* stream) {
    // Any negative value stops the counting, and stream_read then leaves it alone.
    stream_of(stream).budget_left = -1;
}

}  // namespace mirune
