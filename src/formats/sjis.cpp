#include "formats/sjis.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace mirune {

namespace {

// The tables made at build time from glibc's iconv "CP932" (cmake/sjis/make_sjis_tables.cpp):
// the same conversion on every platform, emscripten's too, whose iconv has no code page 932.
#include "sjis_tables.inc"

// The character at the start of `sjis` in `cp` and its length in bytes, or 0 when the first
// byte begins no valid character (or begins one that is cut off).
std::size_t sjis_character(std::string_view sjis, char32_t& cp) {
    const auto first = static_cast<std::uint8_t>(sjis[0]);
    const char16_t single = sjis_single_bytes[first];
    if (single == sjis_invalid) return 0;
    if (single != sjis_lead) {
        cp = single;
        return 1;
    }
    if (sjis.size() < 2) return 0;
    const char16_t pair = sjis_pairs[(first - 0x80) * 256 + static_cast<std::uint8_t>(sjis[1])];
    if (pair == sjis_invalid) return 0;
    cp = pair;
    return 2;
}

// Calls `put` with each character of `sjis`, U+FFFD for every byte that begins none (decoding
// goes on with the byte after it); the number of such bytes in `invalid` when given.
template <typename Put>
void decode(std::string_view sjis, std::size_t* invalid, Put put) {
    std::size_t bad = 0;
    while (!sjis.empty()) {
        char32_t cp = 0;
        std::size_t n = sjis_character(sjis, cp);
        if (n == 0) {
            cp = replacement_character;
            n = 1;
            ++bad;
        }
        put(cp);
        sjis.remove_prefix(n);
    }
    if (invalid) *invalid = bad;
}

void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | cp >> 18);
        out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Length of the valid UTF-8 sequence at the start of `s`, or 0; its code point in `cp`.
std::size_t utf8_sequence(std::string_view s, char32_t& cp) {
    if (s.empty()) return 0;
    const auto b0 = static_cast<unsigned char>(s[0]);
    std::size_t n = b0 < 0x80             ? 1
                    : (b0 & 0xE0) == 0xC0 ? 2
                    : (b0 & 0xF0) == 0xE0 ? 3
                    : (b0 & 0xF8) == 0xF0 ? 4
                                          : 0;
    if (n == 0 || s.size() < n) return 0;
    // Keeps the lead byte's payload bits; each following byte adds six. E3 81 82 goes 0x3, 0xC1,
    // 0x3042.
    cp = n == 1 ? b0 : n == 2 ? (b0 & 0x1F) : n == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    for (std::size_t i = 1; i < n; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Indexed by length, to refuse overlong forms: C0 80 decodes to 0, below the 0x80 that two
    // bytes must reach. Surrogates are refused as well.
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < smallest[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

// Counts characters, not bytes, by skipping continuation bytes: after two three-byte kana the
// column is 3.
std::size_t utf8_column(std::string_view before) {
    std::size_t column = 1;
    for (char c : before)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++column;
    return column;
}

}  // namespace

std::u32string sjis_to_utf32(std::string_view sjis, std::size_t* invalid_bytes) {
    std::u32string out;
    out.reserve(sjis.size());
    decode(sjis, invalid_bytes, [&](char32_t cp) { out += cp; });
    return out;
}

std::string sjis_to_utf8(std::string_view sjis, std::size_t* invalid_bytes) {
    std::string out;
    out.reserve(sjis.size() * 3 / 2);
    decode(sjis, invalid_bytes, [&](char32_t cp) { append_utf8(out, cp); });
    return out;
}

Result<std::string> utf8_to_sjis(std::string_view utf8) {
    std::string out;
    for (std::string_view rest = utf8; !rest.empty();) {
        // The column (from 1) of the character that stops the encoding.
        auto column = [&] { return utf8_column(utf8.substr(0, utf8.size() - rest.size())); };
        char32_t cp = 0;
        const std::size_t n = utf8_sequence(rest, cp);
        if (n == 0)
            return Result<std::string>::failure(
                "invalid UTF-8 at column " + std::to_string(column()), std::move(out));
        const auto* end = std::end(sjis_encodable_code_points);
        const auto* found = std::lower_bound(std::begin(sjis_encodable_code_points), end, cp);
        if (found == end || *found != cp) {
            char message[96];
            std::snprintf(message, sizeof message,
                          "\"%.*s\" (U+%04X) at column %zu has no Shift-JIS form",
                          static_cast<int>(n), rest.data(), static_cast<unsigned>(cp), column());
            return Result<std::string>::failure(message, std::move(out));
        }
        const std::uint16_t form = sjis_forms[found - std::begin(sjis_encodable_code_points)];
        if (form != sjis_dropped) {
            if (form > 0xFF) out += static_cast<char>(form >> 8);
            out += static_cast<char>(form & 0xFF);
        }
        rest.remove_prefix(n);
    }
    return Result<std::string>::success(std::move(out));
}

}  // namespace mirune
