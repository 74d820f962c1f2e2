// The desktop's CD-audio device over track files, with SDL2_mixer on its dummy audio driver
// (which plays in real time without a sound card). Needs no display.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "formats/little_endian.h"
#include "platform/cd_time.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/track_stream.h"
#include "resources/sounds.h"
#include "sdl/track_wav.h"
#include "support/temp_dir.h"

namespace mirune {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::track_wav;

// Makes the parent folders first, so a test can write straight into "music" without creating it.
// An empty `bytes` skips the write and leaves a file of zero length, which the damaged-track test
// uses. The ASSERT macros need a void function and leave only this helper, so after a failure the
// calling test still goes on.
void put_file(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    FILE* f = std::fopen(path.string().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    if (!bytes.empty()) {
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    }
    std::fclose(f);
}

// The frame count of an MSF value, minus the expected one, must be within one frame.
void expect_length(std::uint32_t msf, double seconds) {
    // Zero is what an unreadable track reports, so it is ruled out by itself: for a very short
    // track the tolerance below would let it through.
    EXPECT_NE(msf, 0u);
    // The tolerance covers rounding to whole CD frames, 75 a second: 0.6 s is 45 frames, so 44 to
    // 46 pass, and 1.5 s is 112.5, so both 112 and 113 do.
    EXPECT_NEAR(static_cast<double>(msf_frames(msf)), seconds * cd_frames_per_second, 1.0);
}

// Encodes `seconds` of tone as an Ogg Vorbis file; false when there is no encoder.
bool put_ogg(const fs::path& path, double seconds) {
    if (std::system("command -v oggenc >/dev/null 2>&1") != 0) return false;
    const fs::path source = path.parent_path() / "source.wav";
    put_file(source, track_wav(seconds));
    const std::string command =
        "oggenc -Q -q 0 -o '" + path.string() + "' '" + source.string() + "'";
    const bool made = std::system(command.c_str()) == 0;
    fs::remove(source);
    return made;
}

// Gives each test a fresh folder to put track files in and the dummy audio driver. Each test makes
// its own SdlAudio inside its body, so the device is gone before TearDown runs and the folder goes
// away.
class SdlDisc : public ::testing::Test {
  protected:
    // The variable belongs to the whole process. It is set before the test body makes its device,
    // and a test that wants another driver overrides it first thing; TearDown removes it so that
    // later tests don't inherit it.
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }

    // Polls the mode every 20 ms until the device stops, at most `limit`; the time it took.
    static std::chrono::milliseconds wait_for_stop(SdlAudio& audio, std::uint32_t id,
                                                   std::chrono::milliseconds limit) {
        const auto start = std::chrono::steady_clock::now();
        for (;;) {
            CdMode mode = CdMode::other;
            EXPECT_TRUE(audio.mode(id, mode));
            const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - start);
            // A mode other than playing ends the wait. On a timeout the returned time is above
            // `limit`, so callers tell the two apart by checking that the result is below it.
            if (mode != CdMode::playing || took > limit) return took;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    TempDir dir;
};

TEST_F(SdlDisc, FindsTrackFilesByNameInTheMusicFolderFirst) {
    SdlAudio audio(dir.path());
    // The same object is asked again at the end, once files exist, so an answer of "no drive" must
    // not be remembered.
    EXPECT_EQ(audio.find_drive(), "");  // no track file: no drive

    const auto wav = track_wav(0.1);
    put_file(dir / "music" / "TRACK03.WAV", wav);
    put_file(dir / "track03.ogg", wav);  // the music folder comes first
    put_file(dir / "Track05.Flac", wav);
    put_file(dir / "track07.wav", wav);
    put_file(dir / "track07.mp3", wav);           // .mp3 before .wav
    put_file(dir / "track08.txt", wav);           // not a track extension
    put_file(dir / "track9.ogg", wav);            // not two digits
    put_file(dir / "track20.ogg", wav);           // not a track of the disc
    fs::create_directories(dir / "track06.ogg");  // a folder is no file

    EXPECT_EQ(audio.track_file(3), dir / "music" / "TRACK03.WAV");
    EXPECT_EQ(audio.track_file(5), dir / "Track05.Flac");
    EXPECT_EQ(audio.track_file(7), dir / "track07.mp3");
    // Tracks 6, 8, 9 and 20 have an entry in the folder that must be turned down; the other
    // numbers have none, and 1 and -1 must simply give an empty path.
    for (int t : {2, 4, 6, 8, 9, 19, 20, 1, -1}) EXPECT_TRUE(audio.track_file(t).empty()) << t;
    EXPECT_EQ(audio.find_drive(), "D:");
}

TEST_F(SdlDisc, TrackPlaysReportsItselfAndStopsByItselfAtItsEnd) {
    put_file(dir / "music" / "track03.wav", track_wav(0.6));
    SdlAudio audio(dir.path());
    ASSERT_EQ(audio.find_drive(), "D:");
    const std::uint32_t id = audio.open("D:");
    ASSERT_NE(id, 0u);
    audio.set_time_format_tmsf(id);
    const std::uint32_t length = audio.track_length(id, 3);
    expect_length(length, 0.6);
    EXPECT_EQ(audio.track_length(id, 4), 0u);

    // Both ends are track-relative positions, so the measured length serves as the end: from the
    // start of track 3 to 45 frames into it.
    audio.play(id, make_tmsf(3, 0), make_tmsf(3, length));
    CdMode mode = CdMode::other;
    ASSERT_TRUE(audio.mode(id, mode));
    EXPECT_EQ(mode, CdMode::playing);
    int track = 0;
    ASSERT_TRUE(audio.current_track(id, track));
    EXPECT_EQ(track, 3);
    // The notification tells of a finished play, so none may be waiting while the track still
    // sounds.
    EXPECT_FALSE(audio.take_notification());

    const auto took = wait_for_stop(audio, id, std::chrono::seconds(5));
    EXPECT_LT(took, std::chrono::seconds(5));
    EXPECT_TRUE(audio.take_notification());
    // Taking the notification clears it: one finished play gives one true answer, then false.
    EXPECT_FALSE(audio.take_notification());
    // The end of the track doesn't reset the position; the device still names track 3 until it is
    // told otherwise.
    ASSERT_TRUE(audio.current_track(id, track));
    EXPECT_EQ(track, 3);

    audio.stop(id);
    audio.close(id);
    EXPECT_FALSE(audio.mode(id, mode));  // closed: the query fails
}

TEST_F(SdlDisc, OggTrackLengthIsItsDecodedDuration) {
    if (!put_ogg(dir / "track12.ogg", 1.5)) GTEST_SKIP() << "no oggenc";
    SdlAudio audio(dir.path());
    const std::uint32_t id = audio.open(audio.find_drive());
    ASSERT_NE(id, 0u);
    expect_length(audio.track_length(id, 12), 1.5);
}

TEST_F(SdlDisc, PlayEndsAtItsToPositionInsideTheTrack) {
    put_file(dir / "track04.wav", track_wav(3.0));
    SdlAudio audio(dir.path());
    const std::uint32_t id = audio.open("D:");
    ASSERT_NE(id, 0u);
    // 30 frames at 75 a second are 0.4 s of a track of 225 frames. Were the end position ignored,
    // the play would last about 3 s and break the 2.5 s bound below, which leaves about two
    // seconds for a slow machine.
    audio.play(id, make_tmsf(4, 0), make_tmsf(4, make_msf(0, 0, 30)));  // 0.4 s
    const auto took = wait_for_stop(audio, id, std::chrono::seconds(5));
    EXPECT_LT(took, std::chrono::milliseconds(2500));  // well before the track's end
    EXPECT_TRUE(audio.take_notification());
}

// Four bad files are tried while a good track plays. Each must report length 0, and the attempt to
// play it must leave the running music and its track number alone.
TEST_F(SdlDisc, DamagedOrUndecodableTrackReadsZeroAndFailsToPlayQuietly) {
    put_file(dir / "track02.ogg", {'O', 'g', 'g', 'S', 0, 2, 0xFF, 0x13, 0x37});
    put_file(dir / "track03.mp3", std::vector<std::uint8_t>(4000, 0x5A));
    put_file(dir / "track04.wav", {});
    auto truncated = track_wav(0.5);
    // The header takes 44 bytes; 30 keep the RIFF and format marks but end inside the byte rate,
    // before the data chunk.
    truncated.resize(30);  // cut inside its header
    put_file(dir / "track05.wav", truncated);
    put_file(dir / "track06.wav", track_wav(0.5));  // a good one beside them

    SdlAudio audio(dir.path());
    const std::uint32_t id = audio.open("D:");
    ASSERT_NE(id, 0u);
    // Started before the loop, so that a failed play has something it could wrongly stop. The
    // track lasts half a second and the last check needs it still playing, so the loop must not
    // wait.
    audio.play(id, make_tmsf(6, 0), make_tmsf(6, audio.track_length(id, 6)));
    for (int t = 2; t <= 5; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(audio.track_length(id, t), 0u);
        audio.play(id, make_tmsf(t, 0), make_tmsf(t, make_msf(1, 0, 0)));
        int track = 0;
        ASSERT_TRUE(audio.current_track(id, track));
        EXPECT_EQ(track, 6);  // the good track plays on
    }
    CdMode mode = CdMode::other;
    ASSERT_TRUE(audio.mode(id, mode));
    EXPECT_EQ(mode, CdMode::playing);
}

// Whatever else the music folder holds, the device opens at once and answers every track:
// a named pipe would block its reader until a writer came, a device never ends, and a file
// larger than a disc (here 4 GB, sparse) is no track, however its decoder would take it.
TEST_F(SdlDisc, OnlyRegularFilesOfATracksSizeAreTrackFiles) {
    put_file(dir / "music" / "track03.wav", track_wav(0.5));
    ASSERT_EQ(mkfifo((dir / "music" / "track02.ogg").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "music" / "track04.wav");
    put_file(dir / "music" / "track05.wav", track_wav(0.5));
    fs::resize_file(dir / "music" / "track05.wav", std::uintmax_t{4} << 30);
    put_file(dir / "music" / "track06.wav", track_wav(0.5));
    fs::resize_file(dir / "music" / "track06.wav", max_track_file_bytes);  // a disc's worth

    SdlAudio audio(dir.path());
    EXPECT_EQ(audio.find_drive(), "D:");
    for (int t : {2, 4, 5}) EXPECT_TRUE(audio.track_file(t).empty()) << t;
    EXPECT_EQ(audio.track_file(6), dir / "music" / "track06.wav");
    const std::uint32_t id = audio.open("D:");
    ASSERT_NE(id, 0u);
    for (int t : {2, 4, 5}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(audio.track_length(id, t), 0u);
        audio.play(id, make_tmsf(t, 0), make_tmsf(t, make_msf(1, 0, 0)));
        CdMode mode = CdMode::other;
        ASSERT_TRUE(audio.mode(id, mode));
        EXPECT_EQ(mode, CdMode::stopped);
    }
    const std::uint32_t length = audio.track_length(id, 3);
    expect_length(length, 0.5);
    audio.play(id, make_tmsf(3, 0), make_tmsf(3, length));
    int track = 0;
    ASSERT_TRUE(audio.current_track(id, track));
    EXPECT_EQ(track, 3);
}

// A track whose decoder would read far more than a track needs to open it is undecodable: an
// Ogg file padded with zeros to 64 MB made vorbisfile read it over and over for seconds, and
// a larger one for minutes. It reads zero and plays nothing, as a damaged file does.
TEST_F(SdlDisc, ATrackThatTakesMoreThanItsReadBudgetToOpenIsUndecodable) {
    if (!put_ogg(dir / "track02.ogg", 1.0)) GTEST_SKIP() << "no oggenc";
    fs::copy_file(dir / "track02.ogg", dir / "track03.ogg");
    fs::resize_file(dir / "track03.ogg", std::uintmax_t{64} << 20);
    SdlAudio audio(dir.path());
    const std::uint32_t id = audio.open("D:");
    ASSERT_NE(id, 0u);
    expect_length(audio.track_length(id, 2), 1.0);
    EXPECT_EQ(audio.track_length(id, 3), 0u);
    audio.play(id, make_tmsf(3, 0), make_tmsf(3, make_msf(1, 0, 0)));
    CdMode mode = CdMode::other;
    ASSERT_TRUE(audio.mode(id, mode));
    EXPECT_EQ(mode, CdMode::stopped);
}

// Without a track file, Music Off alone would leave the reader guessing: the terminal hears,
// once, which folder held none, named as the game's folder was given.
TEST_F(SdlDisc, WithoutTrackFilesItSaysOnceWhichFolderHeldNone) {
    struct Case {
        fs::path game_dir;
        bool with_pipe;  // the music folder holds a named pipe of a track's name
        std::string told;
    };
    const std::string files =
        " holds no track files (track02.ogg to track19.ogg, or .flac, "
        ".mp3, .wav)\n";
    const Case cases[] = {
        {"no-such-game", false, "mirune: no music: no-such-game/music" + files},
        {dir.path(), true, "mirune: no music: " + (dir / "music").string() + files},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.game_dir);
        if (c.with_pipe) {
            fs::create_directories(c.game_dir / "music");
            ASSERT_EQ(mkfifo((c.game_dir / "music" / "track02.ogg").c_str(), 0600), 0);
        }
        SdlAudio audio(c.game_dir);
        testing::internal::CaptureStderr();
        EXPECT_EQ(audio.find_drive(), "");
        EXPECT_EQ(audio.find_drive(), "");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.told);
    }
    put_file(dir / "music" / "track05.wav", track_wav(0.1));
    SdlAudio audio(dir.path());
    testing::internal::CaptureStderr();
    EXPECT_EQ(audio.find_drive(), "D:");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(SdlDisc, SoundsPlayOnTheirOwnChannelBesideTheMusicWithoutWaiting) {
    put_file(dir / "track02.wav", track_wav(2.0));
    SdlAudio audio(dir.path());
    const std::uint32_t id = audio.open("D:");
    ASSERT_NE(id, 0u);
    audio.play(id, make_tmsf(2, 0), make_tmsf(2, audio.track_length(id, 2)));
    const auto start = std::chrono::steady_clock::now();
    audio.play_wave(wave_resource(127));
    audio.play_wave(wave_resource(110));  // replaces the first at once
    // Both calls together must return within 250 ms, so neither may wait for its sound to finish.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
    EXPECT_TRUE(audio.wave_playing());
    CdMode mode = CdMode::other;
    ASSERT_TRUE(audio.mode(id, mode));
    EXPECT_EQ(mode, CdMode::playing);
}

TEST_F(SdlDisc, SoundsWorkWithoutATrackFile) {
    SdlAudio audio(dir.path());
    // No drive is found and open() is not called, so the first sound has to open the output by
    // itself.
    EXPECT_EQ(audio.find_drive(), "");
    audio.play_wave(wave_resource(110));
    EXPECT_TRUE(audio.output_open());
    EXPECT_TRUE(audio.wave_playing());
}

TEST_F(SdlDisc, WithoutAudioOutputTheDeviceDoesNotOpenAndSoundsAreIgnored) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    put_file(dir / "track02.wav", track_wav(0.3));
    SdlAudio audio(dir.path());
    // Finding the drive only looks at files, so it succeeds without an output; opening the device
    // is the step that fails, with id 0.
    EXPECT_EQ(audio.find_drive(), "D:");
    EXPECT_EQ(audio.open("D:"), 0u);
    audio.play_wave(wave_resource(110));
    EXPECT_FALSE(audio.output_open());
    EXPECT_FALSE(audio.wave_playing());
    CdMode mode = CdMode::other;
    // No open succeeded, so 1 is an id that was not handed out. Queries must fail or give 0, and
    // play, stop and close must do nothing, not even leave a notification.
    EXPECT_FALSE(audio.mode(1, mode));
    EXPECT_EQ(audio.track_length(1, 2), 0u);
    audio.play(1, make_tmsf(2, 0), make_tmsf(2, make_msf(0, 0, 22)));
    audio.stop(1);
    audio.close(1);
    EXPECT_FALSE(audio.take_notification());
}

// The reader knows the drive by the folder of its track files; without a sound output the
// device says why, once, on standard error.
TEST_F(SdlDisc, WithoutAudioOutputItSaysWhyOnceAndTheDriveIsNamedAfterItsFolder) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    put_file(dir / "track02.wav", track_wav(0.3));
    {
        SdlAudio beside_the_game(dir.path());
        EXPECT_EQ(beside_the_game.drive_name("D:"), dir.path().filename().string());
    }
    // With the file beside the game gone, the music folder holds the only track, so a new device
    // must take its name from there.
    fs::remove(dir / "track02.wav");
    put_file(dir / "music" / "track03.wav", track_wav(0.3));
    SdlAudio audio(dir.path());
    EXPECT_EQ(audio.drive_name("D:"), "music");

    testing::internal::CaptureStderr();
    EXPECT_EQ(audio.open("D:"), 0u);
    audio.play_wave(wave_resource(110));
    EXPECT_EQ(audio.open("D:"), 0u);
    const std::string told = testing::internal::GetCapturedStderr();
    // Comparing the whole text, not searching in it, proves the "once": two opens and a sound each
    // meet the missing output, yet a single line is printed.
    EXPECT_EQ(told,
              "mirune: no sound output (Audio target 'no-such-driver' not available); music and "
              "sounds stay silent\n");
}

// Without a driver named, the sound servers come before ALSA, which prints its own complaints
// on a desktop whose server it is not set up for. Seen on a machine without sound output only.
TEST_F(SdlDisc, WithoutADriverNamedTheSoundServersAreTriedBeforeAlsa) {
    // Undoes SetUp, so that the device goes through its own list of drivers.
    unsetenv("SDL_AUDIODRIVER");
    put_file(dir / "track02.wav", track_wav(0.3));
    SdlAudio audio(dir.path());
    testing::internal::CaptureStderr();
    const std::uint32_t id = audio.open("D:");
    const std::string told = testing::internal::GetCapturedStderr();
    if (id != 0) GTEST_SKIP() << "this machine has a sound output";
    const std::size_t line = told.find("mirune: no sound output (");
    ASSERT_NE(line, std::string::npos) << told;
    // ALSA may print complaints of its own before this line; cutting them off keeps them out of
    // the search for driver names.
    const std::string reasons = told.substr(line);
    const std::size_t pulse = reasons.find("pulseaudio: "), alsa = reasons.find("alsa: ");
    ASSERT_NE(pulse, std::string::npos) << reasons;
    ASSERT_NE(alsa, std::string::npos) << reasons;
    EXPECT_LT(pulse, alsa);
    // PipeWire is checked only if it was tried, since an SDL build can lack that driver.
    if (const std::size_t pipewire = reasons.find("pipewire: "); pipewire != std::string::npos) {
        EXPECT_LT(pipewire, alsa);
    }
}

}  // namespace
}  // namespace mirune
