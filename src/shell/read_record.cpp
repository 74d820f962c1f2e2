/*
 * Keeps one bit for each byte position of a script and carries the bits to and from a file. The
 * constructor fixes the script's hash and length, and decode holds a file against both before it
 * touches the bits. Loading goes through decode and writing through encode, so these two must
 * agree on the layout. mark_read changes memory only; the caller has to call write to keep the
 * mark.
 */
#include "shell/read_record.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>

#include "formats/regular_file.h"
#include "platform/replace_file.h"

namespace mirune {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view magic_line = "mirune read messages 1";
constexpr std::string_view hash_key = "script ";
constexpr std::string_view length_key = "length ";
constexpr std::uint64_t fnv_offset_basis = 0xcbf29ce484222325ull;
constexpr std::uint64_t fnv_prime = 0x100000001b3ull;
constexpr int hash_hex_digits = 16;

// Rounds up, so that the last positions have a byte too: 8 positions take 1 byte, 9 take 2, none
// take 0.
std::size_t bitmap_bytes(std::size_t script_length) {
    return (script_length + 7) / 8;
}

// The next line of `rest` (without its line feed), `rest` moved past it; nothing without one.
std::optional<std::string_view> take_line(std::string_view& rest) {
    const std::size_t end = rest.find('\n');
    // Text without a line feed is not a line, so a header cut short is refused; `rest` stays where
    // it was.
    if (end == rest.npos) return std::nullopt;
    const std::string_view line = rest.substr(0, end);
    // The line feed goes too, so after the third line `rest` begins exactly at the bitmap, whose
    // bytes may themselves equal a line feed.
    rest.remove_prefix(end + 1);
    return line;
}

// The number after `key` on `line`, in `base`, the whole rest of the line.
std::optional<std::uint64_t> keyed_number(std::string_view line, std::string_view key, int base) {
    if (!line.starts_with(key)) return std::nullopt;
    line.remove_prefix(key.size());
    std::uint64_t n = 0;
    const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), n, base);
    // A number too large sets `ec`, and trailing characters leave `end` short: "length 12x" stops
    // at the x and is refused.
    if (ec != std::errc{} || end != line.data() + line.size() || line.empty()) return std::nullopt;
    return n;
}

std::string hex(std::uint64_t n) {
    // Sixteen digits hold any 64-bit value, and one more place takes the closing null; 255 is
    // padded to 00000000000000ff.
    char text[hash_hex_digits + 1];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(n));
    return text;
}

}  // namespace

std::uint64_t fnv1a_64(std::span<const std::uint8_t> bytes) {
    std::uint64_t hash = fnv_offset_basis;
    for (const std::uint8_t b : bytes) {
        // FNV-1a mixes the byte in before it multiplies; the other order gives other hashes, and
        // records already written would no longer match. The product wraps at 64 bits.
        hash ^= b;
        hash *= fnv_prime;
    }
    return hash;
}

ReadRecord::ReadRecord(std::uint64_t script_hash, std::size_t script_length)
    : script_hash_(script_hash),
      bits_(bitmap_bytes(script_length)),
      script_length_(script_length) {}

bool ReadRecord::was_read(std::int32_t position) const {
    if (position < 0 || static_cast<std::size_t>(position) >= script_length_) return false;
    const auto p = static_cast<std::size_t>(position);
    // Position 13 is bit 5 of byte 1.
    return (bits_[p / 8] >> (p % 8)) & 1;
}

bool ReadRecord::mark_read(std::int32_t position) {
    if (position < 0 || static_cast<std::size_t>(position) >= script_length_) return false;
    // False covers both a position outside the script and one already marked: in either case no
    // bit changed.
    if (was_read(position)) return false;
    const auto p = static_cast<std::size_t>(position);
    bits_[p / 8] = static_cast<std::uint8_t>(bits_[p / 8] | (1u << (p % 8)));
    return true;
}

std::vector<std::uint8_t> ReadRecord::encode() const {
    const std::string head = std::string(magic_line) + "\n" + std::string(hash_key) +
                             hex(script_hash_) + "\n" + std::string(length_key) +
                             std::to_string(script_length_) + "\n";
    std::vector<std::uint8_t> file(head.begin(), head.end());
    file.insert(file.end(), bits_.begin(), bits_.end());
    return file;
}

Status ReadRecord::decode(std::span<const std::uint8_t> file) {
    std::string_view rest(reinterpret_cast<const char*>(file.data()), file.size());
    const auto magic = take_line(rest);
    if (!magic || *magic != magic_line) return Status::failure("not a record of read messages");
    // Each step runs only if the one before it succeeded, so a failure anywhere ends in the one
    // check below.
    const auto hash_line = take_line(rest);
    const auto hash = hash_line ? keyed_number(*hash_line, hash_key, 16) : std::nullopt;
    const auto length_line = hash ? take_line(rest) : std::nullopt;
    const auto length = length_line ? keyed_number(*length_line, length_key, 10) : std::nullopt;
    if (!hash || !length) return Status::failure("its header is damaged");
    if (*hash != script_hash_ || *length != script_length_)
        return Status::failure("it belongs to another script");
    // The bitmap must fill the rest of the file exactly; the copy below relies on the sizes being
    // equal.
    if (rest.size() != bits_.size())
        return Status::failure(rest.size() < bits_.size() ? "it is cut short"
                                                          : "it runs on past its end");
    std::memcpy(bits_.data(), rest.data(), bits_.size());
    return Status{};
}

Status ReadRecord::load(const fs::path& folder) {
    const fs::path path = folder / read_record_file_name;
    std::error_code ec;
    // A missing file is a success that leaves the bits unchanged.
    if (!fs::exists(path, ec)) return Status{};
    const Result<std::vector<std::uint8_t>> file = read_regular_file(path);
    if (!file.ok()) return Status::failure(file.error);
    return decode(file.value);
}

Status ReadRecord::write(const fs::path& folder) const {
    const std::vector<std::uint8_t> bytes = encode();
    // The view only points into `bytes`, which has to live until replace_file returns.
    return replace_file(
        folder / read_record_file_name,
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace mirune
