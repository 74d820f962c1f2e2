// The window's focus: music and sounds fall silent while another window has it and come back
// with it, without pausing (the tracks go on in time); --keep-sound-unfocused keeps them.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "formats/little_endian.h"
#include "platform/sdl/sdl_audio.h"
#include "resources/sounds.h"
#include "sdl/sdl_harness.h"
#include "sdl/track_wav.h"
#include "support/temp_dir.h"

namespace mirune::test {
namespace {

using test::track_wav;

// Gives the keyboard focus to the X window `id`, or to the screen's root window for 0.
void focus(unsigned long id) {
    const std::string window = id ? std::to_string(id) : "$(xdotool search --maxdepth 0 --name '')";
    ASSERT_TRUE(xdotool("windowfocus " + window));
}

TEST(SdlFocus, SoundFallsSilentWithoutTheFocusAndComesBackUnlessKept) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        TempDir dir;
        dir.write("track02.wav", track_wav(3.0));
        auto platform =
            open_window({.game_dir = dir.path(), .scale = 1, .keep_sound_unfocused = keep});
        ASSERT_TRUE(platform);
        auto& audio = static_cast<SdlAudio&>(platform->cd_device());
        const std::uint32_t id = audio.open(audio.find_drive());
        ASSERT_NE(id, 0u);
        audio.set_time_format_tmsf(id);
        audio.play(id, 2, 3);  // track 2 from its start to its end

        const SdlWindowFacts facts = platform->facts();
        focus(facts.x11_window);
        run_for(*platform, 300);
        EXPECT_EQ(audio.music_volume(), 128);
        EXPECT_EQ(audio.sound_volume(), 128);

        focus(0);  // the desktop behind the window takes it
        run_for(*platform, 300);
        platform->play_wave(wave_resource(110));  // a sound begun meanwhile
        EXPECT_EQ(audio.music_volume(), keep ? 128 : 0);
        EXPECT_EQ(audio.sound_volume(), keep ? 128 : 0);
        // Silent, not paused: the track goes on and is where its time says.
        CdMode mode = CdMode::other;
        ASSERT_TRUE(audio.mode(id, mode));
        EXPECT_EQ(mode, CdMode::playing);

        focus(facts.x11_window);
        run_for(*platform, 300);
        EXPECT_EQ(audio.music_volume(), 128);
        EXPECT_EQ(audio.sound_volume(), 128);
        audio.close(id);
    }
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace mirune::test
