// The desktop's settings: the Settings window opened by F1 and by the bar's "Settings", its
// volumes applied to the mixer at once and Esc closing it; the window's place written to the
// settings file at the end and taken from it at the next start; the pace of reading changed in
// the window, answered at once and written at the end; auto mode's check box handed to the game
// as the key A, the check box of skipping unread text, and the screenshots folder typed in.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>

#include "platform/sdl/desktop_settings.h"
#include "platform/sdl/sdl_audio.h"
#include "resources/menu_resource.h"
#include "sdl/sdl_harness.h"
#include "sdl/track_wav.h"
#include "support/temp_dir.h"

namespace mirune::test {
namespace {

// A backend opened as the program starts it: fitted (to the remembered place, if any), then
// shown.
std::unique_ptr<SdlPlatform> start_window(const SdlOptions& options) {
    Result<std::unique_ptr<SdlPlatform>> opened = SdlPlatform::open(options);
    if (!opened.ok()) {
        ADD_FAILURE() << "the window did not open: " << opened.error;
        return nullptr;
    }
    std::unique_ptr<SdlPlatform> platform = std::move(opened.value);
    platform->fit_window();
    platform->show_window();
    run_for(*platform, 300);
    return platform;
}

TEST(SdlSettings, F1OpensTheWindowItsSliderSetsTheMixerAtOnceAndEscClosesIt) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    TempDir dir;
    dir.write("track02.wav", track_wav(3.0));
    auto platform = open_window({.game_dir = dir.path(),
                                 .scale = 1,
                                 .volumes = {.master = 50, .music = 50, .effects = 100}});
    ASSERT_TRUE(platform);
    auto& audio = static_cast<SdlAudio&>(platform->cd_device());
    const std::uint32_t id = audio.open(audio.find_drive());
    ASSERT_NE(id, 0u);
    // The master scales both: a quarter and a half of the mixer's 128.
    EXPECT_EQ(audio.music_volume(), 32);
    EXPECT_EQ(audio.sound_volume(), 64);

    enum class Step { waiting, slid, closed } step = Step::waiting;
    int volume_seen_open = -1;
    Rect last_slider;  // where the frame before drew it: the window takes a frame to settle
    const std::uint32_t give_up_at = platform->now_ms() + 5000;
    platform->on_settings_frame = [&](const SdlWindowFacts& facts) {
        const Rect& slider = facts.settings.music;
        if (step != Step::closed && platform->now_ms() > give_up_at) {
            ADD_FAILURE() << "the slider did not move the music's volume";
            ASSERT_TRUE(xdotool("key Escape"));
            step = Step::closed;
            return;
        }
        const bool settled = slider.w > 0 && slider.x == last_slider.x && slider.y == last_slider.y;
        last_slider = slider;
        if (step == Step::waiting && settled) {
            // Its left end is 0.
            click_at(facts.x + slider.x + 2, facts.y + slider.y + slider.h / 2);
            step = Step::slid;
        } else if (step == Step::slid && facts.music_volume == 0) {
            volume_seen_open = facts.music_volume;
            ASSERT_TRUE(xdotool("key Escape"));
            step = Step::closed;
        }
    };
    ASSERT_TRUE(xdotool("windowfocus --sync " + std::to_string(platform->facts().x11_window)));
    ASSERT_TRUE(xdotool("key F1"));
    const std::vector<Message> messages = run_for(*platform, 2000);

    EXPECT_EQ(step, Step::closed);
    EXPECT_EQ(volume_seen_open, 0);  // while the window was still open
    EXPECT_FALSE(platform->facts().settings_open);
    EXPECT_EQ(audio.music_volume(), 0);
    EXPECT_EQ(audio.sound_volume(), 64);  // the effects' slider was not touched
    // Neither F1, nor the click, nor Esc reached the game.
    EXPECT_TRUE(of_type(messages, MessageType::key_down).empty());
    EXPECT_TRUE(of_type(messages, MessageType::left_down).empty());
    audio.close(id);
    unsetenv("SDL_AUDIODRIVER");
}

TEST(SdlSettings, TheBarsSettingsItemOpensTheWindowBesideTheGamesMenus) {
    auto platform = open_window({.scale = 1});
    ASSERT_TRUE(platform);
    MenuModel menu = menu_model_from_resource();
    menu.attached = true;
    platform->menu_changed(menu);
    run_for(*platform, 200);
    const SdlWindowFacts facts = platform->facts();
    ASSERT_GT(facts.menu.settings.w, 0);
    // At the bar's right end, past the game's three titles.
    EXPECT_GT(facts.menu.settings.x, facts.menu.titles[2].x + facts.menu.titles[2].w);
    EXPECT_GE(facts.menu.settings.x + facts.menu.settings.w, facts.width - 24);

    bool opened = false;
    platform->on_settings_frame = [&](const SdlWindowFacts&) {
        if (opened) return;
        opened = true;
        ASSERT_TRUE(xdotool("key Escape"));
    };
    click_at(screen_x(facts, facts.menu.settings), screen_y(facts, facts.menu.settings));
    const std::vector<Message> messages = run_for(*platform, 1500);
    EXPECT_TRUE(opened);
    EXPECT_FALSE(platform->facts().settings_open);
    EXPECT_TRUE(of_type(messages, MessageType::command).empty());
}

TEST(SdlSettings, TheWindowsPlaceIsWrittenAtTheEndAndTakenAtTheNextStart) {
    TempDir dir;
    const auto file = dir / "config" / "settings.ini";
    DesktopSettings in_file;
    in_file.volumes.effects = 30;  // a value the run leaves as it is
    ASSERT_EQ(write_desktop_settings(file, in_file), "");

    WindowPlace moved{};
    {
        auto platform =
            start_window({.scale = 1, .settings_file = file, .settings_in_file = in_file});
        ASSERT_TRUE(platform);
        const std::string id = std::to_string(platform->facts().x11_window);
        ASSERT_TRUE(xdotool("windowsize --sync " + id + " 900 700"));
        ASSERT_TRUE(xdotool("windowmove --sync " + id + " 130 110"));
        run_for(*platform, 300);
        const SdlWindowFacts facts = platform->facts();
        moved = WindowPlace{facts.x, facts.y, facts.width, facts.height};
        EXPECT_EQ(moved.width, 900);
        EXPECT_EQ(moved.height, 700);
    }  // the window goes: the settings are written

    std::ostringstream errors;
    const DesktopSettings written = read_desktop_settings(file, errors);
    EXPECT_EQ(errors.str(), "");
    EXPECT_EQ(written.window, moved);
    EXPECT_EQ(written.volumes.effects, 30);
    EXPECT_EQ(written.scale, 0);  // the run's --scale 1 is not written back

    auto again = start_window({.scale = written.scale,
                               .window = written.window,
                               .settings_file = file,
                               .settings_in_file = written});
    ASSERT_TRUE(again);
    const SdlWindowFacts facts = again->facts();
    EXPECT_EQ((WindowPlace{facts.x, facts.y, facts.width, facts.height}), moved);
}

TEST(SdlSettings, TheReadingPaceChangedInTheWindowIsAnsweredAtOnceAndWrittenAtTheEnd) {
    TempDir dir;
    const auto file = dir / "config" / "settings.ini";
    DesktopSettings in_file;
    in_file.auto_base_ms = 800;
    ASSERT_EQ(write_desktop_settings(file, in_file), "");
    {
        // The command line asked for a base of 2000 for this run.
        auto platform = start_window({.scale = 1,
                                      .reader_pace = {.auto_base_ms = 2000,
                                                      .auto_per_character_ms = 60,
                                                      .skip_unread = false},
                                      .settings_file = file,
                                      .settings_in_file = in_file});
        ASSERT_TRUE(platform);
        enum class Step { waiting, slid, closed } step = Step::waiting;
        Rect last_slider;
        const std::uint32_t give_up_at = platform->now_ms() + 5000;
        std::optional<ReaderPace> seen_open;
        platform->on_settings_frame = [&](const SdlWindowFacts& facts) {
            const Rect& slider = facts.settings.auto_per_character;
            if (step != Step::closed && platform->now_ms() > give_up_at) {
                ADD_FAILURE() << "the reading settings did not change";
                ASSERT_TRUE(xdotool("key Escape"));
                step = Step::closed;
                return;
            }
            const bool settled =
                slider.w > 0 && slider.x == last_slider.x && slider.y == last_slider.y;
            last_slider = slider;
            const std::optional<ReaderPace> pace = platform->reader_pace();
            if (step == Step::waiting && settled) {
                click_at(facts.x + slider.x + 2, facts.y + slider.y + slider.h / 2);  // 0
                step = Step::slid;
            } else if (step == Step::slid && pace && pace->auto_per_character_ms == 0) {
                seen_open = pace;
                ASSERT_TRUE(xdotool("key Escape"));
                step = Step::closed;
            }
        };
        ASSERT_TRUE(xdotool("windowfocus --sync " + std::to_string(platform->facts().x11_window)));
        ASSERT_TRUE(xdotool("key F1"));
        run_for(*platform, 2500);
        EXPECT_EQ(step, Step::closed);
        // While the window was open: the base stays the command line's.
        EXPECT_EQ(
            seen_open,
            (ReaderPace{.auto_base_ms = 2000, .auto_per_character_ms = 0, .skip_unread = false}));
    }  // the window goes: the settings are written

    std::ostringstream errors;
    const DesktopSettings written = read_desktop_settings(file, errors);
    EXPECT_EQ(errors.str(), "");
    EXPECT_EQ(written.auto_per_character_ms, 0);
    EXPECT_FALSE(written.skip_unread);
    EXPECT_EQ(written.auto_base_ms, 800);  // the run's --auto-base 2000 is not written back
}

TEST(SdlSettings, TheReadingCheckBoxesAndTheScreenshotsFolderTakeEffectAtOnce) {
    TempDir dir;
    const auto file = dir / "config" / "settings.ini";
    const auto typed_folder = dir / "shots";
    ASSERT_EQ(write_desktop_settings(file, DesktopSettings{}), "");
    std::vector<Message> messages;
    {
        auto platform = start_window({.scale = 1,
                                      .screenshots_dir = dir / "pictures",
                                      .default_screenshots_dir = dir / "pictures",
                                      .settings_file = file});
        ASSERT_TRUE(platform);
        // One control a step, each once the frames show the one before took effect.
        enum class Step {
            waiting,
            skip_unread,
            auto_mode,
            field,
            typed,
            closed
        } step = Step::waiting;
        Rect last_box;
        std::string folder_seen;
        const std::uint32_t give_up_at = platform->now_ms() + 6000;
        platform->on_settings_frame = [&](const SdlWindowFacts& facts) {
            const SettingsLayout& at = facts.settings;
            if (step != Step::closed && platform->now_ms() > give_up_at) {
                ADD_FAILURE() << "the settings did not take the clicks";
                ASSERT_TRUE(xdotool("key Escape"));
                step = Step::closed;
                return;
            }
            const bool settled =
                at.auto_mode.w > 0 && at.auto_mode.x == last_box.x && at.auto_mode.y == last_box.y;
            last_box = at.auto_mode;
            const auto click_box = [&](const Rect& box) {
                click_at(facts.x + box.x + box.h / 2, facts.y + box.y + box.h / 2);
            };
            const std::optional<ReaderPace> pace = platform->reader_pace();
            if (step == Step::waiting && settled) {
                click_box(at.skip_unread);
                step = Step::skip_unread;
            } else if (step == Step::skip_unread && pace && pace->skip_unread) {
                click_box(at.auto_mode);
                step = Step::auto_mode;
            } else if (step == Step::auto_mode && facts.settings_auto_mode) {
                click_at(facts.x + at.screenshots.x + 4, facts.y + at.screenshots.y + 4);
                step = Step::field;
            } else if (step == Step::field && SDL_IsTextInputActive()) {
                ASSERT_TRUE(xdotool("type --delay 20 '" + typed_folder.string() + "'"));
                step = Step::typed;
            } else if (step == Step::typed &&
                       platform->desktop_settings().screenshots == typed_folder) {
                // Esc closes the window with the folder as typed.
                ASSERT_TRUE(xdotool("key Escape"));
                step = Step::closed;
            }
        };
        ASSERT_TRUE(xdotool("windowfocus --sync " + std::to_string(platform->facts().x11_window)));
        ASSERT_TRUE(xdotool("key F1"));
        messages = run_for(*platform, 4000);
        EXPECT_EQ(step, Step::closed);
        EXPECT_FALSE(platform->facts().settings_open);
        ASSERT_TRUE(platform->reader_pace());
        EXPECT_TRUE(platform->reader_pace()->skip_unread);

        // The folder is the screenshots' from now on.
        ASSERT_TRUE(xdotool("key F11"));
        run_for(*platform, 800);
        std::error_code ec;
        EXPECT_TRUE(std::filesystem::is_directory(typed_folder, ec) &&
                    !std::filesystem::is_empty(typed_folder, ec))
            << "no screenshot in the typed folder";
    }  // the window goes: the settings are written

    // The check box reached the game as one press and release of A, and nothing else did.
    const std::vector<Message> keys_down = of_type(messages, MessageType::key_down);
    const std::vector<Message> keys_up = of_type(messages, MessageType::key_up);
    ASSERT_EQ(keys_down.size(), 1u);
    EXPECT_EQ(keys_down[0].key, Key::a);
    ASSERT_EQ(keys_up.size(), 1u);
    EXPECT_EQ(keys_up[0].key, Key::a);
    EXPECT_TRUE(of_type(messages, MessageType::left_down).empty());

    std::ostringstream errors;
    const DesktopSettings written = read_desktop_settings(file, errors);
    EXPECT_EQ(errors.str(), "");
    EXPECT_TRUE(written.skip_unread);
    EXPECT_EQ(written.screenshots, typed_folder);
}

}  // namespace
}  // namespace mirune::test
