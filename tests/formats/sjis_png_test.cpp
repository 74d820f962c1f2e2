// Shift-JIS (code page 932) conversions and PNG files.

#include <gtest/gtest.h>

#include <string>

#if !defined(__EMSCRIPTEN__)
#include <iconv.h>

#include <cerrno>
#include <cstring>
#endif

#include "formats/png_io.h"
#include "formats/sjis.h"

namespace mirune {
namespace {

TEST(Sjis, DecodesCodePage932) {
    struct Case {
        std::string sjis;
        std::u32string text;
    };
    const Case cases[] = {
        {"\x5c\x7e", U"\\~"},                // not ¥ and ‾
        {"\x87\x40\x87\x8a", U"①㈱"},        // NEC extensions
        {"\xfa\x40", U"ⅰ"},                  // IBM extension
        {"\x81\x60", U"～"},                 // FULLWIDTH TILDE, not WAVE DASH
        {"\x82\xa0\x81\x42\xb1", U"あ。ｱ"},  // full- and half-width
        {"\x83\x5c", U"ソ"},                 // trail byte 0x5C
        {"", U""},
    };
    for (const Case& c : cases) {
        std::size_t bad = 99;
        EXPECT_EQ(sjis_to_utf32(c.sjis, &bad), c.text);
        EXPECT_EQ(bad, 0u);
    }
    EXPECT_EQ(sjis_to_utf8("\x8a\xbf\x8e\x9a\x5c"), "漢字\\");
}

TEST(Sjis, LeadBytesAreTheBytesThatStartADoubleByteCharacter) {
    // Every lead byte of an assigned row starts a character that decodes from two bytes; the
    // rows 0x85, 0x86, 0xEB, 0xEC and 0xEF are unassigned but still lead bytes by their range.
    for (int b = 0; b < 256; ++b) {
        bool starts_pair = false;
        for (int t = 0x40; t <= 0xFC && !starts_pair; ++t) {
            const std::u32string c =
                sjis_to_utf32(std::string{static_cast<char>(b), static_cast<char>(t)});
            starts_pair = c.size() == 1 && c[0] != replacement_character;
        }
        const bool unassigned_row = b == 0x85 || b == 0x86 || b == 0xEB || b == 0xEC || b == 0xEF;
        EXPECT_EQ(is_sjis_lead_byte(static_cast<std::uint8_t>(b)), starts_pair || unassigned_row)
            << b;
    }
}

TEST(Sjis, ReplacesInvalidBytesAndGoesOn) {
    struct Case {
        std::string sjis;
        std::u32string text;
        std::size_t bad;
    };
    const Case cases[] = {
        {"A\xff"
         "B",
         U"A\uFFFDB", 1},
        {"\x82", U"\uFFFD", 1},  // lead byte cut off at the end
        {"\x82\xa0\x82", U"あ\uFFFD", 1},
        {"\x81\x20x", U"\uFFFD x", 1},  // lead byte before a byte that cannot trail
        {"\x80\xa0\xfd", U"\uFFFD\uFFFD\uFFFD", 3},
    };
    for (const Case& c : cases) {
        std::size_t bad = 0;
        EXPECT_EQ(sjis_to_utf32(c.sjis, &bad), c.text);
        EXPECT_EQ(bad, c.bad);
    }
    std::size_t bad = 0;
    EXPECT_EQ(sjis_to_utf8("\xff"
                           "a",
                           &bad),
              "\xEF\xBF\xBD"
              "a");
    EXPECT_EQ(bad, 1u);
}

TEST(Sjis, EncodesUtf8AndNamesWhatHasNoForm) {
    const auto ok = utf8_to_sjis("\"あ、①～\\ｱ\r\n");
    ASSERT_TRUE(ok.ok()) << ok.error;
    EXPECT_EQ(ok.value, "\"\x82\xa0\x81\x41\x87\x40\x81\x60\\\xb1\r\n");

    // One-way mappings of CP932: the wave dash becomes the fullwidth tilde, the yen sign 0x5C.
    EXPECT_EQ(utf8_to_sjis("〜¥").value, "\x81\x60\x5c");

    const auto hangul = utf8_to_sjis("ab가c");
    EXPECT_FALSE(hangul.ok());
    EXPECT_NE(hangul.error.find("U+AC00"), std::string::npos) << hangul.error;
    EXPECT_NE(hangul.error.find("column 3"), std::string::npos) << hangul.error;

    const auto emoji = utf8_to_sjis("x😀");
    EXPECT_FALSE(emoji.ok());
    EXPECT_NE(emoji.error.find("U+1F600"), std::string::npos) << emoji.error;

    for (const char* bad_utf8 : {"a\xff", "\xe3\x81", "\xc0\xaf", "\xed\xa0\x80"}) {
        const auto r = utf8_to_sjis(bad_utf8);
        EXPECT_FALSE(r.ok()) << bad_utf8;
    }
}

#if !defined(__EMSCRIPTEN__)
// glibc's iconv, which the conversion's tables were made from (emscripten's has no CP932):
// decoding puts U+FFFD for a byte where iconv stops and goes on with the next byte.
class Iconv {
  public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv() {
        if (opened()) iconv_close(cd_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool opened() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // What iconv converts `in` to, as far as it goes; false when it stopped before the end.
    bool convert(std::string_view& in, std::string& out) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* ip = const_cast<char*>(in.data());
        std::size_t il = in.size();
        while (il > 0) {
            char buffer[4096];
            char* op = buffer;
            std::size_t ol = sizeof buffer;
            const std::size_t r = iconv(cd_, &ip, &il, &op, &ol);
            out.append(buffer, static_cast<std::size_t>(op - buffer));
            if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
                in = std::string_view(ip, il);
                return false;
            }
        }
        in = {};
        return true;
    }

  private:
    iconv_t cd_;
};

struct IconvDecoded {
    std::u32string text;
    std::size_t bad = 0;
};

IconvDecoded iconv_decode(Iconv& decoder, std::string_view sjis) {
    IconvDecoded d;
    std::string raw;
    while (!decoder.convert(sjis, raw)) {
        raw.append("\xFD\xFF\0\0", 4);  // U+FFFD in UTF-32LE
        ++d.bad;
        sjis.remove_prefix(1);
    }
    d.text.resize(raw.size() / 4);
    for (std::size_t i = 0; i < d.text.size(); ++i)
        d.text[i] = static_cast<unsigned char>(raw[4 * i]) |
                    static_cast<unsigned char>(raw[4 * i + 1]) << 8 |
                    static_cast<unsigned char>(raw[4 * i + 2]) << 16;
    return d;
}

std::string utf8_of(char32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += {static_cast<char>(0xC0 | cp >> 6), static_cast<char>(0x80 | (cp & 0x3F))};
    } else if (cp < 0x10000) {
        s += {static_cast<char>(0xE0 | cp >> 12), static_cast<char>(0x80 | (cp >> 6 & 0x3F)),
              static_cast<char>(0x80 | (cp & 0x3F))};
    } else {
        s += {static_cast<char>(0xF0 | cp >> 18), static_cast<char>(0x80 | (cp >> 12 & 0x3F)),
              static_cast<char>(0x80 | (cp >> 6 & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
    }
    return s;
}

TEST(SjisAgainstIconv, EveryByteAndPairDecodesAsIconvDecodesIt) {
    Iconv decoder("UTF-32LE", "CP932");
    Iconv to_utf8("UTF-8", "UTF-32LE");
    ASSERT_TRUE(decoder.opened() && to_utf8.opened());
    std::string all_pairs;
    for (int first = 0; first < 256; ++first) {
        for (int second = -1; second < 256; ++second) {  // -1: the byte alone
            std::string sjis(1, static_cast<char>(first));
            if (second >= 0) sjis += static_cast<char>(second);
            all_pairs += sjis;
            const IconvDecoded expected = iconv_decode(decoder, sjis);
            std::size_t bad = 99;
            ASSERT_EQ(sjis_to_utf32(sjis, &bad), expected.text) << first << " " << second;
            ASSERT_EQ(bad, expected.bad) << first << " " << second;
        }
    }
    // The whole run of them, and the same a byte on, where every lead byte meets another
    // byte after it; as UTF-8 too.
    for (std::string_view run :
         {std::string_view(all_pairs), std::string_view(all_pairs).substr(1)}) {
        const IconvDecoded expected = iconv_decode(decoder, run);
        std::size_t bad = 0;
        EXPECT_EQ(sjis_to_utf32(run, &bad), expected.text);
        EXPECT_EQ(bad, expected.bad);
        std::string_view utf32(reinterpret_cast<const char*>(expected.text.data()),
                               expected.text.size() * 4);
        std::string expected_utf8;
        ASSERT_TRUE(to_utf8.convert(utf32, expected_utf8));
        EXPECT_EQ(sjis_to_utf8(run), expected_utf8);
    }
}

TEST(SjisAgainstIconv, EveryCodePointEncodesAsIconvEncodesItOrHasNoForm) {
    Iconv encoder("CP932", "UTF-8");
    ASSERT_TRUE(encoder.opened());
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        std::string utf8 = utf8_of(cp);  // between two letters
        utf8.insert(utf8.begin(), 'a');
        utf8.push_back('b');
        std::string_view rest = utf8;
        std::string expected;
        const bool converts = encoder.convert(rest, expected);
        const Result<std::string> encoded = utf8_to_sjis(utf8);
        ASSERT_EQ(encoded.ok(), converts) << std::hex << unsigned(cp);
        ASSERT_EQ(encoded.value, expected) << std::hex << unsigned(cp);
        if (!converts) {
            ASSERT_NE(encoded.error.find("has no Shift-JIS form"), std::string::npos)
                << encoded.error;
        }
    }
    // Bytes that are no UTF-8: iconv stops at them as the encoder does, after what came before.
    for (const char* bad_utf8 :
         {"a\xff", "ab\xe3\x81", "\xc0\xaf", "x\xed\xa0\x80", "\xf4\x90\x80\x80"}) {
        std::string_view rest = bad_utf8;
        std::string expected;
        ASSERT_FALSE(encoder.convert(rest, expected)) << bad_utf8;
        const Result<std::string> encoded = utf8_to_sjis(bad_utf8);
        EXPECT_FALSE(encoded.ok()) << bad_utf8;
        EXPECT_EQ(encoded.value, expected) << bad_utf8;
        EXPECT_NE(encoded.error.find("invalid UTF-8"), std::string::npos) << encoded.error;
    }
}
#endif

TEST(PngIo, RoundTripsAndRejectsJunk) {
    RgbImage image(5, 3);
    for (std::size_t i = 0; i < image.rgb.size(); ++i)
        image.rgb[i] = static_cast<std::uint8_t>(i * 17);
    const auto png = write_png(image);
    ASSERT_TRUE(png.ok()) << png.error;
    EXPECT_EQ(png.value[1], 'P');
    const auto back = read_png(png.value);
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(back.value, image);

    EXPECT_FALSE(read_png({}).ok());
    EXPECT_FALSE(read_png(std::span(png.value).first(png.value.size() / 2)).ok());
    std::vector<std::uint8_t> junk(100, 0x42);
    EXPECT_FALSE(read_png(junk).ok());
    EXPECT_FALSE(write_png(RgbImage{}).ok());
}

}  // namespace
}  // namespace mirune
