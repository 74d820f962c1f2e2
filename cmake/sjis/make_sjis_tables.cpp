// Writes the conversion tables of Shift-JIS (Windows code page 932) that the formats library
// converts with, as the host's glibc iconv converts "CP932": every single byte, every lead byte
// with every byte after it, and every code point. Run at build time on the host, so that every
// platform, emscripten's too (whose iconv has no CP932), decodes and encodes alike.
//   make_sjis_tables OUTPUT
// Built by the host's compiler alone, outside the project's libraries.

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Sentinels of the decoding tables; neither is a character of code page 932.
constexpr char16_t invalid = 0xFFFF;
constexpr char16_t lead = 0xFFFE;
// The form of a code point that iconv takes and writes nothing for (a variation selector); no
// Shift-JIS form is 0xFFFF, 0xFF being no lead byte.
constexpr std::uint16_t dropped = 0xFFFF;

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "make_sjis_tables: %s\n", message.c_str());
    std::exit(1);
}

struct Conversion {
    int error = 0;             // 0, EILSEQ or EINVAL
    std::size_t consumed = 0;  // input bytes taken
    std::vector<unsigned char> output;
};

Conversion convert(iconv_t cd, const std::vector<unsigned char>& input) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(reinterpret_cast<const char*>(input.data()));
    std::size_t in_left = input.size();
    unsigned char buffer[64];
    char* out = reinterpret_cast<char*>(buffer);
    std::size_t out_left = sizeof buffer;
    Conversion result;
    if (iconv(cd, &in, &in_left, &out, &out_left) == static_cast<std::size_t>(-1))
        result.error = errno;
    result.consumed = input.size() - in_left;
    result.output.assign(buffer, reinterpret_cast<unsigned char*>(out));
    return result;
}

// The one code point of a UTF-32LE output, or fails.
char16_t only_character(const Conversion& c, const char* what) {
    if (c.output.size() != 4) fail(std::string(what) + " did not give one character");
    const std::uint32_t cp =
        c.output[0] | c.output[1] << 8 | c.output[2] << 16 | std::uint32_t(c.output[3]) << 24;
    if (cp >= lead) fail(std::string(what) + " decodes beyond the tables' range");
    return static_cast<char16_t>(cp);
}

void write_array(std::FILE* out, const char* declaration,
                 const std::vector<std::uint32_t>& values) {
    std::fprintf(out, "%s[%zu] = {", declaration, values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        std::fprintf(out, "%s0x%X,", i % 12 == 0 ? "\n   " : " ", values[i]);
    std::fprintf(out, "\n};\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) fail("usage: make_sjis_tables OUTPUT");
    const iconv_t decoder = iconv_open("UTF-32LE", "CP932");
    const iconv_t encoder = iconv_open("CP932", "UTF-32LE");
    if (decoder == reinterpret_cast<iconv_t>(-1) || encoder == reinterpret_cast<iconv_t>(-1))
        fail("the host's iconv has no CP932");

    // A byte alone: a character, the start of a double-byte one (EINVAL: cut off), or invalid.
    std::vector<std::uint32_t> single(256);
    for (unsigned b = 0; b < 256; ++b) {
        const Conversion c = convert(decoder, {static_cast<unsigned char>(b)});
        single[b] = c.error == 0        ? only_character(c, "a single byte")
                    : c.error == EINVAL ? lead
                                        : invalid;
        if (c.error == EINVAL && b < 0x80) fail("a lead byte below 0x80");
    }
    // Lead bytes (0x80 to 0xFF) with each byte after them: one character of both, or invalid
    // at the lead byte.
    std::vector<std::uint32_t> pairs(128 * 256, invalid);
    for (unsigned l = 0x80; l < 256; ++l) {
        if (single[l] != lead) continue;
        for (unsigned t = 0; t < 256; ++t) {
            const Conversion c =
                convert(decoder, {static_cast<unsigned char>(l), static_cast<unsigned char>(t)});
            if (c.error == 0 && c.consumed == 2)
                pairs[(l - 0x80) * 256 + t] = only_character(c, "a pair");
            else if (c.error != EILSEQ || c.consumed != 0)
                fail("a pair that is neither one character nor invalid at its lead byte");
        }
    }
    // Every code point with a form, in order, and its bytes (a double-byte form as lead << 8 |
    // trail).
    std::vector<std::uint32_t> code_points, forms;
    for (std::uint32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        const Conversion c =
            convert(encoder, {static_cast<unsigned char>(cp), static_cast<unsigned char>(cp >> 8),
                              static_cast<unsigned char>(cp >> 16), 0});
        if (c.error != 0) continue;
        if (c.output.empty())
            forms.push_back(dropped);
        else if (c.output.size() == 1)
            forms.push_back(c.output[0]);
        else if (c.output.size() == 2)
            forms.push_back(std::uint32_t(c.output[0]) << 8 | c.output[1]);
        else
            fail("U+" + std::to_string(cp) + " has " + std::to_string(c.output.size()) + " bytes");
        code_points.push_back(cp);
    }

    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) fail(std::string("cannot write ") + argv[1]);
    std::fprintf(out,
                 "// Made by make_sjis_tables from the host's iconv (CP932); not to be edited.\n"
                 "constexpr char16_t sjis_invalid = 0x%X;\n"
                 "constexpr char16_t sjis_lead = 0x%X;\n"
                 "constexpr std::uint16_t sjis_dropped = 0x%X;\n",
                 invalid, lead, dropped);
    write_array(out, "constexpr char16_t sjis_single_bytes", single);
    write_array(out, "constexpr char16_t sjis_pairs", pairs);
    write_array(out, "constexpr char32_t sjis_encodable_code_points", code_points);
    write_array(out, "constexpr std::uint16_t sjis_forms", forms);
    if (std::fclose(out) != 0) fail(std::string("cannot write ") + argv[1]);
    return 0;
}
