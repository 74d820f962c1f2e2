// Playing without a mouse: the arrows, Tab and Shift+Tab move the pointer between the hot
// spots, Enter and Space are the left button, Backspace and Delete the right one, the pad's
// buttons do as their map says, and the game's own keys keep their meaning.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/game_modes.h"
#include "engine/settings.h"
#include "modes/screens_game.h"
#include "platform/headless/input_file.h"
#include "shell/input_driver.h"
#include "support/engine_harness.h"

namespace mirune {
namespace {

using test::EngineHarness;
using test::Game;
using K = HotSpotKind;

void press(Game& g, Key key) {
    g.h.platform.push_key(key);
    g.h.platform.push_key_up(key);
    g.h.drain();
}
void press(Game& g, PadButton button) {
    g.h.platform.push_pad(button, true);
    g.h.platform.push_pad(button, false);
    g.h.drain();
}
Point pointer(const Game& g) {
    return g.h.platform.pointer_position;
}
std::optional<Point> centre_of(const Game& g, K kind, int index) {
    for (const HotSpot& s : hot_spots(g.e))
        if (s.kind == kind && s.index == index) return s.centre();
    return std::nullopt;
}
void point_at(Game& g, Point p) {
    g.h.platform.push_move(p.x, p.y);
    g.h.drain();
}
bool at(const Game& g, K kind, int index) {
    const std::optional<Point> c = centre_of(g, kind, index);
    return c && pointer(g).x == c->x && pointer(g).y == c->y;
}

void save_screen(Game& g) {
    g.click_spot(K::save_button);
    g.h.run_for(300);
}
void confirm_box(Game& g) {
    g.click_spot(K::load_button);
    g.h.run_for(300);
    g.click_spot(K::slot, test::saved_slot);
    g.h.run_for(300);
}
void new_game(Game& g) {
    g.title();
    g.click_spot(K::title_item, 0);
    g.h.run_for(1500);
}
void title(Game& g) {
    g.title();
}
void click_wait(Game&) {}

TEST(PointerKeys, ArrowsMoveToTheNearestHotSpotThatWay) {
    struct Place {
        K kind;
        int index;
    };
    struct Case {
        const char* what;
        void (*open)(Game&);
        std::optional<Place> from;  // none: the pointer on no hot spot, at the top left
        Key key;
        std::optional<Place> to;  // none: the pointer stays
    };
    const Case cases[] = {
        {"save screen: the row below", save_screen, Place{K::slot, 3}, Key::down,
         Place{K::slot, 4}},
        {"save screen: the row above", save_screen, Place{K::slot, 3}, Key::up, Place{K::slot, 2}},
        {"save screen: below the last row, exit", save_screen, Place{K::slot, 9}, Key::down,
         Place{K::exit, 0}},
        {"save screen: above exit, the last row", save_screen, Place{K::exit, 0}, Key::up,
         Place{K::slot, 9}},
        {"save screen: nothing to the left", save_screen, Place{K::slot, 3}, Key::left, {}},
        {"save screen: nothing to the right", save_screen, Place{K::slot, 3}, Key::right, {}},
        {"title: from no hot spot, the nearest below",
         title,
         {},
         Key::down,
         Place{K::title_item, 0}},
        {"title: the band above", title, Place{K::title_item, 2}, Key::up, Place{K::title_item, 1}},
        {"title: the band below", title, Place{K::title_item, 2}, Key::down,
         Place{K::title_item, 3}},
        {"confirmation box: Yes to No", confirm_box, Place{K::yes, 0}, Key::right, Place{K::no, 0}},
        {"confirmation box: No to Yes", confirm_box, Place{K::no, 0}, Key::left, Place{K::yes, 0}},
        {"confirmation box: nothing above", confirm_box, Place{K::yes, 0}, Key::up, {}},
        {"new game: the subjects down the slope", new_game, Place{K::subject, 1}, Key::down,
         Place{K::subject, 2}},
        {"new game: left of the first subject, back", new_game, Place{K::subject, 1}, Key::left,
         Place{K::back, 0}},
        {"message window: load to save", click_wait, Place{K::load_button, 0}, Key::right,
         Place{K::save_button, 0}},
        {"message window: from the text up to the nearest button", click_wait, Place{K::read_on, 0},
         Key::up, Place{K::skip_button, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game g;
        c.open(g);
        if (c.from) {
            const std::optional<Point> from = centre_of(g, c.from->kind, c.from->index);
            ASSERT_TRUE(from);
            point_at(g, *from);
        } else {
            point_at(g, {2, 2});
        }
        const Point before = pointer(g);
        press(g, c.key);
        if (c.to) {
            EXPECT_TRUE(at(g, c.to->kind, c.to->index)) << pointer(g).x << ", " << pointer(g).y;
        } else {
            EXPECT_EQ(pointer(g).x, before.x);
            EXPECT_EQ(pointer(g).y, before.y);
        }
    }
}

TEST(PointerKeys, TabAndShiftTabGoRoundTheScreensList) {
    Game g;
    g.title();
    point_at(g, {2, 2});
    for (int band : {0, 1, 2, 3, 4, 0}) {
        press(g, Key::tab);
        EXPECT_TRUE(at(g, K::title_item, band)) << band;
    }
    point_at(g, {2, 2});
    for (int band : {4, 3, 2, 1, 0, 4}) {
        press(g, Key::back_tab);
        EXPECT_TRUE(at(g, K::title_item, band)) << band;
    }
}

// The pointer moves as a mouse moves it: the move reaches the platform and the screens follow
// it, as the title's highlight and the choice list's do.
TEST(PointerKeys, TheMoveIsTheMousesMove) {
    Game g;
    g.click_spot(K::read_on);
    g.h.run_for(300);
    g.click_spot(K::read_on);
    g.h.run_for(300);
    ASSERT_EQ(g.e.wait_kind, wait::choice);
    point_at(g, {2, 2});
    press(g, Key::tab);  // the load button
    press(g, Key::tab);  // the save button
    press(g, Key::tab);  // choice 1
    EXPECT_EQ(g.e.hovered_choice, 1);
    press(g, Key::down);
    EXPECT_EQ(g.e.hovered_choice, 2);
}

// The choice list's own pointer move leaves the pointer where it was, as on the desktop: the
// choice already under it comes highlighted, and the arrows go on from there.
TEST(PointerKeys, AChoiceListComesWithTheChoiceUnderThePointerHighlighted) {
    Game g;
    g.click_spot(K::read_on);
    g.h.run_for(300);
    g.click({150, 374});  // the second message read on where choice 1 will be
    g.h.run_for(300);
    ASSERT_EQ(g.e.wait_kind, wait::choice);
    EXPECT_EQ(pointer(g).x, 150);
    EXPECT_EQ(pointer(g).y, 374);
    EXPECT_EQ(g.e.hovered_choice, 1);
}

TEST(PointerKeys, EnterAndSpaceAreTheLeftButton) {
    for (Key key : {Key::enter, Key::space}) {
        SCOPED_TRACE(static_cast<int>(key));
        {  // On a hot spot: its click.
            Game g;
            g.title();
            point_at(g, {2, 2});
            press(g, Key::down);
            press(g, Key::down);  // the load item
            press(g, key);
            g.h.run_for(300);
            EXPECT_EQ(g.e.game_mode, mode::load_screen);
        }
        {  // On none: a click at the read-on place, which reads on.
            Game g;
            point_at(g, {2, 2});
            press(g, key);
            g.h.run_for(300);
            EXPECT_TRUE(at(g, K::read_on, 0));
            EXPECT_EQ(g.last_line(), "message [] second");
        }
    }
}

// The button is held while the key is: the opening ends at its next frame only if the press
// lasts till then, for the key as for the mouse.
TEST(PointerKeys, HoldingEnterHoldsTheButton) {
    struct Case {
        const char* what;
        std::function<void(EngineHarness&)> down, up;
        bool ends;
    };
    const auto mouse_down = [](EngineHarness& h) {
        h.platform.push(Message{.type = MessageType::left_down, .x = 2, .y = 2});
    };
    const auto mouse_up = [](EngineHarness& h) {
        h.platform.push(Message{.type = MessageType::left_up, .x = 2, .y = 2});
    };
    const auto key_down = [](EngineHarness& h) { h.platform.push_key(Key::enter); };
    const auto key_up = [](EngineHarness& h) { h.platform.push_key_up(Key::enter); };
    const Case cases[] = {
        {"mouse, a quick click", mouse_down, mouse_up, false},
        {"Enter, a quick press", key_down, key_up, false},
        {"mouse, held 100 ms", mouse_down, mouse_up, true},
        {"Enter, held 100 ms", key_down, key_up, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game g;
        point_at(g, {2, 2});
        g.go_to("600-00");
        g.h.run_for(1000);
        ASSERT_EQ(g.e.game_mode, mode::opening);
        c.down(g.h);
        g.h.drain();
        if (c.ends) g.h.run_for(100);
        c.up(g.h);
        g.h.drain();
        g.h.run_for(200);
        EXPECT_EQ(g.e.game_mode == mode::title, c.ends);
    }
}

TEST(PointerKeys, BackspaceAndDeleteAreTheRightButton) {
    for (Key key : {Key::backspace, Key::delete_key}) {
        SCOPED_TRACE(static_cast<int>(key));
        Game g;
        press(g, key);
        EXPECT_EQ(g.e.window_hidden, window_hidden::by_right_button);
        EXPECT_EQ(g.e.right_click_latch, 1);
        press(g, key);
        EXPECT_EQ(g.e.window_hidden, window_hidden::shown);
        EXPECT_EQ(g.e.game_mode, mode::click_wait);  // the story did not read on
    }
}

TEST(PointerKeys, TheGamesOwnKeysKeepTheirMeaning) {
    for (Key key : {Key::escape, Key::end, Key::f12}) {
        Game g;
        point_at(g, {2, 2});
        g.h.platform.push_key(key);
        g.h.drain();
        ASSERT_EQ(g.h.platform.boxes.size(), 1u);
        EXPECT_EQ(g.h.platform.boxes[0].caption, "「ミルネ」終了");
        EXPECT_EQ(pointer(g).x, 2);  // and the pointer stays
        EXPECT_EQ(g.e.game_mode, mode::click_wait);
    }
    // None of the keys that play without a mouse asks anything.
    Game g;
    for (Key key : {Key::up, Key::down, Key::left, Key::right, Key::tab, Key::back_tab,
                    Key::backspace, Key::delete_key})
        press(g, key);
    EXPECT_TRUE(g.h.platform.boxes.empty());
}

TEST(PadMap, TheButtonsDoAsTheirKeys) {
    {  // The D-pad moves as the arrows, A clicks as Enter.
        Game g;
        g.title();
        point_at(g, {2, 2});
        press(g, PadButton::dpad_down);
        EXPECT_TRUE(at(g, K::title_item, 0));
        press(g, PadButton::dpad_down);
        press(g, PadButton::dpad_up);
        press(g, PadButton::dpad_right);  // nothing that way
        EXPECT_TRUE(at(g, K::title_item, 0));
        press(g, PadButton::a);
        g.h.run_for(300);
        EXPECT_EQ(g.e.game_mode, mode::new_game);
    }
    {  // B is the right button; Y and Start ask the desktop for the backlog and the menu bar.
        Game g;
        press(g, PadButton::b);
        EXPECT_EQ(g.e.window_hidden, window_hidden::by_right_button);
        press(g, PadButton::y);
        press(g, PadButton::start);
        EXPECT_EQ(g.h.platform.backlog_requests, 1);
        EXPECT_EQ(g.h.platform.menu_mode_requests, 1);
    }
}

TEST(PadMap, TheShouldersTurnTheGallerysPages) {
    Game g(/*all_pictures_seen=*/true);
    g.title();
    g.click_spot(K::title_item, 2);
    g.h.run_for(3000);
    ASSERT_EQ(g.e.gallery.gallery_page, 0);
    for (const auto& [button, page] :
         {std::pair{PadButton::left_shoulder, 0}, std::pair{PadButton::right_shoulder, 1},
          std::pair{PadButton::right_shoulder, 2}, std::pair{PadButton::left_shoulder, 1}}) {
        press(g, button);
        g.h.run_for(1500);
        EXPECT_EQ(g.e.gallery.gallery_page, page);
    }
}

// X held skips as Ctrl held does, through the input file's own verbs: the story runs to the
// choice list and stops there; a tap, held for one pass, lets one wait go and stops.
TEST(PadMap, XHeldSkipsToTheChoiceList) {
    const auto play = [](const std::string& input) {
        EngineHarness h;
        h.write_game("*101-10\n\"one\n\"two\n\"three\nQS2,1,1\nQPleft,right\nQA1-1\n\"went left\n");
        const auto path = h.dir / "input.txt";
        std::ofstream(path) << input;
        const auto parsed = parse_input_file(path);
        EXPECT_TRUE(parsed.ok()) << parsed.error;
        const std::vector<InputLine>& lines = parsed.value;
        std::ostringstream out;
        run_input_file(h.e(), h.platform, lines, h.dir / "shots", out);
        return out.str();
    };
    EXPECT_EQ(play("wait 1500\npaddown x\nwait 2000\npadup x\nwait 1000\n"),
              "message [] one\nmessage [] two\nmessage [] three\nchoices 1 left | 2 right\n");
    EXPECT_EQ(play("wait 1500\npad x\nwait 2000\n"), "message [] one\nmessage [] two\n");
}

}  // namespace
}  // namespace mirune
