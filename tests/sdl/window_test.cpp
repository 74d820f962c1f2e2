// The window: the picture as the X server shows it, the window's size with and without the
// menu bar, its place on the screen and the full display.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "sdl/sdl_harness.h"

namespace mirune::test {
namespace {

// What a surface pixel at picture (x, y) must look like on a 24-bit screen: rows bottom-up,
// 24-bit blue-green-red as it is, 16-bit x1r5g5b5 with each 5-bit channel c as (c << 3) | (c >> 2).
std::uint32_t expected_rgb(const std::vector<std::uint8_t>& pixels, int bits_per_pixel, int x,
                           int y) {
    const int bytes = bits_per_pixel / 8;
    const std::uint8_t* p = pixels.data() + (std::size_t(479 - y) * 640 + x) * bytes;
    if (bytes == 3) return (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
    const unsigned word = p[0] | (p[1] << 8);
    auto wide = [](unsigned c) { return (c << 3) | (c >> 2); };
    return (wide((word >> 10) & 31) << 16) | (wide((word >> 5) & 31) << 8) | wide(word & 31);
}

// Counts the picture pixels whose screenshot differs from the frame; reports the first.
int count_mismatches(const Screenshot& shot, int top, const std::vector<std::uint8_t>& pixels,
                     int bpp) {
    int mismatches = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (shot.at(x, top + y) != expected_rgb(pixels, bpp, x, y)) {
                if (mismatches++ == 0)
                    ADD_FAILURE() << "first difference at (" << x << ", " << y << "): shown "
                                  << std::hex << shot.at(x, top + y) << ", expected "
                                  << expected_rgb(pixels, bpp, x, y);
            }
    return mismatches;
}

class PictureDepths : public ::testing::TestWithParam<int> {};

TEST_P(PictureDepths, ScreenShowsTheFramePixelForPixelAndOnlyDirtyAreasChange) {
    const int bpp = GetParam();
    auto platform = open_window({.scale = 1});
    ASSERT_TRUE(platform);
    std::vector<std::uint8_t> pixels = pattern_frame(bpp, 7);
    const FrameView frame{pixels.data(), bpp};
    platform->show(frame, Rect{0, 0, 640, 480});
    run_for(*platform, 300);
    const SdlWindowFacts facts = platform->facts();
    ASSERT_EQ(facts.width, 640);
    ASSERT_EQ(facts.height, 480);
    EXPECT_EQ(count_mismatches(capture(facts), 0, pixels, bpp), 0);

    // The whole frame changes, but only a rectangle is said to have changed: the window takes
    // the new pixels inside it and keeps the old ones elsewhere.
    const std::vector<std::uint8_t> before = pixels;
    const std::vector<std::uint8_t> after = pattern_frame(bpp, 99);
    std::copy(after.begin(), after.end(), pixels.begin());  // the frame's memory stays where it is
    const Rect dirty{100, 50, 33, 21};
    platform->show(frame, dirty);
    run_for(*platform, 300);
    const Screenshot shot = capture(facts);
    int wrong = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const bool inside =
                x >= dirty.x && x < dirty.x + dirty.w && y >= dirty.y && y < dirty.y + dirty.h;
            if (shot.at(x, y) != expected_rgb(inside ? pixels : before, bpp, x, y)) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Sdl, PictureDepths, ::testing::Values(16, 24));

TEST(SdlWindow, SixteenBitChannelsSpreadToFullRange) {
    // White, black and pure channels; bit 15 is not a colour bit.
    const std::vector<std::pair<unsigned, std::uint32_t>> cases{
        {0x7FFF, 0xFFFFFF}, {0xFFFF, 0xFFFFFF}, {0x0000, 0x000000},
        {0x8000, 0x000000}, {0x7C00, 0xFF0000}, {0x03E0, 0x00FF00},
        {0x001F, 0x0000FF}, {0x0421, 0x080808}, {0x4210, 0x848484}};
    auto platform = open_window({.scale = 1});
    ASSERT_TRUE(platform);
    std::vector<std::uint8_t> pixels(640 * 480 * 2);
    // One column band per case across the top row band (picture rows 0-9).
    for (std::size_t i = 0; i < cases.size(); ++i)
        for (int y = 0; y < 10; ++y)
            for (int x = int(i) * 10; x < int(i) * 10 + 10; ++x) {
                std::uint8_t* p = pixels.data() + (std::size_t(479 - y) * 640 + x) * 2;
                p[0] = std::uint8_t(cases[i].first);
                p[1] = std::uint8_t(cases[i].first >> 8);
            }
    platform->show(FrameView{pixels.data(), 16}, Rect{0, 0, 640, 480});
    run_for(*platform, 300);
    const Screenshot shot = capture(platform->facts());
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(shot.at(int(i) * 10 + 5, 5), cases[i].second)
            << "word " << std::hex << cases[i].first;
}

TEST(SdlWindow, PresentsOnlyWhenThePictureChanges) {
    auto platform = open_window({.scale = 1});
    ASSERT_TRUE(platform);
    std::vector<std::uint8_t> pixels = pattern_frame(16, 4);
    const FrameView frame{pixels.data(), 16};
    platform->show(frame, Rect{0, 0, 640, 480});
    run_for(*platform, 200);
    const int after_first = platform->facts().presents;
    EXPECT_GT(after_first, 0);

    // Nothing shown: a wait presents nothing.
    run_for(*platform, 300);
    EXPECT_EQ(platform->facts().presents, after_first);
    // A part drawn again as it was (a screen that redraws its buttons) presents nothing either.
    for (int i = 0; i < 5; ++i) {
        platform->show(frame, Rect{57, 330, 160, 28});
        run_for(*platform, 30);
    }
    EXPECT_EQ(platform->facts().presents, after_first);
    // One changed pixel does.
    pixels[(std::size_t(479 - 340) * 640 + 100) * 2] ^= 0x1F;
    platform->show(frame, Rect{57, 330, 160, 28});
    run_for(*platform, 100);
    EXPECT_EQ(platform->facts().presents, after_first + 1);
    // A change the engine has not shown yet waits until it is shown.
    pixels[0] ^= 0x1F;
    run_for(*platform, 100);
    EXPECT_EQ(platform->facts().presents, after_first + 1);
    platform->show(frame, Rect{0, 479, 1, 1});
    run_for(*platform, 100);
    EXPECT_EQ(platform->facts().presents, after_first + 2);
}

TEST(SdlWindow, MenuBarAddsItsHeightAboveThePicture) {
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        auto platform = open_window({.scale = scale});
        ASSERT_TRUE(platform);
        EXPECT_EQ(platform->facts().width, 640 * scale);
        EXPECT_EQ(platform->facts().height, 480 * scale);

        MenuModel menu;
        menu.attached = true;
        platform->menu_changed(menu);
        std::vector<std::uint8_t> pixels = pattern_frame(24, 3);
        platform->show(FrameView{pixels.data(), 24}, Rect{0, 0, 640, 480});
        run_for(*platform, 300);
        const SdlWindowFacts facts = platform->facts();
        EXPECT_GT(facts.bar_height, 10);
        EXPECT_EQ(facts.width, 640 * scale);
        EXPECT_EQ(facts.height, 480 * scale + facts.bar_height);
        // The picture starts right below the bar, each pixel a scale by scale square.
        const Screenshot shot = capture(facts);
        for (int y : {0, 1, 239, 479})
            for (int x : {0, 1, 320, 639})
                for (int sub : {0, scale - 1})
                    EXPECT_EQ(shot.at(x * scale + sub, facts.bar_height + y * scale + sub),
                              expected_rgb(pixels, 24, x, y))
                        << x << ", " << y;

        menu.attached = false;
        platform->menu_changed(menu);
        run_for(*platform, 200);
        EXPECT_EQ(platform->facts().bar_height, 0);
        EXPECT_EQ(platform->facts().height, 480 * scale);
    }
}

TEST(SdlDesktop, FitsAndCentresTheWindowAndReportsTheDesktop) {
    auto platform = open_window({.scale = 1});
    ASSERT_TRUE(platform);
    // The test server's screen: 1920 by 1200 at 24 bits.
    EXPECT_EQ(platform->screen_width(), 1920);
    EXPECT_EQ(platform->screen_height(), 1200);
    EXPECT_EQ(platform->desktop_depth(), 24);

    MenuModel menu;
    menu.attached = true;
    platform->menu_changed(menu);
    platform->fit_window();
    run_for(*platform, 300);
    SdlWindowFacts facts = platform->facts();
    EXPECT_EQ(facts.x, (1920 - 640) / 2);
    EXPECT_EQ(facts.y, (1200 - 480 - facts.bar_height) / 2);

    // A window larger than the screen (a scale never makes one, see below) would start at the
    // screen's top-left corner, not beyond it.
    EXPECT_EQ(centred_start(1920, 1922), 0);
    EXPECT_EQ(centred_start(1200, 1201), 0);
    EXPECT_EQ(centred_start(1200, 1000), 100);
}

TEST(SdlDesktop, AScaleTooLargeForTheDesktopGivesWayToTheLargestThatFitsAndSaysSo) {
    // The test server's screen of 1920 by 1200 holds 1280 by 960 and the bar, not 1920 by 1440.
    for (const auto& [asked, taken] :
         {std::pair{3, 2}, std::pair{16, 2}, std::pair{2, 2}, std::pair{1, 1}}) {
        SCOPED_TRACE(asked);
        testing::internal::CaptureStderr();
        auto platform = open_window({.scale = asked});
        const std::string told = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(platform);
        MenuModel menu;
        menu.attached = true;
        platform->menu_changed(menu);
        platform->fit_window();
        run_for(*platform, 300);
        const SdlWindowFacts facts = platform->facts();
        EXPECT_EQ(facts.scale, taken);
        EXPECT_EQ(facts.width, 640 * taken);
        EXPECT_EQ(facts.height, 480 * taken + facts.bar_height);
        EXPECT_EQ(facts.x, (1920 - facts.width) / 2);
        EXPECT_EQ(facts.y, (1200 - facts.height) / 2);
        if (asked == taken) {
            EXPECT_EQ(told, "");
        } else {
            EXPECT_EQ(
                told,
                "mirune: --scale " + std::to_string(asked) +
                    " makes a window larger than the desktop (1920x1200); the window takes scale " +
                    std::to_string(taken) + ", the largest that fits\n");
        }
    }
}

TEST(SdlDesktop, OptionsStandForAnotherDesktop) {
    auto platform = open_window({.scale = 1, .screen_width = 640, .depth = 8});
    ASSERT_TRUE(platform);
    EXPECT_EQ(platform->screen_width(), 640);
    EXPECT_EQ(platform->screen_height(), 480);
    EXPECT_EQ(platform->desktop_depth(), 8);
}

TEST(SdlDesktop, FullDisplayScalesThePictureToTheScreenAndBack) {
    auto platform = open_window({.scale = 1});
    ASSERT_TRUE(platform);
    std::vector<std::uint8_t> pixels(640 * 480 * 3, 0xFF);  // white
    platform->show(FrameView{pixels.data(), 24}, Rect{0, 0, 640, 480});
    platform->set_arrangement(Arrangement::borderless);
    platform->switch_display_to_640x480();
    std::vector<Message> messages = run_for(*platform, 500);
    EXPECT_EQ(of_type(messages, MessageType::display_change).size(), 1u);
    SdlWindowFacts facts = platform->facts();
    EXPECT_TRUE(facts.full_display);
    EXPECT_EQ(facts.width, 1920);
    EXPECT_EQ(facts.height, 1200);
    EXPECT_EQ(platform->screen_width(), 640);
    EXPECT_EQ(platform->screen_height(), 480);

    // 1200 / 480 scales the picture to 1600 by 1200, centred between black bands.
    const Screenshot shot = capture(facts);
    EXPECT_EQ(shot.at(150, 600), 0x000000u);
    EXPECT_EQ(shot.at(1770, 600), 0x000000u);
    EXPECT_EQ(shot.at(160, 600), 0xFFFFFFu);
    EXPECT_EQ(shot.at(1759, 1199), 0xFFFFFFu);

    // A click at the screen's centre is the picture's centre.
    click_at(960, 600);
    messages =
        run_until(*platform, [](const Message& m) { return m.type == MessageType::left_up; });
    const std::vector<Message> downs = of_type(messages, MessageType::left_down);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].x, 320);
    EXPECT_EQ(downs[0].y, 240);
    // In the black bands the pointer is at the picture's edge, beside the picture and far
    // from it, and so are the screen's first and last rows.
    struct Spot {
        int x, y;
        Point expected;
    };
    for (const Spot spot :
         {Spot{159, 600, {0, 240}}, Spot{10, 600, {0, 240}}, Spot{1760, 600, {639, 240}},
          Spot{1919, 600, {639, 240}}, Spot{960, 0, {320, 0}}, Spot{960, 1199, {320, 479}}}) {
        move_pointer(spot.x, spot.y);
        const std::vector<Message> moves =
            of_type(run_for(*platform, 200), MessageType::mouse_move);
        ASSERT_FALSE(moves.empty()) << spot.x << ", " << spot.y;
        EXPECT_EQ(moves.back().x, spot.expected.x) << spot.x << ", " << spot.y;
        EXPECT_EQ(moves.back().y, spot.expected.y) << spot.x << ", " << spot.y;
        EXPECT_EQ(platform->pointer().x, spot.expected.x) << spot.x << ", " << spot.y;
        EXPECT_EQ(platform->pointer().y, spot.expected.y) << spot.x << ", " << spot.y;
    }

    // The bar, attached while the pointer is at the top, pushes the picture below it; over
    // the bar the pointer is above the picture.
    MenuModel menu;
    menu.attached = true;
    platform->menu_changed(menu);
    move_pointer(960, 3);
    run_for(*platform, 300);
    EXPECT_LT(platform->pointer().y, 0);
    const Screenshot with_bar = capture(platform->facts());
    const int bar = platform->facts().bar_height;
    ASSERT_GT(bar, 0);
    EXPECT_NE(with_bar.at(960, bar - 1), 0xFFFFFFu);  // the bar, not the picture
    EXPECT_EQ(with_bar.at(960, bar + 1), 0xFFFFFFu);
    click_at(960, bar + 600);
    messages =
        run_until(*platform, [](const Message& m) { return m.type == MessageType::left_up; });
    ASSERT_EQ(of_type(messages, MessageType::left_down).size(), 1u);
    EXPECT_EQ(of_type(messages, MessageType::left_down)[0].y, 240);
    menu.attached = false;
    platform->menu_changed(menu);

    platform->restore_display_mode();
    messages = run_for(*platform, 500);
    EXPECT_EQ(of_type(messages, MessageType::display_change).size(), 1u);
    facts = platform->facts();
    EXPECT_FALSE(facts.full_display);
    EXPECT_EQ(facts.width, 640);
    EXPECT_EQ(facts.height, 480);
    EXPECT_EQ(platform->screen_width(), 1920);
}

TEST(SdlStart, WithoutADisplayItFailsNamingTheWayOut) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    const Result<std::unique_ptr<Platform>> made = make_sdl_platform(SdlOptions{});
    EXPECT_EQ(made.value, nullptr);
    const std::string& error = made.error;
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
    EXPECT_NE(error.find("xvfb-run"), std::string::npos) << error;
}

}  // namespace
}  // namespace mirune::test
