// Print Screen and F11 write the picture the window shows as a PNG named with the date and
// time into the screenshots folder, and say where.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/game_modes.h"
#include "formats/png_io.h"
#include "platform/frame_pixels.h"
#include "sdl/engine_on_sdl.h"
#include "support/engine_harness.h"

namespace mirune::test {
namespace {

std::vector<std::filesystem::path> pngs_in(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".png") found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

RgbImage read_png_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    Result<RgbImage> image = read_png(bytes);
    EXPECT_TRUE(image.ok()) << path << ": " << image.error;
    return image.value;
}

// Four bands of colours whose channels all differ and survive 16 bits unchanged (each is
// (c << 3) | (c >> 2) of a 5-bit c): a red and blue swapped, or a channel lost, shows.
constexpr std::array<std::uint32_t, 4> band_colours{0xFF4200, 0x0084C6, 0x21FF84, 0xC600FF};
std::uint32_t band_colour(int x, int) {
    return band_colours[std::size_t(x / 160)];
}
// The same in the 16-bit picture form that a 16-bit desktop loads.
std::uint16_t band_colour_16(int x, int y) {
    const std::uint32_t c = band_colour(x, y);
    return std::uint16_t((((c >> 19) & 31) << 10) | (((c >> 11) & 31) << 5) | ((c >> 3) & 31));
}

std::uint32_t png_rgb(const RgbImage& image, int x, int y) {
    const std::uint8_t* p = image.rgb.data() + (std::size_t(y) * image.width + x) * 3;
    return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
}

// "mirune-YYYYMMDD-HHMMSS" of a moment.
std::string stamp_of(const LocalTime& t) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "mirune-%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return stamp;
}

// The local time `seconds` after `t`, across minutes, hours and days.
LocalTime seconds_later(const LocalTime& t, int seconds) {
    std::tm parts{};
    parts.tm_year = t.year - 1900;
    parts.tm_mon = t.month - 1;
    parts.tm_mday = t.day;
    parts.tm_hour = t.hour;
    parts.tm_min = t.minute;
    parts.tm_sec = t.second + seconds;
    parts.tm_isdst = -1;
    const std::time_t moment = std::mktime(&parts);
    localtime_r(&moment, &parts);
    return LocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                     parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

// The PNGs in `folder` that are not among `before`.
std::vector<std::filesystem::path> new_pngs(const std::filesystem::path& folder,
                                            const std::vector<std::filesystem::path>& before) {
    std::vector<std::filesystem::path> found;
    for (const std::filesystem::path& path : pngs_in(folder))
        if (std::find(before.begin(), before.end(), path) == before.end()) found.push_back(path);
    return found;
}

TEST(SdlScreenshot, PrintScreenAndF11WriteTheWindowSurfaceAndSayWhere) {
    for (int depth : {16, 24}) {
        SCOPED_TRACE(depth);
        TempDir shots;
        const std::filesystem::path folder = shots / "pictures" / "mirune";  // made when needed
        EngineOnSdl g;
        write_bmp(g.dir, "bands", 640, 480, band_colour);
        write_bbm(g.dir, "bands", 640, 480, band_colour_16);
        ASSERT_TRUE(g.start("*101-10\nCF2,bands\n\"a message to see\n",
                            {.scale = 1, .depth = depth, .screenshots_dir = folder}));
        ASSERT_TRUE(g.run_until([&] { return g.e().game_mode == mode::click_wait; }));
        ASSERT_EQ(g.e().window_surface.bits_per_pixel, depth);
        const SdlWindowFacts facts = g.platform->facts();
        // The window hidden by the right button: the waiting icon no longer changes the
        // picture while the keys are pressed. The keyboard follows the pointer.
        click_at(facts.x + 320, facts.y + 100, 3);
        g.run_for(300);
        ASSERT_EQ(g.e().window_hidden, 3);

        testing::internal::CaptureStderr();
        const std::string before = stamp_of(g.platform->local_time());
        ASSERT_TRUE(xdotool("key Print"));
        g.run_for(300);
        const std::string after = stamp_of(g.platform->local_time());
        const std::vector<std::filesystem::path> first = pngs_in(folder);
        ASSERT_EQ(first.size(), 1u);
        // The name is the date and time of the press: mirune-YYYYMMDD-HHMMSS.png.
        const std::string first_name = first[0].stem().string();
        EXPECT_EQ(first_name.size(), before.size()) << first_name;
        EXPECT_TRUE(before <= first_name && first_name <= after) << first_name;

        // Every name of the next seconds taken: the one of F11's second gets "-2".
        const LocalTime now = g.platform->local_time();
        for (int s = 0; s < 10; ++s) {
            const std::filesystem::path taken = folder / (stamp_of(seconds_later(now, s)) + ".png");
            if (!std::filesystem::exists(taken)) std::ofstream(taken) << "taken";
        }
        const std::vector<std::filesystem::path> placed = pngs_in(folder);
        const std::string second_before = stamp_of(g.platform->local_time());
        ASSERT_TRUE(xdotool("key F11"));
        g.run_for(300);
        const std::vector<std::filesystem::path> second = new_pngs(folder, placed);
        const std::string told = testing::internal::GetCapturedStderr();
        ASSERT_EQ(second.size(), 1u);
        const std::string second_name = second[0].stem().string();
        ASSERT_TRUE(second_name.ends_with("-2")) << second_name;
        EXPECT_GE(second_name.substr(0, second_name.size() - 2), second_before);

        const std::vector<std::uint8_t> surface = frame_to_rgb(g.e().window_surface.view());
        for (const std::filesystem::path& path : {first[0], second[0]}) {
            SCOPED_TRACE(path.string());
            const RgbImage image = read_png_file(path);
            ASSERT_EQ(image.width, 640);
            ASSERT_EQ(image.height, 480);
            EXPECT_TRUE(image.rgb == surface);
            // The bands' colours as they are, channel for channel, at both depths.
            for (int band = 0; band < 4; ++band)
                for (const auto& [x, y] :
                     {std::pair{band * 160, 0}, std::pair{band * 160 + 159, 200}})
                    EXPECT_EQ(png_rgb(image, x, y), band_colours[std::size_t(band)])
                        << std::hex << x << ", " << y;
            EXPECT_NE(told.find("mirune: screenshot " + path.string() + "\n"), std::string::npos)
                << told;
        }
        // The keys were the desktop's: the story still waits for its click.
        EXPECT_EQ(g.e().game_mode, mode::click_wait);
    }
}

TEST(SdlScreenshot, AFolderThatCannotBeMadeIsToldAndNothingElseHappens) {
    TempDir shots;
    shots.write("taken", {1, 2, 3});  // a file where the folder would go
    EngineOnSdl g;
    ASSERT_TRUE(
        g.start("*101-10\n\"one\n", {.scale = 1, .screenshots_dir = shots / "taken" / "mirune"}));
    ASSERT_TRUE(g.run_until([&] { return g.e().game_mode == mode::click_wait; }));
    const SdlWindowFacts facts = g.platform->facts();
    move_pointer(facts.x + 320, facts.y + 100);
    g.run_for(200);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(xdotool("key Print"));
    g.run_for(300);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(
        told.starts_with("mirune: no screenshot: " + (shots / "taken" / "mirune").string() + ": "))
        << told;
    EXPECT_EQ(g.e().game_mode, mode::click_wait);
}

}  // namespace
}  // namespace mirune::test
