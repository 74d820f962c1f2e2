// The music player inside the whole engine: start-up opens the disc, the main loop's poll
// carries out requests and repeats, and the window's destruction stops and closes the device.

#include <gtest/gtest.h>

#include <memory>

#include "engine/music_requests.h"
#include "engine/music_states.h"
#include "music/cd_audio.h"
#include "music_test_helpers.h"
#include "platform/cd_time.h"
#include "support/engine_harness.h"

namespace mirune {
namespace {

using test::EngineHarness;
using Strings = std::vector<std::string>;

// The disc is set up before the caller runs start(), because start-up opens the device and takes
// the track lengths from it. Changing the audio output later would not test a failed open.
std::unique_ptr<EngineHarness> harness(bool audio_output = true) {
    auto h = std::make_unique<EngineHarness>(HeadlessPlatform::Options{.start_ms = 1000});
    h->platform.cd.set_track_seconds(3, 4.0);
    h->platform.cd.audio_output = audio_output;
    h->write_game("*101-10\n");
    return h;
}

TEST(MusicInTheLoop, RepeatingTrackPlaysOnThroughTheMainLoopUntilTheWindowCloses) {
    auto h = harness();
    ASSERT_TRUE(h->start());
    Engine& e = h->e();
    EXPECT_EQ(e.track_lengths[3], make_msf(0, 4, 0));
    EXPECT_TRUE(h->platform.boxes.empty());

    e.music_track = 3;
    e.music_request = music_request::play_repeating;
    h->run_for(9'000);  // two ends of the 4 s track
    const auto plays = test::play_times(h->platform);
    // Fatal, since the lines below index all three entries. Plays begin near 0, 4 and 8 s; a
    // fourth would need 12 s.
    ASSERT_EQ(plays.size(), 3u);
    // The gap may exceed the track's 4000 ms because a repeat waits for a poll to notice the end.
    EXPECT_LE(plays[1] - plays[0], 4'000u + 201);
    EXPECT_LE(plays[2] - plays[1], 4'000u + 201);
    EXPECT_EQ(e.music_state, music_state::playing);

    // Marking the record here leaves the commands of start-up and playing out of the comparison.
    const std::size_t mark = h->platform.cd.commands.size();
    h->platform.push(Message{.type = MessageType::destroy});
    h->drain();
    EXPECT_TRUE(e.quit);
    EXPECT_EQ(test::actions_since(h->platform, mark), (Strings{"stop", "close"}));
    EXPECT_FALSE(h->platform.cd.playing());
    EXPECT_EQ(h->platform.cd.commands.back().device, HeadlessCd::device_id);
}

TEST(MusicInTheLoop, DeviceThatDoesNotOpenAtStartUpLeavesTheGameSilent) {
    auto h = harness(false);
    ASSERT_TRUE(h->start());
    Engine& e = h->e();
    ASSERT_EQ(h->platform.boxes.size(), 1u);
    EXPECT_EQ(h->platform.boxes[0].caption, "D:");
    EXPECT_EQ(h->platform.boxes[0].text, cd_open_failed_text);
    EXPECT_EQ(e.music_state, music_state::unavailable);

    const std::size_t mark = h->platform.cd.commands.size();
    e.music_track = 3;
    e.music_request = music_request::play_repeating;
    h->run_for(2'000);
    h->platform.play_wave(std::vector<std::uint8_t>{1, 2});
    EXPECT_TRUE(h->platform.cd.waves.empty());
    // The request is used up even though nothing can play, so it does not stay pending.
    EXPECT_EQ(e.music_request, music_request::none);
    // Status queries may go on, but nothing else may reach the device. The loop also passes when
    // no command came, so the count of plays is checked separately.
    for (const auto& text : test::commands_since(h->platform, mark)) EXPECT_EQ(text, "status mode");
    EXPECT_EQ(h->platform.cd.plays_started, 0);
}

}  // namespace
}  // namespace mirune
