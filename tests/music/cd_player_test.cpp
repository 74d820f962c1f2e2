// The CD-audio player driven against the headless device: start-up, the request table, the
// poll's restarts, the reader's Music On and Off, unavailable music and damaged track numbers.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "engine/music_requests.h"
#include "engine/music_states.h"
#include "music/cd_audio.h"
#include "music_test_helpers.h"
#include "platform/cd_time.h"

namespace mirune::test {
namespace {

using Strings = std::vector<std::string>;

// Drives the player without a main loop. A test sets a request in the engine's variables, lets
// poll_music take it, directly or through run_music_for over virtual time, and compares what
// reached the headless device after mark. start() has to come first, since it opens the device and
// reads the track lengths that the plays need.
class CdPlayer : public ::testing::Test {
  protected:
    CdPlayer() {
        p.cd.set_track_seconds(3, 10.0);             // 0:10:00
        // The last part counts frames, 75 to the second, so track 4 lasts 20 seconds and about 66
        // ms.
        p.cd.track_lengths[4] = make_msf(0, 20, 5);  // 0:20:05
    }

    // Start-up's part: drive, device, track lengths.
    void start() {
        find_cd_drive(e);
        // Taken after start-up, so that actions() leaves out the opening and the length queries.
        mark = p.cd.commands.size();
    }

    // The reader's menu commands, as the window procedure sets the variables.
    void music_off() {
        // The unavailable state must not turn into off, because music_on would then turn it into
        // on. No command is sent here: the stop waits for the next poll.
        if (e.music_state != music_state::off && e.music_state != music_state::unavailable) {
            e.music_state = music_state::off;
            e.music_request = music_request::stop;
        }
    }
    void music_on() {
        if (e.music_state == music_state::off) {
            e.music_state = music_state::on;
            // The restart names no track and so plays whatever music_track holds by then.
            e.music_request = music_request::restart;
        }
    }

    // Request and track are two plain variables, so a second call before the next poll replaces
    // the first.
    void request(int kind, int track) {
        e.music_request = kind;
        e.music_track = track;
    }

    // The poll's mode queries are left out, which lets a test list just the plays and stops
    // however long it ran. commands_since keeps them.
    std::vector<std::string> actions() const { return actions_since(p, mark); }

    std::vector<std::uint32_t> play_times() const { return test::play_times(p); }

    // The engine is built on the platform, so p is declared before it and outlives it.
    HeadlessPlatform p{HeadlessPlatform::Options{.start_ms = 1000}};
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(p);
    Engine& e = *engine;
    std::size_t mark = 0;
};

TEST_F(CdPlayer, StartUpOpensTheDriveAndReadsEveryTrackLength) {
    // A request from before start-up must be dropped, which the zero track and the empty request
    // below show.
    e.music_track = 7;
    e.music_request = music_request::play_repeating;
    find_cd_drive(e);

    EXPECT_EQ(e.cd_drive, 3);  // D:
    EXPECT_EQ(e.cd_device_id, HeadlessCd::device_id);
    EXPECT_EQ(e.music_track, 0);
    EXPECT_EQ(e.music_request, music_request::none);
    EXPECT_EQ(e.music_state, music_state::on);
    EXPECT_TRUE(music_available(e));
    EXPECT_TRUE(p.boxes.empty());
    // Start-up asks for tracks 2 to 19 only, so entries 0 and 1 keep zero.
    EXPECT_EQ(e.track_lengths[0], 0u);
    EXPECT_EQ(e.track_lengths[1], 0u);
    EXPECT_EQ(e.track_lengths[3], make_msf(0, 10, 0));
    EXPECT_EQ(e.track_lengths[4], make_msf(0, 20, 5));
    EXPECT_EQ(e.track_lengths[19], make_msf(1, 0, 0));

    std::vector<std::string> expected = {"open D:", "set tmsf"};
    for (int t = 2; t <= 19; ++t) expected.push_back("status length " + std::to_string(t));
    expected.push_back("set tmsf");
    EXPECT_EQ(p.cd.command_texts(), expected);
}

TEST_F(CdPlayer, NoDriveMeansNoMusicAndNoMessage) {
    p.cd.has_drive = false;
    start();
    // 99 stands for no drive. Without one, not even an open is tried.
    EXPECT_EQ(e.cd_drive, 99);
    EXPECT_EQ(e.music_state, music_state::unavailable);
    EXPECT_FALSE(music_available(e));
    EXPECT_TRUE(p.boxes.empty());
    EXPECT_TRUE(p.cd.commands.empty());
}

TEST_F(CdPlayer, DeviceThatDoesNotOpenIsReportedWithTheDriveAsCaption) {
    p.cd.audio_output = false;
    start();
    EXPECT_EQ(e.cd_drive, 3);
    EXPECT_EQ(e.cd_device_id, 0u);
    EXPECT_EQ(e.music_state, music_state::unavailable);
    EXPECT_FALSE(music_available(e));
    ASSERT_EQ(p.boxes.size(), 1u);
    EXPECT_EQ(p.boxes[0].caption, "D:");
    EXPECT_EQ(p.boxes[0].text, cd_open_failed_text);
    EXPECT_EQ(p.boxes[0].buttons, Buttons::ok);
    EXPECT_EQ(p.boxes[0].icon, Icon::none);
    // After the failed open nothing more is sent, neither the time format nor the length queries.
    EXPECT_EQ(p.cd.command_texts(), (Strings{"open D:"}));
}

// A desktop's "drive" is the folder of its track files: the box names it as the reader knows it.
TEST_F(CdPlayer, TheBoxOfADeviceThatDoesNotOpenNamesTheDriveAsTheReaderKnowsIt) {
    p.cd.audio_output = false;
    // Only the caption follows this name; the open command still goes to the drive letter.
    p.cd.known_as = "music";
    start();
    EXPECT_EQ(e.cd_drive, 3);
    EXPECT_EQ(e.music_state, music_state::unavailable);
    ASSERT_EQ(p.boxes.size(), 1u);
    EXPECT_EQ(p.boxes[0].caption, "music");
    EXPECT_EQ(p.boxes[0].text, cd_open_failed_text);
    EXPECT_EQ(p.cd.command_texts(), (Strings{"open D:"}));
}

// One request against a device that plays track 3 (or nothing), then one poll.
struct RequestCase {
    const char* name;
    int playing;  // track playing before the request, 0 for none
    int loop_before;
    int request;
    int track;
    std::vector<std::string> actions;  // what reaches the device
    int loop_after;
    int playing_after;  // track playing after the poll
    int plays_started;  // play commands that started a track, all told
};

// GoogleTest finds this by its name and prints the row's name in a failure instead of its raw
// bytes.
void PrintTo(const RequestCase& c, std::ostream* os) {
    *os << c.name;
}

class RequestTable : public CdPlayer, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(RequestTable, CarriesOutTheRequestAtTheNextPoll) {
    const RequestCase& c = GetParam();
    start();
    // The first poll starts the track, but the state turns to playing only when a later poll has
    // asked the device, hence the second poll 2 seconds on.
    if (c.playing != 0) {
        request(music_request::play_once, c.playing);
        poll_music(e);
        p.advance(2000);
        poll_music(e);  // notes the device playing
        ASSERT_EQ(e.music_state, music_state::playing);
    }
    // Set after the preparation, since the play_once used there clears the repeat.
    e.music_loop = c.loop_before;
    // Moved past the preparation, so that its play does not count among the row's actions.
    // plays_started still includes it, which is why a row with track 3 playing and no action
    // expects 1.
    mark = p.cd.commands.size();
    request(c.request, c.track);
    poll_music(e);

    EXPECT_EQ(actions(), c.actions);
    EXPECT_EQ(e.music_request, music_request::none);
    EXPECT_EQ(e.music_loop, c.loop_after);
    EXPECT_EQ(p.cd.playing_track(), c.playing_after);
    EXPECT_EQ(p.cd.plays_started, c.plays_started);
}

// From the start of the track to its own length, each written as track, minute, second and frame.
const std::string play3 = "play 3:0:0:0 -> 3:0:10:0";
const std::string play4 = "play 4:0:0:0 -> 4:0:20:5";

// play_once clears the repeat and play_repeating sets it, even with track 0, and neither disturbs
// the requested track if it already plays. restart plays the track again and keeps the repeat as
// it was, stop ends both, and an unknown value is used up without any effect.
INSTANTIATE_TEST_SUITE_P(
    Requests, RequestTable,
    ::testing::Values(
        RequestCase{"OnceStartsATrack", 0, 0, music_request::play_once, 3, {play3}, 0, 3, 1},
        RequestCase{
            "RepeatingStartsATrack", 0, 0, music_request::play_repeating, 4, {play4}, 1, 4, 1},
        RequestCase{"RepeatingTheTrackThatPlaysOnlyMakesItRepeat",
                    3,
                    0,
                    music_request::play_repeating,
                    3,
                    {},
                    1,
                    3,
                    1},
        RequestCase{
            "OnceForTheTrackThatPlaysLeavesIt", 3, 1, music_request::play_once, 3, {}, 0, 3, 1},
        RequestCase{"RepeatingAnotherTrackReplacesIt",
                    3,
                    0,
                    music_request::play_repeating,
                    4,
                    {play4},
                    1,
                    4,
                    2},
        RequestCase{"OnceWithTrackZeroWhileSilentStartsNothing",
                    0,
                    0,
                    music_request::play_once,
                    0,
                    {},
                    0,
                    0,
                    0},
        RequestCase{"RepeatingWithTrackZeroWhileSilentStartsNothing",
                    0,
                    0,
                    music_request::play_repeating,
                    0,
                    {},
                    1,
                    0,
                    0},
        RequestCase{"RestartPlaysTheTrackThatPlaysAgain",
                    3,
                    1,
                    music_request::restart,
                    3,
                    {play3},
                    1,
                    3,
                    2},
        RequestCase{
            "RestartStartsATrackWhileSilent", 0, 0, music_request::restart, 4, {play4}, 0, 4, 1},
        RequestCase{"StopStopsAndEndsTheRepeat", 3, 1, music_request::stop, 0, {"stop"}, 0, 0, 1},
        RequestCase{"StopWhileSilentStillReachesTheDevice",
                    0,
                    1,
                    music_request::stop,
                    0,
                    {"stop"},
                    0,
                    0,
                    0},
        RequestCase{"UnknownValueTwoIsDiscarded", 3, 1, 2, 4, {}, 1, 3, 1},
        RequestCase{"UnknownValueSevenIsDiscarded", 0, 0, 7, 4, {}, 0, 0, 0},
        RequestCase{"NegativeValueIsDiscarded", 3, 0, -5, 4, {}, 0, 3, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CdPlayer, RepeatingTrackRestartsAtTheFirstPollAfterItsEnd) {
    start();
    request(music_request::play_repeating, 3);
    // With a poll every 200 ms, 300 ms hold one poll that starts the track and one that notes it
    // playing.
    run_music_for(e, p, 300);
    ASSERT_EQ(p.cd.plays_started, 1);
    EXPECT_EQ(e.music_state, music_state::playing);

    run_music_for(e, p, 10'400);
    const auto plays = play_times();
    ASSERT_EQ(plays.size(), 2u);
    // The track ends 10 s after it started; the poll runs every 200 ms (a pass is 10 ms).
    EXPECT_GT(plays[1], plays[0] + 10'000);
    // The bound is one poll interval plus one pass: a track that ends just after a poll waits for
    // the next.
    EXPECT_LE(plays[1], plays[0] + 10'000 + 210);
    EXPECT_EQ(p.cd.playing_track(), 3);
    EXPECT_EQ(e.music_loop, 1);
}

TEST_F(CdPlayer, TrackPlayedOnceEndsAndTheStateFollows) {
    start();
    request(music_request::play_once, 3);
    run_music_for(e, p, 5'000);
    EXPECT_EQ(e.music_state, music_state::playing);
    run_music_for(e, p, 10'000);
    // With the repeat off, the poll that finds the device silent only moves the state from playing
    // back to on.
    EXPECT_EQ(e.music_state, music_state::on);
    EXPECT_EQ(p.cd.plays_started, 1);
    EXPECT_EQ(p.cd.playing_track(), 0);
}

TEST_F(CdPlayer, MusicOffDuringARepeatingTrackThenOnRestartsItOnceWithoutRepeat) {
    start();
    request(music_request::play_repeating, 3);
    run_music_for(e, p, 3'000);
    // Sets variables only. The stop reaches the device with the next poll, which also ends the
    // repeat.
    music_off();
    run_music_for(e, p, 300);
    EXPECT_EQ(e.music_state, music_state::off);
    EXPECT_EQ(e.music_loop, 0);
    EXPECT_EQ(p.cd.playing_track(), 0);
    EXPECT_EQ(actions(), (Strings{play3, "stop"}));

    run_music_for(e, p, 20'000);  // stays off
    EXPECT_EQ(p.cd.plays_started, 1);

    // The stop left music_track at 3 but cleared the repeat, so the restart plays track 3 through
    // once.
    music_on();
    run_music_for(e, p, 300);
    EXPECT_EQ(e.music_state, music_state::playing);
    EXPECT_EQ(p.cd.playing_track(), 3);
    run_music_for(e, p, 30'000);  // ends and does not come back
    EXPECT_EQ(e.music_state, music_state::on);
    EXPECT_EQ(actions(), (Strings{play3, "stop", play3}));
}

TEST_F(CdPlayer, RepeatingRequestWhileOffStartsRepeatingWhenMusicComesOn) {
    start();
    music_off();
    run_music_for(e, p, 300);
    // While music is off the poll takes the request and notes its track and repeat, but sends no
    // play.
    request(music_request::play_repeating, 4);  // the script asks for a repeating track
    run_music_for(e, p, 1'000);
    EXPECT_EQ(e.music_state, music_state::off);
    EXPECT_EQ(e.music_track, 4);
    EXPECT_EQ(e.music_loop, 1);
    EXPECT_EQ(actions(), (Strings{"stop"}));

    music_on();
    run_music_for(e, p, 300);
    EXPECT_EQ(p.cd.playing_track(), 4);
    // Together with the 300 ms before, this is 20.6 seconds, past the 20.066 of track 4, so the
    // repeat falls within it.
    run_music_for(e, p, 20'300);  // past its end: it comes back
    EXPECT_EQ(p.cd.playing_track(), 4);
    // The poll that takes Music On first restarts the repeating track, which is not playing,
    // then carries out the request: two plays at once, then the repeat after the end.
    EXPECT_EQ(actions(), (Strings{"stop", play4, play4, play4}));
    const auto plays = play_times();
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0], plays[1]);
    EXPECT_GT(plays[2], plays[1] + 20'066);
}

TEST_F(CdPlayer, UnavailableMusicSendsOnlyTheModeQueryTheStopAndTheClose) {
    p.cd.audio_output = false;
    start();
    const int requests[] = {music_request::play_once, music_request::play_repeating,
                            music_request::restart,   music_request::stop,
                            music_request::play_once, music_request::play_repeating};
    for (int r : requests) {
        request(r, 4);
        // Set by hand, so that the restart of a repeating track is tried along with each request.
        e.music_loop = 1;
        // Neither call changes anything here, since the state is neither on nor off, and the
        // request set above stays for the poll.
        music_on();
        music_off();
        run_music_for(e, p, 500);
        EXPECT_EQ(e.music_request, music_request::none);
        EXPECT_EQ(e.music_state, music_state::unavailable);
    }
    // Settings read from the save file cannot make it available either.
    for (int stored :
         {music_state::on, music_state::playing, music_state::off, music_state::unavailable}) {
        restore_music_state(e, stored);
        EXPECT_EQ(e.music_state, music_state::unavailable);
        music_on();
        EXPECT_EQ(e.music_state, music_state::unavailable);
        run_music_for(e, p, 500);
    }
    // The stop and the close are sent even though no device was opened.
    close_cd_audio(e);

    const auto sent = commands_since(p, mark);
    // At least one mode query before the stop and the close, so that the loop below has something
    // to check.
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(sent[sent.size() - 2], "stop");
    EXPECT_EQ(sent[sent.size() - 1], "close");
    // Written as i + 2 because the size is unsigned and subtracting from it could wrap.
    for (std::size_t i = 0; i + 2 < sent.size(); ++i) EXPECT_EQ(sent[i], "status mode") << i;
    EXPECT_EQ(p.cd.plays_started, 0);
}

TEST_F(CdPlayer, NoDriveSendsNoPlayEvenWithAStoredState) {
    p.cd.has_drive = false;
    start();
    // A stored state of on must not bring music back where start-up found no drive.
    restore_music_state(e, music_state::on);
    EXPECT_EQ(e.music_state, music_state::unavailable);
    request(music_request::play_repeating, 3);
    e.music_loop = 1;
    run_music_for(e, p, 1'000);
    EXPECT_EQ(p.cd.plays_started, 0);
    EXPECT_TRUE(actions().empty());
}

TEST_F(CdPlayer, TrackNumbersOutsideTheDiscPlayNothing) {
    start();
    // Playable numbers run from 2 to 19, so 1 and 20 are the nearest misses. 0x103 has 3 as its
    // low byte and would play track 3 if it were cut to a byte. The last value is the smallest
    // int, written as a difference because 2147483648 does not fit an int.
    for (int track : {-1, 0, 1, 20, 21, 255, 0x103, 1'000'000, -2'147'483'647 - 1}) {
        for (int r :
             {music_request::play_once, music_request::play_repeating, music_request::restart}) {
            request(r, track);
            poll_music(e);
        }
        e.music_loop = 1;  // the restart of a repeating track uses the same number
        poll_music(e);
        e.music_loop = 0;
    }
    EXPECT_TRUE(actions().empty());
    EXPECT_EQ(p.cd.plays_started, 0);
}

TEST_F(CdPlayer, TrackTheDiscLacksFailsQuietly) {
    // A length of zero stands for a track the disc does not have.
    p.cd.track_lengths[5] = 0;
    start();
    request(music_request::play_repeating, 5);
    run_music_for(e, p, 1'000);
    EXPECT_EQ(e.track_lengths[5], 0u);
    // Neither the request nor the later polls with the repeat on get a track started, and the
    // state stays at on.
    EXPECT_EQ(p.cd.plays_started, 0);
    EXPECT_EQ(e.music_state, music_state::on);
    EXPECT_TRUE(p.boxes.empty());
}

TEST_F(CdPlayer, FailedModeQueryKeepsTheLastAnswer) {
    start();
    request(music_request::play_repeating, 3);
    run_music_for(e, p, 500);
    ASSERT_EQ(e.music_state, music_state::playing);
    p.cd.queries_fail = true;
    // A failed query leaves the state at playing, and the repeat starts a track again only once
    // the device is known to be silent. So the end at 10 seconds goes unnoticed.
    run_music_for(e, p, 12'000);  // the track ends, but the poll cannot see it
    EXPECT_EQ(e.music_state, music_state::playing);
    EXPECT_EQ(p.cd.plays_started, 1);
    p.cd.queries_fail = false;
    // The first query that succeeds finds the device silent, and the repeat set long before starts
    // the track again.
    run_music_for(e, p, 300);
    EXPECT_EQ(p.cd.plays_started, 2);  // seen at last, and repeated
}

TEST_F(CdPlayer, WindowDestructionStopsAndClosesTheDevice) {
    start();
    request(music_request::play_repeating, 3);
    run_music_for(e, p, 500);
    close_cd_audio(e);
    EXPECT_EQ(actions(), (Strings{play3, "stop", "close"}));
    // The last command is the close, and it has to name the device that start-up opened.
    EXPECT_EQ(p.cd.commands.back().device, HeadlessCd::device_id);
    EXPECT_FALSE(p.cd.playing());
}

TEST_F(CdPlayer, StoredStateIsTheReadersChoiceOnlyWhereMusicIsAvailable) {
    start();
    struct Case {
        int stored;
        int state;
    };
    // With a working device the stored value is taken over as it is, except unavailable, which
    // becomes on: it described another machine's drive, not the reader's choice.
    for (const Case c :
         {Case{music_state::on, music_state::on}, Case{music_state::playing, music_state::playing},
          Case{music_state::off, music_state::off},
          Case{music_state::unavailable, music_state::on}}) {
        restore_music_state(e, c.stored);
        EXPECT_EQ(e.music_state, c.state) << c.stored;
    }
    // A slot saved on a machine without music: it loads with music on and its track plays.
    restore_music_state(e, music_state::unavailable);
    // Had the state stayed unavailable, this restart would have been used up without a play.
    request(music_request::restart, 4);
    run_music_for(e, p, 300);
    EXPECT_EQ(p.cd.playing_track(), 4);
    EXPECT_EQ(e.music_state, music_state::playing);
}

}  // namespace
}  // namespace mirune::test
