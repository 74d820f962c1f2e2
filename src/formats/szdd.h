#pragma once
// SZDD, the LZSS compression that the Windows LZ expansion library reads (the ".zbm" pictures).
//
// Layout: the signature "SZDD" 88 F0 27 33, the mode byte 'A', the replaced last character of
// the file name (0 when not stored), the expanded length as u32 little-endian, then groups of one
// flag byte and eight items, flag bits taken from the lowest: 1 a literal byte, 0 a two-byte
// reference into a 4096-byte window (position = b0 | (b1 & 0xF0) << 4, length = (b1 & 0x0F) + 3).
// The window starts filled with spaces and is written from position 4096 - 16.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "formats/result.h"

namespace mirune {

constexpr std::size_t szdd_header_bytes = 14;

// True when the bytes start with the 8-byte SZDD signature.
bool has_szdd_signature(std::span<const std::uint8_t> bytes);

// Compresses `data` into an SZDD file image.
std::vector<std::uint8_t> write_szdd(std::span<const std::uint8_t> data,
                                     std::uint8_t missing_char = 0);

// Expands an SZDD file image, giving at most `max_size` bytes, as a reader that reads at most that
// much would. Bytes without the SZDD signature are not compressed and come back unchanged (their
// first `max_size` bytes). Reports a cut or malformed header, a mode other than 'A', and data
// that expand to fewer or more bytes than the header's length; then `value` holds what was
// expanded. The bytes and the outcome are libmspack's (formats/szdd_libmspack.h) on any input.
Result<std::vector<std::uint8_t>> read_szdd(std::span<const std::uint8_t> bytes,
                                            std::size_t max_size);

// As read_szdd with `out.size()` as the limit, expanding straight into `out`: the value is the
// number of bytes written there; the bytes after them are left as they were.
Result<std::size_t> expand_szdd(std::span<const std::uint8_t> bytes, std::span<std::uint8_t> out);

}  // namespace mirune
