/*
 * Checks text drawing by comparing whole screens pixel by pixel. Each test builds a rig whose font
 * record is already made, draws Shift-JIS bytes and compares the screen with a copy taken
 * beforehand or with a second rig drawn another way. No glyph shapes are stored as expected data,
 * so the checks rest on positions, colours, counts and cell bounds. The last test covers the
 * separate conversion used for the program's own texts.
 */
#include "graphics/text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "formats/sjis.h"
#include "graphics/screen_parts.h"
#include "graphics_rig.h"

namespace mirune {
namespace {

using test::GraphicsRig;
using test::pixel_at;

// A failed conversion marks the test as failed but does not stop it, so drawing goes on with
// whatever value came back.
std::string sjis(const char* utf8) {
    auto s = utf8_to_sjis(utf8);
    EXPECT_TRUE(s.ok()) << utf8;
    return s.value;
}

// Every call builds an engine of its own, so two rigs in one test share no screen or font record.
// The font is made here, before any size is set or text is drawn.
std::unique_ptr<GraphicsRig> with_font(int depth) {
    auto rig = std::make_unique<GraphicsRig>(depth);
    make_text_font(rig->e());
    return rig;
}

// The pixels of `after` that differ from `before`, as a bounding box and a count.
struct Changes {
    int count = 0;
    // The box starts inside out, so the first changed pixel sets all four edges. With no change,
    // count stays 0 and x1 stays below x0.
    int x0 = 640, y0 = 480, x1 = -1, y1 = -1;  // inclusive
};
Changes changes(const Surface& before, const Surface& after) {
    Changes c;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (pixel_at(before, x, y) != pixel_at(after, x, y)) {
                ++c.count;
                c.x0 = std::min(c.x0, x);
                c.y0 = std::min(c.y0, y);
                c.x1 = std::max(c.x1, x);
                c.y1 = std::max(c.y1, y);
            }
    return c;
}

TEST(Text, TheFontRecordFollowsTheSize) {
    auto rig = with_font(24);
    Engine& e = rig->e();
    EXPECT_EQ(sjis_to_utf8(e.text_font.face_name.data()), "ＭＳ ゴシック");
    EXPECT_EQ(e.text_font.char_set, 128);
    struct Case {
        int size, height, width, weight;
    };
    // The sizes run on one engine, so the second 16 shows that nothing of size 32 is left behind.
    // Size 17 gives width 8, half rounded down, and the heavier weight.
    for (const Case c : {Case{16, 16, 8, 200}, Case{32, 32, 16, 400}, Case{16, 16, 8, 200},
                         Case{17, 17, 8, 400}}) {
        set_font_size(e, c.size);
        EXPECT_EQ(e.text_font.height, c.height) << c.size;
        EXPECT_EQ(e.text_font.width, c.width) << c.size;
        EXPECT_EQ(e.text_font.weight, c.weight) << c.size;
    }
    make_text_font(e);
    EXPECT_EQ(e.text_font.height, 16);
    EXPECT_EQ(e.text_font.weight, 200);
}

TEST(Text, AnEmptyStringChangesNothingNotEvenTheColour) {
    auto rig = with_font(24);
    Engine& e = rig->e();
    test::fill_pattern(e.screen_surface, 4);
    // This draw leaves a known colour behind, so the empty draws in red would show if they stored
    // theirs.
    draw_text(e, 10, 10, rgb(1, 2, 3), "A");
    const Surface before = e.screen_surface;
    draw_text(e, 10, 50, rgb(255, 0, 0), "");
    draw_text(e, 10, 50, rgb(255, 0, 0), std::string_view("\0A", 2));  // ends at the zero byte
    EXPECT_EQ(e.text_colour, rgb(1, 2, 3));
    EXPECT_TRUE(test::same_pixels(e.screen_surface, before));
}

TEST(Text, EachStringIsDrawnTwiceOnePixelApartOverTheKeptPicture) {
    for (const int depth : {16, 24}) {
        auto rig = with_font(depth);
        Engine& e = rig->e();
        test::fill_pattern(e.screen_surface, 9);
        test::fill_pattern(e.work_surface, 10);
        const Surface before = e.screen_surface;
        const Surface work_before = e.work_surface;
        const Surface window_before = e.window_surface;
        draw_text(e, 100, 100, rgb(255, 255, 0), sjis("川口「漢字」テスト|l1"));
        EXPECT_EQ(e.text_colour, rgb(255, 255, 0));
        // 16-bit pixels hold five bits per channel: red 31 << 10 plus green 31 << 5 is 0x7FE0.
        const std::uint32_t yellow = depth == 16 ? 0x7FE0 : 0xFFFF00;
        int drawn = 0;
        bool only_colour = true, runs_wide = true;
        // The text is 21 bytes of 8 pixels, from x 100 to 267, so the scanned columns leave a
        // margin on both sides and each run ends before the last column.
        for (int y = 100; y < 116; ++y) {
            int run = 0;
            for (int x = 95; x < 300; ++x) {
                const bool changed = pixel_at(e.screen_surface, x, y) != pixel_at(before, x, y);
                if (changed) {
                    ++drawn;
                    only_colour = only_colour && pixel_at(e.screen_surface, x, y) == yellow;
                    ++run;
                } else {
                    if (run == 1) runs_wide = false;  // a single draw leaves 1-pixel strokes
                    run = 0;
                }
            }
        }
        EXPECT_GT(drawn, 200) << depth;
        EXPECT_TRUE(only_colour) << depth;
        EXPECT_TRUE(runs_wide) << depth;
        // Nothing but the text's pixels changed, and only on the screen surface.
        const Changes c = changes(before, e.screen_surface);
        // The count over the whole screen equals the count inside the scanned band only if no
        // pixel outside it changed.
        EXPECT_EQ(c.count, drawn);
        EXPECT_TRUE(test::same_pixels(e.work_surface, work_before));
        EXPECT_TRUE(test::same_pixels(e.window_surface, window_before));
    }
}

TEST(Text, LayoutIsByBytesHalfAndFullWidth) {
    for (const int size : {16, 32}) {
        auto whole = with_font(24);
        auto parts = with_font(24);
        set_font_size(whole->e(), size);
        set_font_size(parts->e(), size);
        // "A" one byte, "漢" two, "ｱ" (half-width katakana) one, "B" one.
        draw_text(whole->e(), 40, 60, rgb(255, 255, 255), sjis("A漢ｱB"));
        // At size 16 the pieces start at 40, 48, 64 and 72: the two-byte character takes two
        // halves, the others one.
        const int half = size / 2;
        draw_text(parts->e(), 40, 60, rgb(255, 255, 255), "A");
        draw_text(parts->e(), 40 + half, 60, rgb(255, 255, 255), sjis("漢"));
        draw_text(parts->e(), 40 + 3 * half, 60, rgb(255, 255, 255), sjis("ｱ"));
        draw_text(parts->e(), 40 + 4 * half, 60, rgb(255, 255, 255), "B");
        EXPECT_TRUE(test::same_pixels(whole->e().screen_surface, parts->e().screen_surface))
            << size;
        // Two blank screens would also be equal, so this makes sure that something was drawn.
        EXPECT_GT(changes(GraphicsRig(24).e().screen_surface, whole->e().screen_surface).count, 0);
    }
}

TEST(Text, EveryCharacterStaysInItsCell) {
    for (const int size : {16, 32}) {
        for (const char* text :
             {"漢", "あ", "「", "」", "。", "、", "ー", "Ｑ", "g", "j", "y", "W", "|", "_", "ｸﾞ"}) {
            auto rig = with_font(16);
            Engine& e = rig->e();
            set_font_size(e, size);
            const std::string bytes = sjis(text);
            const Surface before = e.screen_surface;
            draw_text(e, 200, 200, rgb(255, 255, 255), bytes);
            const Changes c = changes(before, e.screen_surface);
            // Two bytes at size 16 make 16 pixels, for one full-width character as well as for the
            // two half-width bytes of "ｸﾞ".
            const int width = int(bytes.size()) * size / 2;
            ASSERT_GT(c.count, 0) << text;
            EXPECT_GE(c.x0, 200) << text << " " << size;
            EXPECT_LE(c.x1, 200 + width) << text << " " << size;  // the second draw may add one
            EXPECT_GE(c.y0, 200) << text << " " << size;
            EXPECT_LE(c.y1, 200 + size - 1) << text << " " << size;
        }
    }
}

// The first literal is split before "A" because a hex escape takes in every hex digit that
// follows, and A is one.
TEST(Text, InvalidBytesDrawBlankCellsOfTheirWidth) {
    auto rig = with_font(24);
    auto expected = with_font(24);
    // 0xFF is no character (one byte), 0x85 0x40 an unassigned pair and 0x82 0x20 a lead byte
    // with a bad second byte (two bytes each), and a lead byte at the end has lost its second.
    draw_text(rig->e(), 10, 10, rgb(255, 255, 255),
              "\xFF\x85\x40\x82\x20"
              "A\x82");
    // The blanks before "A" are 8, 16 and 16 pixels wide, which puts it at x 50.
    draw_text(expected->e(), 10 + 8 + 16 + 16, 10, rgb(255, 255, 255), "A");
    EXPECT_TRUE(test::same_pixels(rig->e().screen_surface, expected->e().screen_surface));

    const Surface before = rig->e().screen_surface;
    draw_text(rig->e(), 10, 100, rgb(255, 255, 255), "\x80\xA0\xFD\xFE\xFF\x01\x1F");
    EXPECT_TRUE(test::same_pixels(rig->e().screen_surface, before));
}

TEST(Text, TextReachingPastTheScreenIsCut) {
    auto rig = with_font(16);
    Engine& e = rig->e();
    const std::string line = sjis("画面の端を越える文字列");
    struct Case {
        int x, y;
        bool visible;
    };
    // The line is 11 full-width characters, 176 pixels. From x -30 its end is still on screen,
    // while from x -400 it ends at -224.
    for (const Case c : {Case{600, 10, true}, Case{-30, 10, true}, Case{10, 470, true},
                         Case{10, -8, true}, Case{700, 500, false}, Case{-400, 10, false}}) {
        const Surface before = e.screen_surface;
        draw_text(e, c.x, c.y, rgb(255, 255, 255), line);
        EXPECT_EQ(changes(before, e.screen_surface).count > 0, c.visible) << c.x << "," << c.y;
    }
}

TEST(Text, AMissingFontFileFallsBackToTheJapaneseFace) {
    const char* old = std::getenv("MIRUNE_FONT");
    // The value is copied because setenv may invalidate the pointer from getenv; afterwards the
    // pointer only tells whether the variable was set.
    const std::string saved = old ? old : "";
    setenv("MIRUNE_FONT", "no-such-font-file.ttf", 1);
    auto rig = with_font(24);
    // The environment is put back before any check, so other tests in the process find it
    // unchanged.
    if (old)
        setenv("MIRUNE_FONT", saved.c_str(), 1);
    else
        unsetenv("MIRUNE_FONT");
    const Surface before = rig->e().screen_surface;
    draw_text(rig->e(), 10, 10, rgb(255, 255, 255), sjis("漢字"));
    EXPECT_GT(changes(before, rig->e().screen_surface).count, 50);
}

TEST(ProgramTexts, ConvertWholeOrStopTheProgram) {
    // Each full-width letter becomes two bytes. Unlike the helper above, this conversion throws
    // when it fails.
    EXPECT_EQ(screen_parts::sjis("ｅｘｉｔ"), "\x82\x85\x82\x98\x82\x89\x82\x94");
    // A text without a Shift-JIS form is never drawn cut short.
    EXPECT_THROW(static_cast<void>(screen_parts::sjis("exit \U0001F600")), std::logic_error);
}

}  // namespace
}  // namespace mirune
