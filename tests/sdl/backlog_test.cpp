// The backlog: the messages read in this run, newest last, with the speakers and the choices
// taken, opened by the wheel or Page Up over a game that waits meanwhile, and closed by the
// wheel past the end, Esc or the right button.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/game_modes.h"
#include "platform/sdl/backlog.h"
#include "sdl/engine_on_sdl.h"

namespace mirune::test {
namespace {

TEST(Backlog, KeepsMessagesWithTheirSpeakersAndTheChoicesTakenFromTheTranscript) {
    Backlog backlog;
    for (const char* line : {"message [] first line | second line", "large [ミルネ] 大きな字",
                             "choices 1 右へ行く | 2 左へ行く", "choice 2 左へ行く",
                             "message [Kei] a | b | c | d", "message []"})
        backlog.add(line);
    const std::deque<BacklogEntry>& kept = backlog.entries();
    ASSERT_EQ(kept.size(), 5u);  // the choice list itself is not kept
    const auto is = [](const BacklogEntry& e, BacklogEntry::Kind kind, const std::string& speaker,
                       const std::vector<std::string>& lines) {
        return e.kind == kind && e.speaker == speaker && e.lines == lines;
    };
    EXPECT_TRUE(is(kept[0], BacklogEntry::Kind::message, "", {"first line", "second line"}));
    EXPECT_TRUE(is(kept[1], BacklogEntry::Kind::message, "ミルネ", {"大きな字"}));
    EXPECT_TRUE(is(kept[2], BacklogEntry::Kind::choice, "", {"左へ行く"}));
    EXPECT_TRUE(is(kept[3], BacklogEntry::Kind::message, "Kei", {"a", "b", "c", "d"}));
    EXPECT_TRUE(is(kept[4], BacklogEntry::Kind::message, "", {""}));
}

TEST(Backlog, HoldsTheLast500MessagesAndTheChoicesAmongThem) {
    Backlog backlog;
    for (int i = 1; i <= 520; ++i) {
        backlog.add("message [] line " + std::to_string(i));
        if (i % 100 == 0) backlog.add("choice 1 after " + std::to_string(i));
    }
    const std::deque<BacklogEntry>& kept = backlog.entries();
    int messages = 0;
    for (const BacklogEntry& e : kept) messages += e.kind == BacklogEntry::Kind::message;
    EXPECT_EQ(messages, 500);
    EXPECT_EQ(kept.front().lines.front(), "line 21");
    EXPECT_EQ(kept.back().lines.front(), "line 520");
    EXPECT_EQ(kept.size(), 505u);  // the choices after 100, 200, ..., 500
}

// Thirty messages, a choice list and what follows the choice.
std::string long_story() {
    std::string script = "*101-10\n";
    for (int i = 1; i <= 30; ++i) script += "\"line " + std::to_string(i) + "\n";
    return script + "QS2,1,1\nQPleft,right\nQA1-1\n\"went left\nQA2-1\n!Kei\"after the choice\n";
}

// Reads the long story: Ctrl held through the thirty messages, the second choice taken, and
// the message after it waiting for its click.
void read_long_story(EngineOnSdl& g) {
    ASSERT_TRUE(g.start(long_story()));
    ASSERT_TRUE(g.run_until([&] { return g.e().game_mode == mode::click_wait; }));
    const SdlWindowFacts facts = g.platform->facts();
    move_pointer(facts.x + 320,
                 facts.y + facts.bar_height + 100);  // the keyboard follows the pointer
    g.run_for(200);
    ASSERT_TRUE(xdotool("keydown ctrl"));
    ASSERT_TRUE(g.run_until([&] { return g.e().wait_kind == wait::choice; }, 8000));
    ASSERT_TRUE(xdotool("keyup ctrl"));
    g.run_for(200);
    click_at(facts.x + 150, facts.y + facts.bar_height + 392);  // the second choice
    ASSERT_TRUE(g.run_until([&] { return g.e().game_mode == mode::click_wait; }));
    ASSERT_EQ(g.message(), "after the choice");
    move_pointer(facts.x + 320, facts.y + facts.bar_height + 100);
    g.run_for(200);
}

bool shows_yellow(const Screenshot& shot) {
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (shot.at(x, y) == 0xFFFF00u) return true;
    return false;
}

TEST(SdlBacklog, TheWheelShowsTheLastMessagesNewestLastAndScrollsWhileTheGameWaits) {
    EngineOnSdl g;
    read_long_story(g);
    Engine& e = g.e();
    const std::size_t script_pos = e.script_pos;

    int step = 0;
    std::vector<std::string> at_bottom, scrolled;
    std::uint32_t opened_at = 0;
    int mode_step = 0;
    bool yellow = false;
    g.platform->on_backlog_frame = [&](const SdlWindowFacts& facts) {
        if (step == 0 && !facts.backlog_shown.empty() &&
            facts.backlog_shown.back() == "after the choice") {
            at_bottom = facts.backlog_shown;
            yellow = shows_yellow(capture(facts));  // the speaker's name in its colour
            opened_at = g.platform->now_ms();
            mode_step = e.mode_step;
            std::this_thread::sleep_for(std::chrono::milliseconds(
                900));  // the game would pump its waiting icon twice meanwhile
            step = 1;
            ASSERT_TRUE(xdotool("click --repeat 4 4"));  // the wheel up, four steps
        } else if (step == 1 && !facts.backlog_shown.empty() &&
                   facts.backlog_shown.front() != at_bottom.front()) {
            scrolled = facts.backlog_shown;
            step = 2;
            ASSERT_TRUE(xdotool("key End"));
        } else if (step == 2 && facts.backlog_shown == at_bottom) {
            // Nothing of the game ran while the backlog was open.
            EXPECT_GE(g.platform->now_ms() - opened_at, 900u);
            EXPECT_EQ(e.mode_step, mode_step);
            step = 3;
            ASSERT_TRUE(xdotool("click 5"));  // the wheel down past the end closes it
        }
    };
    ASSERT_TRUE(xdotool("click 4"));
    g.run_for(3000);
    g.platform->on_backlog_frame = nullptr;

    ASSERT_EQ(step, 3);
    EXPECT_FALSE(g.platform->facts().backlog_open);
    // Newest last: the choice taken, then the message after it; the first lines far above.
    ASSERT_GE(at_bottom.size(), 3u);
    EXPECT_EQ(at_bottom[at_bottom.size() - 2], "right");
    EXPECT_EQ(at_bottom[at_bottom.size() - 3], "line 30");
    EXPECT_EQ(std::find(at_bottom.begin(), at_bottom.end(), "line 1"), at_bottom.end());
    EXPECT_TRUE(yellow);
    // Scrolled up: earlier messages, in their order.
    ASSERT_FALSE(scrolled.empty());
    EXPECT_NE(scrolled.back(), "after the choice");
    const int first = std::stoi(scrolled.front().substr(5));
    for (std::size_t i = 0; i < scrolled.size() && scrolled[i].starts_with("line "); ++i)
        EXPECT_EQ(scrolled[i], "line " + std::to_string(first + int(i)));
    // The story did not move.
    EXPECT_EQ(e.game_mode, mode::click_wait);
    EXPECT_EQ(e.script_pos, script_pos);
    EXPECT_EQ(g.message(), "after the choice");
}

// The colour most of the rectangle's pixels have.
std::uint32_t commonest_colour(const Screenshot& shot, const Rect& r) {
    std::map<std::uint32_t, int> count;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) ++count[shot.at(x, y)];
    return std::max_element(count.begin(), count.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

TEST(SdlBacklog, ItsPanelHidesThePictureUnderIt) {
    // A picture white on the left half and black on the right, under a message: the backlog's
    // panel looks the same over both, so nothing of the picture, text included, shows through.
    EngineOnSdl g;
    write_bmp(g.dir, "halves", 640, 480,
              [](int x, int) -> std::uint32_t { return x < 320 ? 0xFFFFFF : 0x000000; });
    ASSERT_TRUE(g.start("*101-10\nCF2,halves\n\"a message over the picture\n"));
    ASSERT_TRUE(g.run_until([&] { return g.e().game_mode == mode::click_wait; }));
    const SdlWindowFacts facts = g.platform->facts();
    move_pointer(facts.x + 320, facts.y + facts.bar_height + 100);
    g.run_for(200);

    std::uint32_t over_white = 0, over_black = 0;
    bool seen = false;
    g.platform->on_backlog_frame = [&](const SdlWindowFacts& shown) {
        if (seen || shown.backlog_shown.empty()) return;
        seen = true;
        const Screenshot shot = capture(shown);
        // The rows above the message window, where the picture is just its two halves.
        const int top = shown.bar_height, rows = 320;
        over_white = commonest_colour(shot, {0, top, 320, rows});
        over_black = commonest_colour(shot, {320, top, 320, rows});
        ASSERT_TRUE(xdotool("key Escape"));
    };
    ASSERT_TRUE(xdotool("click 4"));
    g.run_for(1500);
    g.platform->on_backlog_frame = nullptr;
    ASSERT_TRUE(seen);
    EXPECT_EQ(over_white, over_black) << std::hex << over_white << " " << over_black;
}

TEST(SdlBacklog, PageUpOrTheWheelOpenItAndEscOrTheRightButtonCloseItWithoutReachingTheGame) {
    EngineOnSdl g;
    read_long_story(g);
    Engine& e = g.e();
    const std::size_t script_pos = e.script_pos;
    struct Way {
        const char* open;
        const char* close;
    };
    for (const Way& way :
         {Way{"key Prior", "key Escape"}, Way{"click 4", "click 3"}, Way{"key Prior", "click 3"}}) {
        SCOPED_TRACE(std::string(way.open) + ", " + way.close);
        bool opened = false, closed = false;
        g.platform->on_backlog_frame = [&](const SdlWindowFacts& facts) {
            if (closed || facts.backlog_shown.empty() ||
                facts.backlog_shown.back() != "after the choice")
                return;
            opened = true;
            closed = true;
            ASSERT_TRUE(xdotool(way.close));
        };
        ASSERT_TRUE(xdotool(way.open));
        g.run_for(1500);
        EXPECT_TRUE(opened);
        EXPECT_FALSE(g.platform->facts().backlog_open);
        // Neither the key nor the button reached the game: no quit question, the window shown.
        EXPECT_EQ(e.game_mode, mode::click_wait);
        EXPECT_EQ(e.window_hidden, 0);
        EXPECT_EQ(e.script_pos, script_pos);
        EXPECT_EQ(g.message(), "after the choice");
    }
    g.platform->on_backlog_frame = nullptr;
    // And the story goes on with a click as before.
    const SdlWindowFacts facts = g.platform->facts();
    click_at(facts.x + 320, facts.y + facts.bar_height + 100);
    EXPECT_TRUE(g.run_until([&] { return e.game_mode != mode::click_wait; }, 2000));
}

}  // namespace
}  // namespace mirune::test
