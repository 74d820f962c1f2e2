#pragma once
// Track files as SDL2_mixer's decoders read them, bounded so that no file in the music folder
// can hold the program up.
//
// Only a regular file no larger than a whole disc's raw audio counts: a named pipe blocks its
// reader until a writer comes, a device never ends, and a larger file is no CD track. The
// decoder reads through a stream of our own that fails its reads once `open_read_budget` bytes
// went by before the file has opened: vorbisfile, hunting backwards for the last page of a
// file padded with zeros, reads it over and over (a 200 MB file took more than a minute), and
// a track that needs more than the budget to open is taken as undecodable.

#include <cstdint>
#include <filesystem>

struct SDL_RWops;

namespace mirune {

// 80 minutes of 44,100 Hz 16-bit stereo samples, the most a disc holds, and room for a header.
inline constexpr std::int64_t longest_disc_bytes = std::int64_t{80} * 60 * 44100 * 4;
inline constexpr std::int64_t max_track_file_bytes = longest_disc_bytes + (std::int64_t{1} << 20);

// What a decoder may read to open a track: a good track reads a few kilobytes (its headers,
// the last page), a FLAC file with its pictures a few megabytes.
inline constexpr std::int64_t open_read_budget = std::int64_t{16} << 20;

// A directory entry that may be a track file: a regular file (or a link to one) of a track's
// size. Looks at the entry's status only, never opens it.
bool could_be_track_file(const std::filesystem::directory_entry& entry);

// Opens a track file for a decoder, its reads bounded by `open_read_budget`; null when it is no
// regular file of a track's size or cannot be opened. Never waits for a pipe's writer.
SDL_RWops* open_track_stream(const std::filesystem::path& file);

// The decoder has opened the stream: from now on it reads whatever playing needs.
void lift_read_budget(SDL_RWops* stream);

}  // namespace mirune
