// Shift-JIS (code page 932) conversions and PNG files.

#include <gtest/gtest.h>

#include <string>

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
