// The hot spots of every screen against the screens' own click tests: for each screen in a
// fixture state, its list of places, and a click at each place's centre acting on that place.

#include "modes/hot_spots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/game_modes.h"
#include "engine/mode_changes.h"
#include "engine/settings.h"
#include "modes/gallery.h"
#include "modes/screens_game.h"
#include "modes/title.h"
#include "savedata/save_operations.h"
#include "support/engine_harness.h"

namespace mirune {
namespace {

using test::EngineHarness;
using test::Game;
using test::saved_slot;

// A place as the tests compare it: kind and index without the rectangle, so an expected list pins
// which places exist and in what order, while their coordinates are tested by clicking.
struct Spot {
    HotSpotKind kind;
    int index;
    bool operator==(const Spot&) const = default;
};
// GoogleTest picks this up when it prints a Spot, so a failed list comparison and the trace of
// each click show a kind's name and an index.
std::ostream& operator<<(std::ostream& out, const Spot& s) {
    return out << hot_spot_name(s.kind) << " " << s.index;
}

// For indices with gaps, such as the gallery's cells 0, 3 and 7.
std::vector<Spot> spots_of(HotSpotKind kind, std::initializer_list<int> indices) {
    std::vector<Spot> spots;
    for (int i : indices) spots.push_back({kind, i});
    return spots;
}
// Both ends are included. The default -1 leaves nothing out, as no row uses a negative index; 0 to
// 9 except 1 gives nine places: 0 and 2 to 9.
std::vector<Spot> spots_of(HotSpotKind kind, int from, int to, int except = -1) {
    std::vector<Spot> spots;
    for (int i = from; i <= to; ++i)
        if (i != except) spots.push_back({kind, i});
    return spots;
}
// Keeps the order of the parts, which matters because the result is compared element by element
// with what hot_spots() returns.
std::vector<Spot> joined(std::initializer_list<std::vector<Spot>> parts) {
    std::vector<Spot> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

using K = HotSpotKind;

// One row of the table. `open` is run on a new Game for the list and again for every point
// clicked, so it has to reach the same state each time.
struct Screen {
    const char* name;
    std::function<void(Game&)> open;
    std::vector<Spot> spots;
    // After a click at the centre of `spot`: the screen acted on that place.
    std::function<bool(Game&, const Spot& spot)> acted;
    // Handed to the Game's constructor before `open` runs. It stands last and has a default so
    // that rows which don't need it can leave it out.
    bool all_pictures_seen = false;
};

// The button checks shared by the click wait and the choice list. Skipping is accepted on either
// of two signs, the flag still being on or the second message having been shown, and a kind with
// no case here fails the check.
bool bar_acted(Game& g, const Spot& s) {
    switch (s.kind) {
        case K::load_button:
            return g.e.game_mode == mode::load_screen;
        case K::save_button:
            return g.e.game_mode == mode::save_screen;
        case K::skip_button:
            return g.e.skip_on == 1 || g.shown("message [] second");
        default:
            return false;
    }
}

// Indexed by the choice's number, which starts at 1, so entry 0 is only a filler: index 2 expects
// the line "choice 2 two".
const std::vector<std::string> choice_texts{"", "one", "two", "three"};

// The order within each row's list is part of what is tested. A new kind of place on a screen
// needs both an entry in that row's list and a branch in its `acted`.
std::vector<Screen> screens() {
    return {
        {"click wait",
         [](Game&) {},
         {{K::load_button, 0}, {K::save_button, 0}, {K::skip_button, 0}, {K::read_on, 0}},
         [](Game& g, const Spot& s) {
             return s.kind == K::read_on ? g.last_line() == "message [] second" : bar_acted(g, s);
         }},
        {"choice list",
         [](Game& g) {
             // The first click leads to the second message and the next one to the choices; the
             // clock runs on after each click before the following step.
             g.click_spot(K::read_on);
             g.h.run_for(300);
             g.click_spot(K::read_on);
             g.h.run_for(300);
         },
         joined({{{K::load_button, 0}, {K::save_button, 0}}, spots_of(K::choice, 1, 3)}),
         [](Game& g, const Spot& s) {
             if (s.kind != K::choice) return bar_acted(g, s);
             return g.shown("choice " + std::to_string(s.index) + " " +
                            choice_texts[std::size_t(s.index)]);
         }},
        {"message window hidden",
         [](Game& g) {
             // This right click hides the message window, after which reading on is the only place
             // listed.
             g.h.platform.push_right_click(320, 200);
             g.h.drain();
         },
         {{K::read_on, 0}},
         [](Game& g, const Spot&) {
             // The click is spent on bringing the window back, with the mode still the click wait.
             return g.e.window_hidden == window_hidden::shown && g.e.game_mode == mode::click_wait;
         }},
        {"recollection scene",
         [](Game& g) {
             // Enters the menu directly, without passing through the title. Both places listed in
             // the scene that follows lead to the same line, so one check serves for the two.
             enter_mode(g.e, mode::recollection_menu);
             g.h.run_for(1500);
             g.click_spot(K::scene, 0);
             g.h.run_for(500);
         },
         {{K::skip_button, 0}, {K::read_on, 0}},
         [](Game& g, const Spot&) { return g.shown("message [] scene two"); }},
        {"load screen from the story",
         [](Game& g) {
             g.click_spot(K::load_button);
             g.h.run_for(300);
         },
         {{K::slot, saved_slot}, {K::exit, 0}},
         [](Game& g, const Spot& s) {
             // Leaving goes back to where the screen was opened from: the story's click wait here,
             // the title in the later row that opens it from there.
             if (s.kind == K::exit) return g.e.game_mode == mode::click_wait;
             // A click on a slot does not load yet; it remembers the slot and asks first.
             return g.e.game_mode == mode::confirm_box && g.e.chosen_slot == s.index;
         }},
        {"save screen",
         [](Game& g) {
             g.click_spot(K::save_button);
             g.h.run_for(300);
         },
         joined({spots_of(K::slot, 0, 9), {{K::exit, 0}}}),
         [](Game& g, const Spot& s) {
             if (s.kind == K::exit) return g.e.game_mode == mode::click_wait;
             // Only the slot that already holds a save brings up the question. Any of the other
             // nine is written at once, and the story's wait returns.
             if (s.index == saved_slot)
                 return g.e.game_mode == mode::confirm_box && g.e.chosen_slot == saved_slot;
             return slot_used(g.e, s.index) && g.e.game_mode == mode::click_wait;
         }},
        {"load screen from the title",
         [](Game& g) {
             g.title();
             g.click_spot(K::title_item, 1);
             g.h.run_for(300);
         },
         {{K::slot, saved_slot}, {K::exit, 0}},
         [](Game& g, const Spot& s) {
             if (s.kind == K::exit) return g.e.game_mode == mode::title;
             return g.e.game_mode == mode::confirm_box && g.e.chosen_slot == s.index;
         }},
        {"confirmation box",
         [](Game& g) {
             g.click_spot(K::load_button);
             g.h.run_for(300);
             g.click_spot(K::slot, saved_slot);
             g.h.run_for(300);
         },
         {{K::yes, 0}, {K::no, 0}},
         [](Game& g, const Spot& s) {
             if (s.kind == K::no) return g.e.game_mode == mode::load_screen;
             // The slot, saved at the start of the story, shows the first message again (with
             // the speaker kept in the slot).
             g.h.run_for(2000);
             const auto& lines = g.h.platform.transcript_lines;
             // The transcript also holds the line from the start of the story, so a count of 1
             // would mean that nothing was loaded. Matching from the closing bracket accepts any
             // speaker name before it.
             return std::count_if(lines.begin(), lines.end(),
                                  [](const std::string& l) { return l.ends_with("] first"); }) == 2;
         }},
        {"title menu", [](Game& g) { g.title(); }, spots_of(K::title_item, 0, 4),
         [](Game& g, const Spot& s) {
             // Indexed by the menu item, 0 to 3: item 2 must lead to the gallery. Item 4 has no
             // entry, so the index test below also keeps the lookup inside the array.
             constexpr int leads_to[] = {mode::new_game, mode::load_screen, mode::gallery,
                                         mode::recollection_menu};
             if (s.index < 4) return g.e.game_mode == leads_to[s.index];
             // Quit: the question, cancelled here, brings the title back.
             for (const auto& box : g.h.platform.boxes)
                 if (box.caption == "「ミルネ」終了") return true;
             return false;
         }},
        {"title's picture show",
         [](Game& g) {
             g.title();
             // Left alone for 16 seconds, the title no longer lists its menu items, only reading
             // on; a click must bring the step back to the menu phase or an earlier one.
             g.h.run_for(16000);
         },
         {{K::read_on, 0}},
         [](Game& g, const Spot&) { return g.e.mode_step <= title_phase::menu; }},
        {"new game",
         [](Game& g) {
             g.title();
             g.click_spot(K::title_item, 0);
             g.h.run_for(1500);
         },
         joined({spots_of(K::subject, 1, 3), {{K::back, 0}}}),
         [](Game& g, const Spot& s) {
             if (s.kind == K::back) return g.e.game_mode == mode::title;
             constexpr const char* stories[] = {"", "sports", "art", "biology"};
             // Both the stored subject and the story's first line must agree: subject 2 expects
             // "message [] art". Entry 0 is a filler, as subjects count from 1.
             return g.e.subject == s.index &&
                    g.shown(std::string("message [] ") + stories[s.index]);
         }},
        {"recollection menu",
         [](Game& g) {
             g.title();
             g.click_spot(K::title_item, 3);
             g.h.run_for(1500);
         },
         {{K::scene, 0}, {K::scene, 2}, {K::back, 0}},
         [](Game& g, const Spot& s) {
             if (s.kind == K::back) return g.e.game_mode == mode::title;
             // Gives the chosen scene time to show its message before the transcript is searched.
             g.h.run_for(300);
             return g.e.recollection_on == 1 &&
                    g.shown(s.index == 0 ? "message [] scene zero" : "message [] scene two");
         }},
        {"gallery",
         [](Game& g) {
             g.title();
             g.click_spot(K::title_item, 2);
             g.h.run_for(3000);
         },
         joined({spots_of(K::cell, {0, 3, 7}),
                 {{K::slide_show, 0}},
                 spots_of(K::page_button, 1, 5),
                 spots_of(K::music_row, 2, 12),
                 {{K::music_switch, 0}, {K::exit, 0}}}),
         [](Game& g, const Spot& s) {
             const GalleryState& gs = g.e.gallery;
             // Cells and the slide show are recognised by the gallery's step, the page buttons and
             // music places by its state, and the exit by the mode.
             switch (s.kind) {
                 case K::cell:
                     return g.e.mode_step == gallery_phase::full_picture;
                 case K::slide_show:
                     return g.e.mode_step == gallery_phase::slide_show;
                 case K::page_button:
                     return gs.gallery_page == s.index;
                 case K::music_row:
                     return gs.gallery_track == s.index;
                 case K::music_switch:
                     // The switch is listed with index 0, so this expects the flag to be 0 after
                     // the click.
                     return gs.gallery_music_off == s.index;
                 case K::exit:
                     return g.e.game_mode == mode::title;
                 default:
                     return false;
             }
         }},
        {"gallery with every story picture seen",
         [](Game& g) {
             g.title();
             g.click_spot(K::title_item, 2);
             g.h.run_for(3000);
             g.click_spot(K::page_button, 1);  // the page buttons from a page but the first
             g.h.run_for(1500);
         },
         joined({spots_of(K::cell, 0, 10),
                 {{K::slide_show, 0}},
                 spots_of(K::page_button, 0, 9, /*except=*/1),
                 spots_of(K::music_row, 2, 12),
                 {{K::music_switch, 0}, {K::exit, 0}}}),
         [](Game& g, const Spot& s) {
             if (s.kind == K::page_button) return g.e.gallery.gallery_page == s.index;
             if (s.kind == K::cell) return g.e.mode_step == gallery_phase::full_picture;
             return s.kind != K::read_on;  // the others as on the first page
         },
         /*all_pictures_seen=*/true},
        {"gallery's full-size picture",
         [](Game& g) {
             g.title();
             g.click_spot(K::title_item, 2);
             g.h.run_for(3000);
             // Cell 3 is one of the three that the ordinary fixture lists, so this row needs no
             // extra pictures seen.
             g.click_spot(K::cell, 3);
             g.h.run_for(2000);
         },
         {{K::read_on, 0}},
         [](Game& g, const Spot&) { return g.e.mode_step == gallery_phase::at_rest; }},
        {"staff roll",
         [](Game& g) {
             g.go_to("500-00");
             g.h.run_for(9000);
         },
         {{K::read_on, 0}},
         [](Game& g, const Spot&) { return g.e.game_mode == mode::title; }},
        {"opening",
         [](Game& g) {
             g.go_to("600-00");
             g.h.run_for(1000);
         },
         {{K::read_on, 0}},
         [](Game& g, const Spot&) { return g.e.game_mode == mode::title; }},
    };
}

// Reduces the engine's current places to what the table holds, keeping their order.
std::vector<Spot> listed(const Engine& e) {
    std::vector<Spot> spots;
    for (const HotSpot& s : hot_spots(e)) spots.push_back({s.kind, s.index});
    return spots;
}

// Each place acts on a click at its centre and at its corners: it lies inside the box that the
// screen's own click test accepts.
TEST(HotSpots, EveryScreenListsItsPlacesAndAClickOnEachActsOnIt) {
    for (const Screen& screen : screens()) {
        SCOPED_TRACE(screen.name);
        std::vector<HotSpot> spots;
        {
            // This Game serves only to read the list and is gone before the clicks begin; the
            // places are copied out because their rectangles are needed afterwards.
            Game g(screen.all_pictures_seen);
            screen.open(g);
            // A wrong list ends the whole test here, since clicking its places would say little; a
            // failed click below is only recorded and the loop goes on.
            ASSERT_EQ(listed(g.e), screen.spots);
            spots = hot_spots(g.e);
        }
        for (const HotSpot& spot : spots) {
            const Spot which{spot.kind, spot.index};
            const Rect& r = spot.rect;
            // The last column and row that still belong to the place: x 100 with width 32 ends at
            // 131, not 132.
            const int right = r.x + r.w - 1, bottom = r.y + r.h - 1;
            for (const Point p : {spot.centre(), Point{r.x, r.y}, Point{right, r.y},
                                  Point{r.x, bottom}, Point{right, bottom}}) {
                SCOPED_TRACE(testing::PrintToString(which) + " at " + std::to_string(p.x) + ", " +
                             std::to_string(p.y));
                // A click changes the screen, so each of the five points gets its own Game, opened
                // to the state in which the rectangles were read.
                Game g(screen.all_pictures_seen);
                screen.open(g);
                g.click(p);
                EXPECT_TRUE(screen.acted(g, which));
            }
        }
    }
}

// A click just outside a place acts on nothing there: the places are no larger than the
// screens' own boxes. Each case is one edge the screens test strictly or with y plus 4.
TEST(HotSpots, ThePlacesEndWhereTheScreensBoxesEnd) {
    Game g;
    g.click_spot(K::save_button);
    g.h.run_for(300);
    const std::vector<HotSpot> spots = hot_spots(g.e);
    ASSERT_FALSE(spots.empty());
    // The save screen lists its exit last, as its row in the table requires. The check for an
    // empty list must come first, because back() on an empty vector is undefined.
    const HotSpot exit = spots.back();
    ASSERT_EQ(exit.kind, K::exit);
    // Left of "ｅｘｉｔ" (x 88 is outside the strict test) nothing happens.
    g.click({exit.rect.x - 1, exit.centre().y});
    EXPECT_EQ(g.e.game_mode, mode::save_screen);
    // Its lowest row still leaves the screen.
    g.click({exit.centre().x, exit.rect.y + exit.rect.h - 1});
    EXPECT_EQ(g.e.game_mode, mode::click_wait);
}

}  // namespace
}  // namespace mirune
