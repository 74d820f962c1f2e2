// The message window: what each drawing puts into the screen surface and what reaches the
// window at once, the choice list's highlight, the transcript, and the button bar.

#include "scenario/message_window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/game_modes.h"
#include "formats/sjis.h"
#include "graphics/blits.h"
#include "shell/window_proc.h"
#include "support/engine_harness.h"
#include "support/surface_checks.h"

namespace mirune {
namespace {

using test::EngineHarness;
using test::same_rect;
using test::write_bbm;

constexpr Rect window_rect{57, 330, 520, 136};
constexpr Rect text_area{190, 365, 352, 88};
constexpr Rect name_cell{110, 365, 64, 16};

// Started over a one-label game; `frame`, when given, draws the message-window frame instead of
// the harness's own.
std::unique_ptr<EngineHarness> started(std::uint16_t (*frame)(int x, int y) = nullptr) {
    HeadlessPlatform::Options o;
    o.start_ms = 1000;
    auto h = std::make_unique<EngineHarness>(o);
    h->write_game("*101-10\n");
    if (frame) write_bbm(h->dir, "p_meswin", 520, 136, frame);
    EXPECT_TRUE(h->start());
    // A dark blue scene in both surfaces and in the window.
    Engine& e = h->e();
    for (std::size_t i = 0; i < e.work_surface.pixels.size(); i += 3) {
        e.work_surface.pixels[i] = 0x60;
        e.work_surface.pixels[i + 1] = static_cast<std::uint8_t>(i / 3 % 16);
        e.work_surface.pixels[i + 2] = 0x08;
    }
    e.screen_surface = e.work_surface;
    e.window_surface = e.work_surface;
    return h;
}

void set_sjis(std::span<char> buffer, std::string_view utf8) {
    const auto sjis = utf8_to_sjis(utf8);
    ASSERT_TRUE(sjis.ok()) << sjis.error;
    ASSERT_LT(sjis.value.size(), buffer.size());
    std::fill(buffer.begin(), buffer.end(), 0);
    std::copy(sjis.value.begin(), sjis.value.end(), buffer.begin());
}

// The screen surface with nothing but the frame on it, drawn from the engine's state now.
std::unique_ptr<Surface> frame_only(Engine& e) {
    const auto saved = std::make_unique<Surface>(e.screen_surface);
    draw_window_frame(e);
    auto frame = std::make_unique<Surface>(e.screen_surface);
    e.screen_surface = *saved;
    return frame;
}

// The same with the frame alone, as the button bar draws it over what is there.
std::unique_ptr<Surface> bar_frame_only(Engine& e) {
    const auto saved = std::make_unique<Surface>(e.screen_surface);
    keyed_blit(e, std::span<const std::uint8_t>(e.kept_frame).subspan(54), 1, 57, 330, 520, 136);
    auto frame = std::make_unique<Surface>(e.screen_surface);
    e.screen_surface = *saved;
    return frame;
}

bool yellow(const std::uint8_t* p) {
    return p[0] < 0x40 && p[1] > 0xC0 && p[2] > 0xC0;
}
bool white(const std::uint8_t* p) {
    return p[0] > 0xC0 && p[1] > 0xC0 && p[2] > 0xC0;
}

// Whether the rectangle of the surface holds a pixel that `test` accepts.
template <class Test>
bool any_pixel(const Surface& s, const Rect& r, Test test) {
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            if (test(s.at(x, y))) return true;
    return false;
}

// A frame opaque only in a band along its top (y 330 to 341 on the screen) and in a short bar
// across the text panel (x 97 to 104, y 360 to 429); everywhere else it lets the picture show.
std::uint16_t band_and_bar_frame(int x, int y) {
    const bool bar = x >= 40 && x < 48 && y >= 30 && y < 100;
    return y < 12 || bar ? 0x5A5A : 0;  // the first stored pixel, bottom left, is the key 0
}

TEST(WindowFrame, ThePanelBehindTheTextIsDimmedAndTheFramesHolesShowThePicture) {
    auto h = started(band_and_bar_frame);
    Engine& e = h->e();
    test::paint_rect(e.work_surface, window_rect, test::under_panel);
    test::paint_rect(e.screen_surface, window_rect, test::under_panel);
    const Surface picture = e.screen_surface;
    draw_window_frame(e);
    // The panel (93, 354) 454 by 98 at 60 per cent on all three channels, but under the bar.
    EXPECT_TRUE(test::all_pixels_are(e.screen_surface, {93, 354, 4, 98}, test::panel_at_60));
    EXPECT_TRUE(test::all_pixels_are(e.screen_surface, {105, 354, 442, 98}, test::panel_at_60));
    EXPECT_TRUE(test::all_pixels_are(e.screen_surface, {97, 354, 8, 6}, test::panel_at_60));
    EXPECT_TRUE(test::all_pixels_are(e.screen_surface, {97, 430, 8, 22}, test::panel_at_60));
    // The frame lies over the panel: 0x5A5A is red 22, green 18, blue 26.
    EXPECT_TRUE(test::all_pixels_are(e.screen_surface, {97, 360, 8, 70}, 0xB090D0));
    EXPECT_TRUE(test::all_pixels_are(e.screen_surface, {57, 330, 520, 12}, 0xB090D0));
    // Around the panel the frame's holes show the picture as it was, and so does the rest.
    EXPECT_TRUE(same_rect(e.screen_surface, picture, {57, 342, 520, 12}));
    EXPECT_TRUE(same_rect(e.screen_surface, picture, {57, 452, 520, 14}));
    EXPECT_TRUE(same_rect(e.screen_surface, picture, {57, 354, 36, 98}));
    EXPECT_TRUE(same_rect(e.screen_surface, picture, {547, 354, 30, 98}));
    EXPECT_TRUE(same_rect(e.screen_surface, picture, {0, 0, 640, 330}));
    EXPECT_TRUE(same_rect(e.screen_surface, picture, {0, 466, 640, 14}));
    EXPECT_TRUE(same_rect(e.screen_surface, picture, {0, 330, 57, 136}));
    EXPECT_TRUE(same_rect(e.screen_surface, picture, {577, 330, 63, 136}));
}

TEST(DrawMessage, TheWindowGetsFrameAndNameNowTheTextLater) {
    auto h = started();
    Engine& e = h->e();
    e.window_hidden = 3;
    set_sjis(e.speaker_name, "ミルネ");
    set_sjis(e.message_text[0], "こんにちは。");
    set_sjis(e.message_text[3], "四行目");
    const auto frame = frame_only(e);
    draw_message(e);

    EXPECT_EQ(e.window_hidden, 0);
    // The name in yellow and the lines in white are in the screen surface.
    EXPECT_TRUE(any_pixel(e.screen_surface, name_cell, yellow));
    EXPECT_TRUE(any_pixel(e.screen_surface, Rect{190, 365, 96, 16}, white));
    EXPECT_TRUE(any_pixel(e.screen_surface, Rect{190, 431, 48, 16}, white));
    EXPECT_FALSE(any_pixel(e.screen_surface, Rect{190, 387, 352, 40}, white));  // lines 1, 2
    // The window shows the frame and the name, and no text yet.
    EXPECT_TRUE(same_rect(e.window_surface, e.screen_surface, name_cell));
    EXPECT_TRUE(same_rect(e.window_surface, *frame, text_area));
    EXPECT_TRUE(same_rect(e.window_surface, *frame, Rect{57, 330, 520, 35}));
    // A repaint shows it all.
    window_proc(e, Message{.type = MessageType::paint});
    EXPECT_TRUE(same_rect(e.window_surface, e.screen_surface, window_rect));
}

TEST(DrawMessage, ALongNameShowsOnlyItsFirstEightBytesAtOnce) {
    auto h = started();
    Engine& e = h->e();
    std::strcpy(e.speaker_name.data(), "ABCDEFGHIJ");
    const auto frame = frame_only(e);
    draw_message(e);
    const Rect beyond{174, 365, 16, 16};  // bytes 9 and 10
    EXPECT_TRUE(any_pixel(e.screen_surface, beyond, yellow));
    EXPECT_TRUE(same_rect(e.window_surface, *frame, beyond));
    EXPECT_TRUE(any_pixel(e.window_surface, name_cell, yellow));
}

TEST(DrawLargeMessage, TwoLinesOf32PixelTextRevealedLater) {
    auto h = started();
    Engine& e = h->e();
    set_sjis(e.message_text[0], "大きい");
    set_sjis(e.message_text[1], "文字");
    const auto frame = frame_only(e);
    draw_large_message(e);
    // Glyphs 32 pixels high: the first line reaches below y 381, where a 16-pixel one ends.
    EXPECT_TRUE(any_pixel(e.screen_surface, Rect{190, 385, 96, 8}, white));
    EXPECT_TRUE(any_pixel(e.screen_surface, Rect{190, 409, 64, 32}, white));
    EXPECT_TRUE(same_rect(e.window_surface, *frame, text_area));
    EXPECT_EQ(e.window_hidden, 0);

    // The normal font is back afterwards: a message drawn next has 16-pixel lines.
    set_sjis(e.message_text[0], "小さい");
    e.message_text[1].fill(0);
    draw_message(e);
    EXPECT_FALSE(any_pixel(e.screen_surface, Rect{190, 383, 96, 4}, white));
}

TEST(RedrawMessage, ShowsEverythingAtOnceInTheKindItWas) {
    for (std::int32_t kind : {wait::click, wait::large_click}) {
        auto h = started();
        Engine& e = h->e();
        e.window_hidden = 3;
        set_sjis(e.message_text[0], "もう一度");
        set_sjis(e.message_text[1], "見せる");
        redraw_message(e, kind);
        EXPECT_EQ(e.window_hidden, 0);
        EXPECT_TRUE(same_rect(e.window_surface, e.screen_surface, window_rect)) << kind;
        // Large text reaches far below the first line's 16 pixels; normal text does not.
        EXPECT_EQ(any_pixel(e.screen_surface, Rect{190, 383, 64, 4}, white), kind != wait::click)
            << kind;
        EXPECT_TRUE(h->platform.transcript_lines.empty());  // the same message, not a new one
    }
}

TEST(DrawChoices, TheHoveredChoiceIsYellowTheOthersWhite) {
    auto h = started();
    Engine& e = h->e();
    e.window_hidden = 3;
    set_sjis(e.speaker_name, "名前");
    set_sjis(e.choice_texts[0], "はい");
    set_sjis(e.choice_texts[1], "いいえ");
    set_sjis(e.choice_texts[2], "わからない");
    const auto row = [](int c) { return Rect{136, 343 + 22 * c, 200, 16}; };
    for (int hovered : {0, 2, 0}) {
        e.hovered_choice = hovered;
        draw_choices(e);
        for (int c = 1; c <= 3; ++c) {
            EXPECT_EQ(any_pixel(e.screen_surface, row(c), yellow), c == hovered) << hovered << c;
            EXPECT_TRUE(any_pixel(e.screen_surface, row(c), white) || c == hovered) << c;
        }
        EXPECT_TRUE(same_rect(e.window_surface, e.screen_surface, window_rect));
    }
    EXPECT_FALSE(any_pixel(e.screen_surface, name_cell, yellow));  // no name with choices
    EXPECT_EQ(e.window_hidden, 3);
}

TEST(Transcript, EachTextOnceInUtf8) {
    auto h = started();
    Engine& e = h->e();
    set_sjis(e.speaker_name, "ミルネ");
    set_sjis(e.message_text[0], "一行目、");
    set_sjis(e.message_text[2], "三行目");
    draw_message(e);
    e.speaker_name.fill(0);
    for (auto& line : e.message_text) line.fill(0);
    set_sjis(e.message_text[0], "大きな声");
    draw_large_message(e);
    set_sjis(e.choice_texts[0], "右へ");
    set_sjis(e.choice_texts[1], "左へ");
    draw_choices(e);
    e.hovered_choice = 2;
    draw_choices(e);  // a new highlight: the same list
    transcribe_choice_taken(e);
    const std::vector<std::string> expected{
        "message [ミルネ] 一行目、 |  | 三行目",
        "large [] 大きな声",
        "choices 1 右へ | 2 左へ",
        "choice 2 左へ",
    };
    EXPECT_EQ(h->platform.transcript_lines, expected);
}

// --- The button bar ---------------------------------------------------------------------------

TEST(ButtonBar, RefreshesEvery100msOrAtOnceAfterAClick) {
    auto h = started();
    Engine& e = h->e();
    h->platform.set_clock(5000);
    (void)run_button_bar(e);
    EXPECT_EQ(e.bar_clock, 5000u);
    h->platform.set_clock(5100);
    (void)run_button_bar(e);
    EXPECT_EQ(e.bar_clock, 5000u);
    e.click_latch = 1;
    (void)run_button_bar(e);
    EXPECT_EQ(e.bar_clock, 5100u);
    EXPECT_EQ(e.click_latch, 0);
    h->platform.set_clock(5201);
    (void)run_button_bar(e);
    EXPECT_EQ(e.bar_clock, 5201u);
}

TEST(ButtonBar, HighlightsTheButtonUnderThePointer) {
    struct Case {
        const char* what;
        int x, y;
        int recollection;
        int lit;  // bx of the highlighted button, 0 none
    };
    // The bar holds pointer y 330 to 358, client y 326 to 354; load x 75 to 106, save 107 to 138,
    // skip 139 to 170. Each edge is probed on both sides.
    const Case cases[] = {
        {"the bar's top row", 80, 326, 0, 75},
        {"above the bar", 80, 325, 0, 0},
        {"the bar's lowest row", 150, 354, 0, 139},
        {"below the bar", 150, 355, 0, 0},
        {"left of load", 74, 340, 0, 0},
        {"load's left column", 75, 340, 0, 75},
        {"load's right column", 106, 340, 0, 75},
        {"save's left column", 107, 340, 0, 107},
        {"save's right column", 138, 340, 0, 107},
        {"skip's left column", 139, 340, 0, 139},
        {"skip's right column", 170, 340, 0, 139},
        {"right of skip", 171, 340, 0, 0},
        {"load in recollection", 80, 340, 1, 0},
        {"save in recollection", 110, 340, 1, 0},
        {"skip in recollection", 140, 340, 1, 139},
    };
    for (const Case& c : cases) {
        auto h = started();
        Engine& e = h->e();
        e.recollection_on = c.recollection;
        const auto frame = bar_frame_only(e);
        h->platform.pointer_position = Point{c.x, c.y};
        (void)run_button_bar(e);
        EXPECT_EQ(e.pointer_x, c.x) << c.what;
        EXPECT_EQ(e.pointer_y, c.y + 4) << c.what;
        for (int bx : {75, 107, 139}) {
            const Rect button{bx, 333, 32, 25};
            EXPECT_EQ(!same_rect(e.screen_surface, *frame, button), bx == c.lit) << c.what << bx;
        }
        // The strip reaches the window; the rest of the window is as it was.
        EXPECT_TRUE(same_rect(e.window_surface, e.screen_surface, Rect{57, 330, 160, 28}));
        EXPECT_TRUE(same_rect(e.window_surface, e.work_surface, Rect{57, 358, 520, 100}));
    }
}

TEST(ButtonBar, EachPassLeavesTheWholeFrameOverWhatWasDrawnOnIt) {
    // A frame opaque everywhere but its key pixel: the text, and the click-wait icon's square
    // built again from the dimmed picture, show inside it only until the bar's next pass.
    auto h = started([](int x, int y) {
        return x == 0 && y == 135 ? std::uint16_t{0}
                                  : std::uint16_t(0x4000 | ((x * 7 + y) & 0x3FF));
    });
    Engine& e = h->e();
    set_sjis(e.message_text[0], "文字は枠の下に");
    draw_message(e);
    e.game_mode = mode::click_wait;
    e.mode_step = 0;
    e.wait_kind = wait::click;
    h->platform.pointer_position = Point{300, 200};
    int frames_checked = 0;
    std::uint32_t last_bar = e.bar_clock;
    while (e.mode_step < 5 && h->platform.now_ms() < 5000) {  // four icon frames
        h->run_for(1);
        // Right after each pass of the bar that followed an icon frame.
        const bool bar_since_icon =
            e.bar_clock != last_bar && e.mode_step > 1 && e.bar_clock > e.anim_clock;
        last_bar = e.bar_clock;
        if (!bar_since_icon) continue;
        const auto frame = bar_frame_only(e);
        EXPECT_TRUE(same_rect(e.screen_surface, *frame, window_rect))
            << "at " << h->platform.now_ms();
        ++frames_checked;
    }
    EXPECT_GT(frames_checked, 0);
}

TEST(ButtonBar, ItsPassesKeepTheirTimesWhileNothingChanges) {
    auto h = started();
    Engine& e = h->e();
    e.game_mode = mode::click_wait;
    e.wait_kind = wait::click;
    h->platform.pointer_position = Point{300, 200};
    h->pass();
    const std::uint32_t first = e.bar_clock;  // the first pass comes at once
    const Rect load_button{75, 333, 32, 25};
    const auto before = std::make_unique<Surface>(e.window_surface);
    // A second and a half later, between two passes, the pointer moves onto the load button;
    // the highlight comes with the next pass, every 100 ms and a millisecond from the first.
    const std::uint32_t moved = first + 15 * 101 + 40;
    h->run_for(moved - h->platform.now_ms());
    ASSERT_EQ(h->platform.now_ms(), moved);
    EXPECT_TRUE(same_rect(e.window_surface, *before, load_button));
    h->platform.move_pointer(Point{80, 336});
    while (same_rect(e.window_surface, *before, load_button) &&
           h->platform.now_ms() < moved + 500) {
        h->run_for(1);
        h->pass();  // the passes due at this instant
    }
    EXPECT_EQ(h->platform.now_ms(), first + 16 * 101);
    EXPECT_FALSE(same_rect(e.window_surface, *before, load_button));
}

TEST(ButtonBar, TheHighlightComesFromItsPlaceInTheButtonSheet) {
    // A "pmeswinl" whose pixels tell where they come from: red x / 8, green y (top-down).
    EngineHarness h;
    h.write_game("*101-10\n");
    write_bbm(h.dir, "pmeswinl", 160, 40, [](int x, int y) {
        return static_cast<std::uint16_t>(((x / 8) & 31) << 10 | (y & 31) << 5 | 7);
    });
    ASSERT_TRUE(h.start());
    const auto sheet_pixel = [](int x, int y) {
        return std::uint32_t((x / 8) & 31) << 19 | std::uint32_t(y & 31) << 11 | 7 << 3;
    };
    const auto pixel = [&h](int x, int y) {
        const std::uint8_t* p = h.e().screen_surface.at(x, y);
        return std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
    };
    h.platform.set_clock(5000);
    h.platform.pointer_position = Point{110, 336};  // the save button
    (void)run_button_bar(h.e());
    // Columns 32 to 63, rows 1 to 25 from the sheet's bottom: top-down 38 up to 14.
    EXPECT_EQ(pixel(107, 333), sheet_pixel(32, 14));
    EXPECT_EQ(pixel(138, 357), sheet_pixel(63, 38));
}

TEST(ButtonBar, AClickActsOnTheButtonAndIsAlwaysUsedUp) {
    struct Case {
        const char* what;
        int mode, wait, skip, recollection;
        int x, y;
        int mode_after, previous, skip_after, wait_after;
        bool greyed;
    };
    const Case cases[] = {
        {"load in a click wait", mode::click_wait, wait::click, 0, 0, 80, 336, mode::load_screen,
         mode::click_wait, 0, wait::click, true},
        {"save at a choice list", mode::story, wait::choice, 0, 0, 110, 336, mode::save_screen,
         mode::story, 0, wait::choice, true},
        {"load at the bar's top row", mode::click_wait, wait::click, 0, 0, 80, 326,
         mode::load_screen, mode::click_wait, 0, wait::click, true},
        {"above the bar", mode::click_wait, wait::click, 0, 0, 80, 325, mode::click_wait,
         mode::story, 0, wait::click, false},
        {"load at the bar's lowest row", mode::click_wait, wait::click, 0, 0, 80, 354,
         mode::load_screen, mode::click_wait, 0, wait::click, true},
        {"below the bar", mode::click_wait, wait::click, 0, 0, 80, 355, mode::click_wait,
         mode::story, 0, wait::click, false},
        {"left of load", mode::click_wait, wait::click, 0, 0, 74, 336, mode::click_wait,
         mode::story, 0, wait::click, false},
        {"load's left column", mode::click_wait, wait::click, 0, 0, 75, 336, mode::load_screen,
         mode::click_wait, 0, wait::click, true},
        {"load's right column", mode::click_wait, wait::click, 0, 0, 106, 336, mode::load_screen,
         mode::click_wait, 0, wait::click, true},
        {"save's left column", mode::click_wait, wait::click, 0, 0, 107, 336, mode::save_screen,
         mode::click_wait, 0, wait::click, true},
        {"save's right column", mode::click_wait, wait::click, 0, 0, 138, 336, mode::save_screen,
         mode::click_wait, 0, wait::click, true},
        {"skip's left column", mode::click_wait, wait::click, 0, 0, 139, 336, mode::click_wait,
         mode::story, 1, wait::none, false},
        {"skip's right column", mode::click_wait, wait::click, 0, 0, 170, 336, mode::click_wait,
         mode::story, 1, wait::none, false},
        {"right of skip", mode::click_wait, wait::click, 0, 0, 171, 336, mode::click_wait,
         mode::story, 0, wait::click, false},
        {"skip in a click wait", mode::click_wait, wait::click, 0, 0, 150, 336, mode::click_wait,
         mode::story, 1, wait::none, false},
        {"skip at a choice list", mode::story, wait::choice, 0, 0, 150, 336, mode::story,
         mode::story, 0, wait::choice, false},
        {"skip at a choice list while skipping", mode::story, wait::choice, 1, 0, 150, 336,
         mode::story, mode::story, 1, wait::choice, false},
        {"load in recollection", mode::click_wait, wait::click, 0, 1, 80, 336, mode::click_wait,
         mode::story, 0, wait::click, false},
        {"save in recollection", mode::click_wait, wait::click, 0, 1, 110, 336, mode::click_wait,
         mode::story, 0, wait::click, false},
        {"skip in recollection", mode::click_wait, wait::large_click, 0, 1, 150, 336,
         mode::click_wait, mode::story, 1, wait::none, false},
        {"off the buttons", mode::click_wait, wait::click, 0, 0, 400, 200, mode::click_wait,
         mode::story, 0, wait::click, false},
    };
    for (const Case& c : cases) {
        auto h = started();
        Engine& e = h->e();
        e.game_mode = c.mode;
        e.mode_step = 7;
        e.wait_kind = c.wait;
        e.skip_on = c.skip;
        e.recollection_on = c.recollection;
        e.click_latch = 1;
        h->platform.pointer_position = Point{c.x, c.y};
        (void)run_button_bar(e);
        EXPECT_EQ(e.click_latch, 0) << c.what;
        EXPECT_EQ(e.game_mode, c.mode_after) << c.what;
        EXPECT_EQ(e.mode_step, c.mode_after == c.mode ? 7 : 0) << c.what;
        EXPECT_EQ(e.previous_mode, c.previous) << c.what;
        EXPECT_EQ(e.skip_on, c.skip_after) << c.what;
        EXPECT_EQ(e.wait_kind, c.wait_after) << c.what;
        for (bool greyed : h->platform.menu.title_greyed) EXPECT_EQ(greyed, c.greyed) << c.what;
    }
}

TEST(ButtonBar, PressesOnItsSpanAreLeftToIt) {
    // The pointer's rows 330 to 357 count, read as y plus 4, from the load button's left edge
    // to the skip button's right edge.
    struct Case {
        int x, y;
        bool left_to_bar;
    };
    for (Case c :
         {Case{75, 326, true}, Case{169, 353, true}, Case{100, 340, true}, Case{74, 340, false},
          Case{170, 340, false}, Case{100, 325, false}, Case{100, 354, false}}) {
        auto h = started();
        Engine& e = h->e();
        e.game_mode = mode::click_wait;
        e.wait_kind = wait::click;
        h->platform.pointer_position = Point{c.x, c.y};
        EXPECT_EQ(message_window_left_down(e), c.left_to_bar) << c.x << "," << c.y;
        EXPECT_EQ(e.click_latch, 1) << c.x << "," << c.y;
        EXPECT_EQ(e.pointer_x, c.x);
        EXPECT_EQ(e.pointer_y, c.y + 4);
        EXPECT_EQ(e.wait_kind, wait::click);  // the window only latches the press
    }
}

TEST(ButtonBar, SkipButtonStartsSkippingAndTheWaitEndsByItself) {
    auto h = started();
    Engine& e = h->e();
    e.game_mode = mode::click_wait;
    e.wait_kind = wait::click;
    std::strcpy(e.speaker_name.data(), "NAME");
    h->platform.push_click(150, 336);
    h->drain();
    EXPECT_EQ(e.skip_on, 1);
    EXPECT_EQ(e.wait_kind, wait::none);  // released: the interpreter may run on
    h->run_for(60);
    EXPECT_EQ(e.game_mode, mode::story);
    // The speaker read is forgotten as after a click: a following message without a name of
    // its own must not show this one's.
    EXPECT_EQ(e.speaker_name[0], '\0');
}

}  // namespace
}  // namespace mirune
