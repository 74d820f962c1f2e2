#pragma once
// The record of the messages a reader has been shown, by the script position of each message's
// command, kept for one script in a file of its own beside the game's other data of the desktop
// (never in the save file). The file, "read-messages":
//
//   mirune read messages 1\n          the magic line, with the format's version
//   script FNV1A64\n                  the hash of "scene00.bdt", 16 lower-case hex digits
//   length N\n                        the script's length in bytes, decimal
//   BITMAP                            (N + 7) / 8 bytes: bit p % 8 (the lowest first) of byte
//                                     p / 8 is set when the message at position p was shown
//
// and nothing after. A record of another script (another hash or length) starts afresh, as a
// damaged one does. Writes go to a temporary file, reach the disk and are renamed over the old
// record, so that a record is always whole.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "formats/result.h"

namespace mirune {

inline constexpr const char* read_record_file_name = "read-messages";

// FNV-1a, 64 bits: the script's identity in the record.
std::uint64_t fnv1a_64(std::span<const std::uint8_t> bytes);

class ReadRecord {
  public:
    // An empty record for a script of `script_length` bytes with the hash `script_hash`.
    ReadRecord(std::uint64_t script_hash, std::size_t script_length);

    bool was_read(std::int32_t position) const;
    // Marks the message at `position` read; true when it was not before.
    bool mark_read(std::int32_t position);

    // The file's bytes, and back. `decode` fails with why a file is no record of this script,
    // and leaves the record as it was.
    std::vector<std::uint8_t> encode() const;
    Status decode(std::span<const std::uint8_t> file);

    // The record of `folder`, loaded into this one; it fails when a file is there but cannot be
    // read or is no record of this script. No file: done, nothing read.
    Status load(const std::filesystem::path& folder);
    // Writes the record into `folder` whole.
    Status write(const std::filesystem::path& folder) const;

  private:
    std::uint64_t script_hash_;
    std::vector<std::uint8_t> bits_;
    std::size_t script_length_;
};

}  // namespace mirune
