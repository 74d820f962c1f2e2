// The signals of a session's end on the headless backend: the program ends as when its window
// is destroyed, the settings written on the way out, without the quit question.

#include "platform/end_signals.h"

#include <gtest/gtest.h>

#include <csignal>

#include "engine/game_modes.h"
#include "formats/save_records.h"
#include "resources/menu_resource.h"
#include "support/engine_harness.h"

namespace mirune {
namespace {

using test::EngineHarness;

constexpr int end_signals[] = {SIGTERM, SIGHUP, SIGINT};

// Catches the end signals, each one's course the default before, whatever the test runner
// left them at (nohup ignores SIGHUP).
void catch_from_defaults() {
    for (int signal : end_signals) std::signal(signal, SIG_DFL);
    catch_end_signals();
}

std::unique_ptr<EngineHarness> started() {
    auto h = std::make_unique<EngineHarness>();
    // A story that stands still on a zero byte.
    h->write_game(std::string_view("*101-10\n\0", 9));
    EXPECT_TRUE(h->start());
    return h;
}

TEST(EndSignals, EachEndsTheProgramAsTheWindowsDestructionWithoutAQuestion) {
    for (int signal : end_signals) {
        SCOPED_TRACE(signal);
        auto h = started();
        Engine& e = h->e();
        h->platform.push_command(menu_command::high_speed);
        h->platform.push_command(menu_command::speedy_fade);
        h->drain();
        ASSERT_EQ(e.text_speed, 1);
        ASSERT_EQ(e.fade_speed, 1);

        catch_from_defaults();
        ASSERT_EQ(std::raise(signal), 0);
        h->run_for(1000);
        EXPECT_TRUE(e.quit);
        EXPECT_EQ(e.game_mode, mode::shutting_down);
        EXPECT_TRUE(h->platform.boxes.empty());
        const std::vector<std::string> commands = h->platform.cd.command_texts();
        ASSERT_GE(commands.size(), 2u);
        EXPECT_EQ(commands[commands.size() - 2], "stop");
        EXPECT_EQ(commands.back(), "close");
        const SystemRecord stored = decode_save_file(h->dir.read("mirune.sav")).system;
        EXPECT_EQ(stored.text_speed, 1);
        EXPECT_EQ(stored.fade_speed, 1);
    }
}

TEST(EndSignals, ABackendTakesNoticeOnlyOfTheSignalsThatArriveWhileItRuns) {
    catch_from_defaults();
    ASSERT_EQ(std::raise(SIGTERM), 0);
    auto h = started();
    h->run_for(1000);
    EXPECT_FALSE(h->e().quit);
}

TEST(EndSignals, AnIgnoredSignalStaysIgnored) {
    catch_from_defaults();
    std::signal(SIGHUP, SIG_IGN);
    catch_end_signals();
    const int caught = end_signals_caught();
    ASSERT_EQ(std::raise(SIGHUP), 0);
    EXPECT_EQ(end_signals_caught(), caught);
    std::signal(SIGHUP, SIG_DFL);
}

TEST(EndSignalsDeathTest, ASecondSignalOfTheSameKindEndsTheProgramAtOnce) {
    EXPECT_EXIT(
        {
            catch_from_defaults();
            std::raise(SIGTERM);
            std::raise(SIGTERM);
        },
        testing::KilledBySignal(SIGTERM), "");
}

}  // namespace
}  // namespace mirune
