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
#include "support/temp_dir.h"

namespace mirune::test {
namespace {

// Three seconds of a quiet tone as 16-bit stereo PCM at 44,100 Hz.
std::vector<std::uint8_t> track_wav() {
    const std::uint32_t rate = 44100, frames = 3 * rate, data = frames * 4;
    std::vector<std::uint8_t> w(44 + data);
    std::copy_n("RIFF", 4, w.begin());
    write_u32(&w[4], 36 + data);
    std::copy_n("WAVEfmt ", 8, w.begin() + 8);
    write_u32(&w[16], 16);
    write_u16(&w[20], 1);
    write_u16(&w[22], 2);
    write_u32(&w[24], rate);
    write_u32(&w[28], rate * 4);
    write_u16(&w[32], 4);
    write_u16(&w[34], 16);
    std::copy_n("data", 4, w.begin() + 36);
    write_u32(&w[40], data);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const auto s = static_cast<std::int16_t>(2000 * std::sin(2 * M_PI * 440.0 * i / rate));
        for (int c = 0; c < 2; ++c)
            write_u16(&w[44 + i * 4 + c * 2], static_cast<std::uint16_t>(s));
    }
    return w;
}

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
        dir.write("track02.wav", track_wav());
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
