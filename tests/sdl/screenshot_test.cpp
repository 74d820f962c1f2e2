// Print Screen and F11 write the picture the window shows as a PNG named with the date and
// time into the screenshots folder, and say where.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/game_modes.h"
#include "formats/png_io.h"
#include "platform/frame_pixels.h"
#include "sdl/engine_on_sdl.h"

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

TEST(SdlScreenshot, PrintScreenAndF11WriteTheWindowSurfaceAndSayWhere) {
    for (int depth : {16, 24}) {
        SCOPED_TRACE(depth);
        TempDir shots;
        const std::filesystem::path folder = shots / "pictures" / "mirune";  // made when needed
        EngineOnSdl g;
        ASSERT_TRUE(g.start("*101-10\n\"a message to see\n",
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
        ASSERT_TRUE(xdotool("key Print"));
        g.run_for(300);
        ASSERT_TRUE(xdotool("key F11"));
        g.run_for(300);
        const std::string told = testing::internal::GetCapturedStderr();

        const std::vector<std::filesystem::path> written = pngs_in(folder);
        ASSERT_EQ(written.size(), 2u);
        const std::vector<std::uint8_t> surface = frame_to_rgb(g.e().window_surface.view());
        for (const std::filesystem::path& path : written) {
            SCOPED_TRACE(path.string());
            // mirune-YYYYMMDD-HHMMSS.png, the second one of the same second with "-2".
            EXPECT_TRUE(path.filename().string().starts_with("mirune-20"));
            EXPECT_EQ(path.filename().string()[15], '-');
            const RgbImage image = read_png_file(path);
            EXPECT_EQ(image.width, 640);
            EXPECT_EQ(image.height, 480);
            EXPECT_TRUE(image.rgb == surface);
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
