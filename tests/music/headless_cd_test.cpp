// The simulated CD-audio device: it plays in virtual time, stops by itself, and records what
// it receives.

#include <gtest/gtest.h>

#include "platform/cd_time.h"
#include "platform/headless/headless_cd.h"

namespace mirune {
namespace {

using Strings = std::vector<std::string>;

// Starts each test with the device already open, so entry 0 of the command record is that open.
// Time stands still until a test adds to the clock.
class HeadlessDisc : public ::testing::Test {
  protected:
    std::uint32_t clock = 5000;
    HeadlessCd cd{[this] { return clock; }};
    std::uint32_t id = 0;

    void SetUp() override {
        // A CD second has 75 frames, so 30 frames are 0.4 s and the track lasts 2400 ms.
        cd.track_lengths[6] = make_msf(0, 2, 30);  // 2.4 s
        id = cd.open("D:");
        // A fatal failure here keeps the test body from running with an unusable id.
        ASSERT_EQ(id, HeadlessCd::device_id);
    }

    CdMode mode() {
        // Starting from a mode the tests do not expect exposes a query that succeeds without
        // writing its result.
        CdMode m = CdMode::other;
        EXPECT_TRUE(cd.mode(id, m));
        return m;
    }
};

TEST_F(HeadlessDisc, TrackPlaysForItsLengthThenStopsByItselfAndNotifies) {
    cd.play(id, make_tmsf(6, 0), make_tmsf(6, cd.track_lengths[6]));
    EXPECT_EQ(mode(), CdMode::playing);
    int track = 0;
    EXPECT_TRUE(cd.current_track(id, track));
    EXPECT_EQ(track, 6);
    EXPECT_FALSE(cd.take_notification());
    // One millisecond short of the 2400, to pin down the exact moment of the end.
    clock += 2399;
    EXPECT_EQ(mode(), CdMode::playing);
    clock += 1;
    EXPECT_EQ(mode(), CdMode::stopped);
    EXPECT_TRUE(cd.take_notification());
    // Taking the notification clears it, so one end of play is reported once.
    EXPECT_FALSE(cd.take_notification());
}

TEST_F(HeadlessDisc, PlaysFromAndToPositionsWithinOneTrack) {
    struct Case {
        std::uint32_t from, to, ms;  // ms: how long it plays
    };
    // The durations follow from 75 frames a second: 0:01:00 to 0:02:30 is 1 s and 30 frames, 1400
    // ms; 0 to 0:01:15 is 1 s and 15 frames, 1200 ms. The cases share one device, and each has
    // ended before the next begins.
    const Case cases[] = {
        {make_tmsf(6, make_msf(0, 1, 0)), make_tmsf(6, make_msf(0, 2, 30)), 1400},
        {make_tmsf(6, 0), make_tmsf(6, make_msf(0, 1, 15)), 1200},
        {make_tmsf(6, 0), make_tmsf(7, 0), 2400},                  // a later track: to the end
        {make_tmsf(6, 0), make_tmsf(6, make_msf(5, 0, 0)), 2400},  // past the end: to the end
    };
    for (const Case& c : cases) {
        cd.play(id, c.from, c.to);
        clock += c.ms - 1;
        EXPECT_TRUE(cd.playing()) << c.ms;
        clock += 1;
        EXPECT_FALSE(cd.playing()) << c.ms;
    }
}

TEST_F(HeadlessDisc, PlaysThatCannotStartFailQuietlyAndLeaveThePlayRunning) {
    cd.track_lengths[8] = 0;  // the disc lacks it
    cd.play(id, make_tmsf(6, 0), make_tmsf(6, cd.track_lengths[6]));
    // An end in a later track is accepted and plays to the track's end, but an end in an earlier
    // track, as in the last row, is refused.
    const std::uint32_t bad[][2] = {
        {make_tmsf(8, 0), make_tmsf(8, make_msf(1, 0, 0))},
        {make_tmsf(0, 0), make_tmsf(0, 0)},
        {make_tmsf(20, 0), make_tmsf(20, make_msf(1, 0, 0))},
        {make_tmsf(6, make_msf(0, 2, 0)), make_tmsf(6, make_msf(0, 1, 0))},  // backwards
        {make_tmsf(7, 0), make_tmsf(6, make_msf(0, 1, 0))},
    };
    for (const auto& b : bad) cd.play(id, b[0], b[1]);
    cd.play(id + 1, make_tmsf(7, 0), make_tmsf(7, make_msf(1, 0, 0)));  // wrong device
    // The refused plays still enter the record, eight commands in all, yet neither count as
    // started nor replace track 6.
    EXPECT_EQ(cd.plays_started, 1);
    EXPECT_EQ(cd.playing_track(), 6);
    EXPECT_EQ(cd.commands.size(), 1u + 1 + 5 + 1);  // open, good play, bad plays
}

TEST_F(HeadlessDisc, RecordsCommandsInTheirOwnTerms) {
    cd.set_time_format_tmsf(id);
    cd.track_length(id, 6);
    cd.play(id, make_tmsf(6, 0), make_tmsf(6, make_msf(0, 2, 30)));
    CdMode m;
    cd.mode(id, m);
    int t;
    cd.current_track(id, t);
    cd.stop(id);
    cd.close(id);
    // Positions read track:minute:second:frame.
    EXPECT_EQ(cd.command_texts(),
              (Strings{"open D:", "set tmsf", "status length 6", "play 6:0:0:0 -> 6:0:2:30",
                       "status mode", "status track", "stop", "close"}));
    // The open is recorded with device 0 because the id exists only once it has returned.
    EXPECT_EQ(cd.commands[0].device, 0u);
    EXPECT_EQ(cd.commands[1].device, id);
    EXPECT_EQ(cd.commands[1].at_ms, 5000u);
}

TEST_F(HeadlessDisc, StopAndCloseEndThePlayAndAClosedDeviceAnswersNothing) {
    cd.play(id, make_tmsf(6, 0), make_tmsf(6, cd.track_lengths[6]));
    cd.stop(id);
    EXPECT_EQ(mode(), CdMode::stopped);
    // A stop by command notifies too, so a notification alone does not prove that the track
    // reached its end.
    EXPECT_TRUE(cd.take_notification());
    cd.close(id);
    CdMode m = CdMode::other;
    EXPECT_FALSE(cd.mode(id, m));
    // A failed query leaves the caller's variable as it was.
    EXPECT_EQ(m, CdMode::other);
    EXPECT_EQ(cd.track_length(id, 6), 0u);
    cd.play(id, make_tmsf(6, 0), make_tmsf(6, cd.track_lengths[6]));
    EXPECT_FALSE(cd.playing());
}

TEST_F(HeadlessDisc, PlaysAcrossTheWrapOfTheCounter) {
    // This is 256 ms before the wrap. After 1000 ms the clock reads 744, and the play ends at
    // 2144, a smaller number than its start.
    clock = 0xFFFFFF00u;
    cd.play(id, make_tmsf(6, 0), make_tmsf(6, cd.track_lengths[6]));
    clock += 1000;  // past the wrap
    EXPECT_TRUE(cd.playing());
    clock += 1400;
    EXPECT_FALSE(cd.playing());
}

TEST(HeadlessDiscSetup, WithoutAudioOutputNothingOpensAndSoundsAreDropped) {
    std::uint32_t clock = 0;
    HeadlessCd cd{[&] { return clock; }};
    const std::uint8_t sound[] = {1, 2, 3};
    cd.play_wave(sound);
    ASSERT_EQ(cd.waves.size(), 1u);
    EXPECT_EQ(cd.waves[0].bytes, (std::vector<std::uint8_t>{1, 2, 3}));

    cd.audio_output = false;
    EXPECT_EQ(cd.find_drive(), "D:");
    EXPECT_EQ(cd.open("D:"), 0u);
    cd.play_wave(sound);
    EXPECT_EQ(cd.waves.size(), 1u);

    // Audio output is switched back on so that the missing drive is the only reason left for the
    // open to fail.
    cd.has_drive = false;
    cd.audio_output = true;
    EXPECT_EQ(cd.find_drive(), "");
    EXPECT_EQ(cd.open("D:"), 0u);
}

}  // namespace
}  // namespace mirune
