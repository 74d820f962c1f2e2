// The recollection menu: its first pass, the rows of the scenes already reached, the noise of
// the preview box from the shared generator, the previews, the start of a scene and its return,
// and the back button.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/game_modes.h"
#include "engine/mode_changes.h"
#include "engine/music_requests.h"
#include "formats/sjis.h"
#include "modes/mode_machine.h"
#include "support/engine_harness.h"
#include "support/surface_checks.h"

namespace mirune {
namespace {

using test::EngineHarness;

// Each scene begins with a message naming it; scene 2 ends as a scene ends, by its closing
// message and the return to the menu.
constexpr const char* script =
    "*101-10\n"
    "\"story\n"
    "*999-00\n"
    "\"scene zero\n"
    "*999-02\n"
    "\"scene two\n"
    "R0\n"
    "R9\n"
    "*999-15\n"
    "\"scene fifteen\n"
    "*999-16\n"
    "\"scene sixteen\n";

// The fixture pictures, every pixel telling where it comes from (0xRRGGBB).
std::uint32_t pvideo_pixel(int x, int y) {
    return std::uint32_t(x & 0xFF) << 16 | std::uint32_t(y & 0xFF) << 8 | 0x11;
}
// Row i of the sheet: red 0x20 + i on the left half (normal), 0xA0 + i on the right
// (highlighted); green the row within the row, blue the column within the half.
std::uint32_t sheet_pixel(int x, int y) {
    return std::uint32_t((x < 244 ? 0x20 : 0xA0) + y / 25) << 16 | std::uint32_t(y % 25) << 8 |
           std::uint32_t(x % 244);
}
// Cell c of the 4 by 4 grid (c = 4 × row + column, rows from the top): red 0x40 + c.
std::uint32_t grid_pixel(int x, int y) {
    return std::uint32_t(0x40 + 4 * (y / 120) + x / 160) << 16 | std::uint32_t(y % 120) << 8 |
           std::uint32_t(x % 160);
}
std::uint32_t last_preview_pixel(int x, int y) {
    return 0xEE0000u | std::uint32_t(y) << 8 | std::uint32_t(x);
}

std::uint32_t rgb_at(const Surface& s, int x, int y) {
    const std::uint8_t* p = s.at(x, y);
    return std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}

constexpr std::uint32_t white = 0xFFFFFF, black = 0x000000;

// Row y of the list's scene i, as the pointer gives it.
int row_y(int scene) {
    return 25 + 25 * scene + 12;
}

struct Recollection : ::testing::Test {
    std::unique_ptr<EngineHarness> h;
    Engine* engine = nullptr;

    void SetUp() override {
        HeadlessPlatform::Options o;
        o.start_ms = 1000;
        h = std::make_unique<EngineHarness>(o);
        h->write_game(script);
        test::write_bmp(h->dir, "pvideo", 640, 480, pvideo_pixel);
        test::write_bmp(h->dir, "pvideowk", 488, 425, sheet_pixel);
        test::write_bmp(h->dir, "pvideop1", 640, 480, grid_pixel);
        test::write_bmp(h->dir, "pvideop2", 160, 120, last_preview_pixel);  // kept at start-up
        ASSERT_TRUE(h->start());
        engine = &h->e();
        point_at(600, 460);  // nowhere
    }
    Engine& e() { return *engine; }

    void available(std::initializer_list<int> scenes) {
        for (int i : scenes) e().cg_seen[std::size_t(140 + i)] = 1;
    }
    // The title's recollection item, then the menu's first pass with its transition.
    void open() {
        enter_mode(e(), mode::recollection_menu);
        h->pass();
    }
    void point_at(int x, int y) { h->platform.pointer_position = Point{x, y}; }
    // One refresh, when it is due.
    void refresh() {
        h->platform.advance(51);
        h->pass();
    }
    void click(int x, int y) {
        h->platform.push_click(x, y);
        h->drain();
    }
    std::string first_line() const { return std::string(engine->message_text[0].data()); }

    // The list shows in row i the sheet's row i from the given half, or the background.
    enum class Row { background, normal, highlighted };
    ::testing::AssertionResult shows_row(const Surface& s, int i, Row look) const {
        for (int y = 0; y < 25; ++y)
            for (int x = 0; x < 244; ++x) {
                const int sx = 320 + x, sy = 25 + 25 * i + y;
                const std::uint32_t want = look == Row::background ? pvideo_pixel(sx, sy)
                                           : look == Row::normal   ? sheet_pixel(x, 25 * i + y)
                                                                 : sheet_pixel(244 + x, 25 * i + y);
                if (rgb_at(s, sx, sy) != want)
                    return ::testing::AssertionFailure()
                           << "row " << i << " at (" << sx << ", " << sy << ") is 0x" << std::hex
                           << rgb_at(s, sx, sy);
            }
        return ::testing::AssertionSuccess();
    }

    // The preview box shows the given picture: (x, y) within the box gives the pixel.
    template <typename Pixel>
    ::testing::AssertionResult box_shows(const Surface& s, Pixel pixel) const {
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x)
                if (rgb_at(s, 70 + x, 130 + y) != pixel(x, y))
                    return ::testing::AssertionFailure()
                           << "box pixel (" << x << ", " << y << ") is 0x" << std::hex
                           << rgb_at(s, 70 + x, 130 + y);
        return ::testing::AssertionSuccess();
    }
};

// The noise that a refresh draws from a generator in the given state: the box's pixels, or -1
// where the noise leaves the pixel as it was (column 158 of the even rows).
std::array<std::array<int, 160>, 120> expected_noise(PseudoRandom generator) {
    std::array<std::array<int, 160>, 120> box;
    for (auto& row : box) row.fill(-1);
    for (auto& row : box) {
        row[0] = int(white);
        row[159] = int(black);
    }
    for (int j = 0; j < 120; ++j)
        for (int k = 0; k < 158; k += 2) {
            const int colour = generator.next() % 3 != 0 ? int(white) : int(black);
            box[std::size_t(j)][std::size_t(k + j % 2)] = colour;
            box[std::size_t(j)][std::size_t(k + j % 2 + 1)] = colour;
        }
    return box;
}

::testing::AssertionResult box_has_noise(const Surface& s, PseudoRandom generator) {
    const auto box = expected_noise(generator);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) {
            const int want = box[std::size_t(y)][std::size_t(x)];
            if (want >= 0 && rgb_at(s, 70 + x, 130 + y) != std::uint32_t(want))
                return ::testing::AssertionFailure()
                       << "noise pixel (" << x << ", " << y << ") is 0x" << std::hex
                       << rgb_at(s, 70 + x, 130 + y);
        }
    return ::testing::AssertionSuccess();
}

PseudoRandom advanced(PseudoRandom g, int count) {
    for (int i = 0; i < count; ++i) (void)g.next();
    return g;
}
constexpr int dashes = 120 * 79;  // numbers taken at each refresh

TEST_F(Recollection, FirstPassBuildsTheMenuAndStopsTheMusic) {
    available({1});
    e().music_track = 4;
    enter_mode(e(), mode::recollection_menu);
    e().click_latch = 1;
    (void)run_mode_step(e());
    EXPECT_EQ(e().mode_step, 1);
    EXPECT_EQ(e().mode_clock, 1000u);
    EXPECT_EQ(e().pending_effect, 5);
    EXPECT_EQ(e().click_latch, 0);
    EXPECT_EQ(e().music_track, 0);
    EXPECT_EQ(e().music_request, music_request::stop);
    // The screen surface holds the clean background; the work surface the sheet at its top
    // left; "pvideop1" stays loaded.
    for (int i = 0; i < 17; ++i) EXPECT_TRUE(shows_row(e().screen_surface, i, Row::background));
    EXPECT_EQ(rgb_at(e().screen_surface, 100, 100), pvideo_pixel(100, 100));
    EXPECT_EQ(rgb_at(e().work_surface, 0, 0), sheet_pixel(0, 0));
    EXPECT_EQ(rgb_at(e().work_surface, 487, 424), sheet_pixel(487, 424));
    EXPECT_EQ(rgb_at(e().work_surface, 488, 424), pvideo_pixel(488, 424));
    EXPECT_EQ(rgb_at(e().work_surface, 0, 425), pvideo_pixel(0, 425));
    EXPECT_EQ(e().picture_header.width, 640);
    EXPECT_EQ(rgb_at(e().window_surface, 100, 100), 0u);  // not yet in the window

    h->pass();  // the blinds
    EXPECT_EQ(e().pending_effect, 0);
    EXPECT_EQ(rgb_at(e().window_surface, 100, 100), pvideo_pixel(100, 100));
}

TEST_F(Recollection, OnlyAvailableScenesGetTheirRows) {
    available({1, 4, 16});
    open();
    refresh();
    for (int i = 0; i < 17; ++i) {
        const bool listed = i == 1 || i == 4 || i == 16;
        EXPECT_TRUE(shows_row(e().window_surface, i, listed ? Row::normal : Row::background));
    }
}

TEST_F(Recollection, WithNoSceneTheListIsEmptyTheBoxNoiseAndClicksAreConsumed) {
    open();
    point_at(400, row_y(5));
    PseudoRandom before = e().pseudo_random;
    refresh();
    for (int i = 0; i < 17; ++i) EXPECT_TRUE(shows_row(e().window_surface, i, Row::background));
    EXPECT_TRUE(box_has_noise(e().window_surface, before));

    h->platform.push_move(400, row_y(5));
    h->platform.push(Message{.type = MessageType::left_down, .x = 400, .y = row_y(5)});
    h->drain();
    h->pass();  // the press makes the menu refresh at once, which takes it
    EXPECT_EQ(e().click_latch, 0);
    EXPECT_EQ(e().game_mode, mode::recollection_menu);
    EXPECT_EQ(e().recollection_on, 0);
    h->platform.push(Message{.type = MessageType::left_up, .x = 400, .y = row_y(5)});
    h->drain();
    refresh();
    EXPECT_EQ(e().game_mode, mode::recollection_menu);
}

TEST_F(Recollection, NoiseChangesAtEveryRefreshAndStopsOverAnAvailableScene) {
    available({3});
    open();
    PseudoRandom g = e().pseudo_random;
    refresh();
    EXPECT_TRUE(box_has_noise(e().window_surface, g));
    g = advanced(g, dashes);
    EXPECT_EQ(e().pseudo_random.state, g.state);  // one number a dash, no more
    h->platform.advance(50);                      // not more than 50 ms: nothing is due
    h->pass();
    EXPECT_EQ(e().pseudo_random.state, g.state);
    h->platform.advance(1);
    h->pass();
    EXPECT_TRUE(box_has_noise(e().window_surface, g));  // the next numbers: new noise

    point_at(400, row_y(3));
    const auto cell_3 = [](int x, int y) { return grid_pixel(160 * 3 + x, y); };
    for (int n = 0; n < 2; ++n) {
        refresh();
        EXPECT_TRUE(box_shows(e().window_surface, cell_3));
    }
    // The noise is still drawn underneath, from the same generator.
    EXPECT_EQ(e().pseudo_random.state, advanced(g, 3 * dashes).state);
}

TEST_F(Recollection, PreviewsComeFromTheGridOrTheKeptCopy) {
    available({0, 15, 16});
    open();
    struct Case {
        int scene;
        std::uint32_t (*pixel)(int x, int y);
    };
    const Case cases[] = {
        {0, [](int x, int y) { return grid_pixel(x, y); }},               // top left
        {15, [](int x, int y) { return grid_pixel(480 + x, 360 + y); }},  // bottom right
        {16, last_preview_pixel},                                         // kept "pvideop2"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        point_at(400, row_y(c.scene));
        refresh();
        EXPECT_TRUE(box_shows(e().window_surface, c.pixel));
        EXPECT_TRUE(shows_row(e().window_surface, c.scene, Row::highlighted));
        for (int other : {0, 15, 16})
            if (other != c.scene) {
                EXPECT_TRUE(shows_row(e().window_surface, other, Row::normal));
            }
    }
    // Moving off the list brings the noise back and the rows to normal.
    point_at(250, row_y(0));
    const PseudoRandom g = e().pseudo_random;
    refresh();
    EXPECT_TRUE(box_has_noise(e().window_surface, g));
    EXPECT_TRUE(shows_row(e().window_surface, 16, Row::normal));
}

// The pointer is taken without adding 4: y 26 is scene 0, y 448 scene 16; y 25 and 449 and the
// columns 320 and 564 are outside the list.
TEST_F(Recollection, ListEdgesUseThePointerAsItIs) {
    available({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    open();
    struct Case {
        int x, y;
        int scene;  // highlighted, or -1
    };
    const Case cases[] = {
        {400, 25, -1},  {400, 26, 0},  {400, 49, 0}, {400, 50, 1}, {400, 448, 16},
        {400, 449, -1}, {320, 90, -1}, {321, 90, 2}, {563, 90, 2}, {564, 90, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        point_at(c.x, c.y);
        const PseudoRandom g = e().pseudo_random;
        refresh();
        for (int i = 0; i < 17; ++i)
            EXPECT_TRUE(
                shows_row(e().window_surface, i, i == c.scene ? Row::highlighted : Row::normal));
        if (c.scene < 0) {
            EXPECT_TRUE(box_has_noise(e().window_surface, g));
        }
    }
    // A click on a row edge starts nothing.
    click(400, 449);
    EXPECT_EQ(e().game_mode, mode::recollection_menu);
    click(400, 25);
    EXPECT_EQ(e().game_mode, mode::recollection_menu);
    EXPECT_EQ(e().recollection_on, 0);
}

TEST_F(Recollection, ASceneStartsAtItsLabelAndComesBackToTheMenu) {
    available({2});
    open();
    // The click reaches the menu's step, and the interpreter takes over in the same pass.
    point_at(400, row_y(2));
    e().click_latch = 1;
    (void)run_mode_step(e());
    EXPECT_EQ(e().game_mode, mode::story);
    EXPECT_EQ(e().mode_step, 0);
    EXPECT_EQ(e().recollection_on, 1);
    EXPECT_EQ(e().click_latch, 0);
    EXPECT_EQ(h->platform.menu.return_label, "Return Menu");
    h->run_for(2000);
    EXPECT_EQ(first_line(), "scene two");
    click(320, 200);  // past the scene's message
    h->run_for(2000);
    EXPECT_EQ(first_line(), std::string(utf8_to_sjis("回想モードを終了します。").value));
    click(320, 200);
    h->run_for(100);
    EXPECT_EQ(e().game_mode, mode::recollection_menu);
    EXPECT_EQ(e().recollection_on, 0);
    EXPECT_EQ(h->platform.menu.return_label, "Return Title");
}

TEST_F(Recollection, ScenesPlayFromTheirOwnLabels) {
    available({0, 15, 16});
    open();
    const std::pair<int, const char*> cases[] = {
        {0, "scene zero"}, {15, "scene fifteen"}, {16, "scene sixteen"}};
    for (const auto& [scene, text] : cases) {
        enter_mode(e(), mode::recollection_menu);
        h->pass();
        click(400, row_y(scene));
        h->pass();
        EXPECT_EQ(first_line(), text);
        e().wait_kind = wait::none;
    }
}

TEST_F(Recollection, BackButtonLeadsToTheTitleMenuAtOnce) {
    open();
    struct Case {
        int x, y;
        bool back;
    };
    const Case cases[] = {
        {110, 385, false}, {189, 385, false}, {150, 370, false},
        {150, 399, false}, {111, 371, true},  {188, 398, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        enter_mode(e(), mode::recollection_menu);
        h->pass();
        click(c.x, c.y);
        if (c.back) {
            EXPECT_EQ(e().game_mode, mode::title);
            EXPECT_EQ(e().mode_step, 0);
            EXPECT_EQ(e().click_latch, 0);
            EXPECT_EQ(e().mode_clock, h->platform.now_ms() - 4000);
        } else {
            EXPECT_EQ(e().game_mode, mode::recollection_menu);
        }
    }
}

}  // namespace
}  // namespace mirune
