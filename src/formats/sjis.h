#pragma once
// Shift-JIS as the game's texts use it: Windows code page 932 (iconv "CP932"), where 0x5C is the
// backslash, 0x7E the tilde, and the NEC and IBM extensions (①, ㈱, ...) decode.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "formats/result.h"

namespace mirune {

constexpr char32_t replacement_character = U'\uFFFD';

// Decoders: a byte that does not begin a valid character (or a lead byte cut off at the end)
// becomes U+FFFD and counts in `invalid_bytes` when given; decoding goes on with the next byte.
std::u32string sjis_to_utf32(std::string_view sjis, std::size_t* invalid_bytes = nullptr);
std::string sjis_to_utf8(std::string_view sjis, std::size_t* invalid_bytes = nullptr);

// True for the first byte of a double-byte character (0x81-0x9F, 0xE0-0xFC): layout by bytes
// keeps such a byte together with the one after it.
constexpr bool is_sjis_lead_byte(std::uint8_t b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

inline std::string_view as_chars(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Encoder: fails on invalid UTF-8 or on the first character with no Shift-JIS form, naming it
// and its character column (from 1).
Result<std::string> utf8_to_sjis(std::string_view utf8);

}  // namespace mirune
