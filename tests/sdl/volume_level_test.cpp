// The reader's volumes as they are heard: the mixer's output written by SDL's disk audio driver,
// whose loudest sample follows the master and music volumes, while a volume of 0 silences the
// music without stopping it (Music Off stays the game's own).

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/cd_time.h"
#include "platform/sdl/sdl_audio.h"
#include "sdl/track_wav.h"
#include "support/temp_dir.h"

namespace mirune {
namespace {

namespace fs = std::filesystem;

// Plays the test tone (its loudest sample 3000) at `volumes` for about half a second on the disk
// driver and gives the loudest sample that reached the output file, and whether it still played.
struct Heard {
    int loudest = -1;
    bool playing = false;
};

Heard play_tone_at(const Volumes& volumes, const fs::path& folder) {
    const fs::path output = folder / ("out-" + std::to_string(volumes.master) + "-" +
                                      std::to_string(volumes.music) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    Heard heard;
    {
        SdlAudio audio(folder);
        audio.set_volumes(volumes);
        const std::uint32_t id = audio.open(audio.find_drive());
        EXPECT_NE(id, 0u) << "the disk driver did not open";
        if (id == 0) return heard;
        audio.play(id, make_tmsf(2, 0), make_tmsf(2, audio.track_length(id, 2)));
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        CdMode mode = CdMode::other;
        EXPECT_TRUE(audio.mode(id, mode));
        heard.playing = mode == CdMode::playing;
        audio.close(id);
    }  // the output closes: the file is complete
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_AUDIODRIVER");

    std::error_code ec;
    const auto size = fs::file_size(output, ec);
    EXPECT_FALSE(ec) << "no output file";
    std::vector<std::int16_t> samples(ec ? 0 : size / sizeof(std::int16_t));
    if (FILE* f = std::fopen(output.c_str(), "rb")) {
        EXPECT_EQ(std::fread(samples.data(), sizeof(std::int16_t), samples.size(), f),
                  samples.size());
        std::fclose(f);
    }
    heard.loudest = 0;
    for (const std::int16_t s : samples) heard.loudest = std::max(heard.loudest, std::abs(int(s)));
    return heard;
}

TEST(VolumeLevel, TheLoudestSampleFollowsTheMasterAndMusicVolumes) {
    test::TempDir dir;
    dir.write("track02.wav", test::track_wav(3.0));
    const Heard full = play_tone_at({.master = 100, .music = 100, .effects = 100}, dir.path());
    ASSERT_GT(full.loudest, 2500);
    EXPECT_LE(full.loudest, 3000);
    EXPECT_TRUE(full.playing);

    struct Case {
        Volumes volumes;
        double share;  // of the full level
    };
    for (const Case& c : {Case{{.master = 100, .music = 50, .effects = 100}, 0.5},
                          Case{{.master = 50, .music = 100, .effects = 100}, 0.5},
                          Case{{.master = 50, .music = 50, .effects = 100}, 0.25},
                          Case{{.master = 100, .music = 100, .effects = 0}, 1.0}}) {
        const Heard heard = play_tone_at(c.volumes, dir.path());
        EXPECT_NEAR(heard.loudest, full.loudest * c.share, full.loudest * 0.06)
            << "master " << c.volumes.master << ", music " << c.volumes.music << ", effects "
            << c.volumes.effects;
    }
    // Silent, but the track still plays on in time.
    const Heard silent = play_tone_at({.master = 100, .music = 0, .effects = 100}, dir.path());
    EXPECT_EQ(silent.loudest, 0);
    EXPECT_TRUE(silent.playing);
}

}  // namespace
}  // namespace mirune
