#pragma once
// A game at the click wait of its first message, with everything the screens need to show their
// places: text at once, slot 2 used, two recollection scenes reached, three gallery pictures
// seen (or every story picture), and labels for the subjects, the scenes, a staff roll and the
// opening. Clicked as a hand clicks and at the hot spots of the screen that is up.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/game_modes.h"
#include "engine/mode_changes.h"
#include "engine/settings.h"
#include "modes/hot_spots.h"
#include "modes/title.h"
#include "savedata/save_fixture.h"
#include "scenario/script_files.h"
#include "support/engine_harness.h"

namespace mirune::test {

// Two messages, then a question of three choices; the subjects' and two scenes' first labels;
// a staff roll and the opening to jump to.
constexpr const char* script =
    "*101-10\n"
    "\"first\n"
    "\"second\n"
    "QS3,1,1,1\n"
    "QPone,two,three\n"
    "QA1-1\n\"took one\nQE\n"
    "QA2-1\n\"took two\nQE\n"
    "QA3-1\n\"took three\nQE\n"
    "*101-11\n"
    "\"title\n"
    "*111-10\n\"sports\n"
    "*211-10\n\"art\n"
    "*310-10\n\"biology\n"
    "*999-00\n\"scene zero\n"
    "*999-02\n\"scene two\n"
    "*500-00\nSR1,8\n"
    "*600-00\nT\n";

constexpr int saved_slot = 2;
constexpr int seen_pictures[] = {0, 3, 7};

// The game at the click wait of its first message: text at once, slot 2 used, scenes 0 and 2
// reached, three gallery pictures seen.
struct Game {
    EngineHarness h;
    Engine& e = h.e();

    explicit Game(bool all_pictures_seen = false) {
        h.write_game(script);
        SaveFile file;
        file.system.text_speed = text_speed::high;
        file.system.cg_seen[140] = file.system.cg_seen[142] = 1;
        for (int n : seen_pictures) file.system.cg_seen[std::size_t(n)] = 1;
        if (all_pictures_seen)
            for (int n = 0; n < 120; ++n) file.system.cg_seen[std::size_t(n)] = 1;
        file.slots[saved_slot] = used_slot(0);
        test::write_save(h, file);
        EXPECT_TRUE(h.start());
        h.run_for(500);
    }

    // A click as a hand gives it, the button held a little.
    void click(Point p) {
        h.platform.push_move(p.x, p.y);
        h.platform.push(Message{.type = MessageType::left_down, .x = p.x, .y = p.y});
        h.drain();
        h.run_for(100);
        h.platform.push(Message{.type = MessageType::left_up, .x = p.x, .y = p.y});
        h.drain();
    }
    void click_spot(HotSpotKind kind, int index = 0) {
        for (const HotSpot& s : hot_spots(e))
            if (s.kind == kind && s.index == index) {
                click(s.centre());
                return;
            }
        ADD_FAILURE() << "no hot spot " << hot_spot_name(kind) << " " << index;
    }
    void go_to(std::string_view label) {
        jump_to_label(e, label);
        enter_mode(e, mode::story);
        e.wait_kind = wait::none;
    }
    void title() {
        go_to_title(e);
        h.run_for(1500);
    }
    const std::string& last_line() const { return h.platform.transcript_lines.back(); }
    bool shown(std::string_view line) const {
        for (const std::string& l : h.platform.transcript_lines)
            if (l == line) return true;
        return false;
    }
};

}  // namespace mirune::test
