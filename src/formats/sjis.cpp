/*
 * Converts between Shift-JIS (as CP932) and Unicode through iconv, treating bad input differently
 * each way. Decoding puts a replacement character for each bad byte and goes on, while encoding
 * stops at the first character it cannot convert and returns an error with the text converted so
 * far. Both rest on a converter that leaves its input view at the offending byte: decoding resumes
 * just after it, and encoding works out the column and message from it.
 */
#include "formats/sjis.h"

#include <iconv.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace mirune {

namespace {

// Owns one iconv descriptor. Copying is deleted because two owners would close it twice.
class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        // iconv_open reports failure as -1 cast to the handle type, not as null. Throwing here
        // means the destructor never closes that value.
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " +
                                     to);
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts as much as it can; returns 0 at the end of the input, or EILSEQ / EINVAL with
    // `in` at the offending byte. Output is appended to `out`.
    int convert(std::string_view& in, std::string& out) {
        // iconv's signature wants a non-const pointer, though it does not write to the input.
        char* ip = const_cast<char*>(in.data());
        std::size_t il = in.size();
        char buffer[4096];
        while (il > 0) {
            char* op = buffer;
            std::size_t ol = sizeof buffer;
            const std::size_t r = iconv(cd_, &ip, &il, &op, &ol);
            // Appended before the error test, so characters converted ahead of a bad one are kept.
            out.append(buffer, static_cast<std::size_t>(op - buffer));
            // E2BIG only means the buffer is full: iconv has moved `ip` and `il` on, and the next
            // turn continues with an empty buffer.
            if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
                const int error = errno;
                in = std::string_view(ip, il);
                return error;
            }
        }
        in = {};
        return 0;
    }

  private:
    iconv_t cd_;
};

// Decodes with a replacement (already in the target encoding) for every bad byte.
std::string decode(const char* to, std::string_view sjis, std::string_view replacement,
                   std::size_t* invalid) {
    Converter converter(to, "CP932");
    std::string out;
    std::size_t bad = 0;
    // An error leaves at least one byte in `sjis`, so dropping one is valid and the loop must end.
    // A lead byte cut off at the end of the text gives one replacement.
    while (converter.convert(sjis, out) != 0) {
        out.append(replacement);
        ++bad;
        sjis.remove_prefix(1);
    }
    if (invalid) *invalid = bad;
    return out;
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
    // Naming the byte order makes iconv write no byte-order mark and lets the bytes be copied
    // straight into char32_t. The replacement is in native order too.
    constexpr bool little = std::endian::native == std::endian::little;
    const char32_t replacement = replacement_character;
    const std::string raw =
        decode(little ? "UTF-32LE" : "UTF-32BE", sjis,
               std::string_view(reinterpret_cast<const char*>(&replacement), 4), invalid_bytes);
    std::u32string out(raw.size() / 4, U'\0');
    std::memcpy(out.data(), raw.data(), out.size() * 4);
    return out;
}

std::string sjis_to_utf8(std::string_view sjis, std::size_t* invalid_bytes) {
    return decode("UTF-8", sjis, "\xEF\xBF\xBD", invalid_bytes);
}

Result<std::string> utf8_to_sjis(std::string_view utf8) {
    Converter converter("CP932", "UTF-8");
    std::string out;
    std::string_view rest = utf8;
    if (converter.convert(rest, out) == 0) return Result<std::string>::success(std::move(out));

    // `rest` now starts at the offending byte, so what precedes it is the part already converted.
    const std::size_t column = utf8_column(utf8.substr(0, utf8.size() - rest.size()));
    char32_t cp = 0;
    // Tells the two failures apart: 0 means malformed UTF-8, otherwise the character is valid but
    // CP932 lacks it.
    const std::size_t n = utf8_sequence(rest, cp);
    if (n == 0)
        return Result<std::string>::failure("invalid UTF-8 at column " + std::to_string(column),
                                            std::move(out));
    char message[96];
    // The precision `n` is needed because `rest` runs on past the character. The longest message
    // is about 70 bytes, so it fits.
    std::snprintf(message, sizeof message, "\"%.*s\" (U+%04X) at column %zu has no Shift-JIS form",
                  static_cast<int>(n), rest.data(), static_cast<unsigned>(cp), column);
    return Result<std::string>::failure(message, std::move(out));
}

}  // namespace mirune
