// The menu bar: the commands with their conditions, the check marks and the label that
// sync_menu sets, the full display, and the bar that shows at the top of a 640-wide screen.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/game_modes.h"
#include "engine/menu.h"
#include "engine/music_requests.h"
#include "engine/music_states.h"
#include "formats/sjis.h"
#include "modes/confirm_kinds.h"
#include "resources/menu_resource.h"
#include "shell/window_proc.h"
#include "support/engine_harness.h"

namespace mirune {
namespace {

using test::EngineHarness;

// The default width leaves the menu bar attached in a window; at 640 the bar starts detached and
// shows only with the pointer at the top. EXPECT rather than ASSERT, because ASSERT can only be
// used in functions that return void.
std::unique_ptr<EngineHarness> started(int screen_width = 1280) {
    HeadlessPlatform::Options o;
    o.start_ms = 1000;
    o.screen_width = screen_width;
    auto h = std::make_unique<EngineHarness>(o);
    h->write_game("*101-10\n");
    EXPECT_TRUE(h->start());
    return h;
}

// Goes straight to the window procedure, so the command is done on return and no main loop pass
// has changed the state in between. Tests that want the message queue use push_command and drain.
void command(Engine& e, int number) {
    window_proc(e, Message{.type = MessageType::command, .command = number});
}

// The text is Shift-JIS in a fixed buffer; the view built from data() ends at the first zero byte,
// so the rest of the buffer is left out.
std::string confirm_text_utf8(const Engine& e) {
    return sjis_to_utf8(std::string_view(e.confirm_text.data()));
}

TEST(MenuCommands, SettingsChangeOnlyWhenTheirConditionHolds) {
    struct Case {
        const char* what;
        int command;
        std::function<void(Engine&)> before;
        std::function<bool(const Engine&)> after;  // the state the command leaves
        // Whether the command brings the platform's menu up to date, seen as a rise in
        // `menu_updates`.
        bool syncs;
    };
    const Case cases[] = {
        {"Normal Skip from Eternal Skip", menu_command::normal_skip,
         [](Engine& e) {
             // Kind 1 is Eternal Skip and 0 is Normal Skip. A change of kind also turns a running
             // skip off, which is why both fields start at 1 and must end at 0.
             e.skip_kind = 1;
             e.skip_on = 1;
         },
         [](const Engine& e) { return e.skip_kind == 0 && e.skip_on == 0; }, true},
        {"Normal Skip when checked", menu_command::normal_skip, [](Engine& e) { e.skip_on = 1; },
         [](const Engine& e) { return e.skip_kind == 0 && e.skip_on == 1; }, false},
        {"Eternal Skip", menu_command::eternal_skip, [](Engine& e) { e.skip_on = 1; },
         [](const Engine& e) { return e.skip_kind == 1 && e.skip_on == 0; }, true},
        {"Eternal Skip when checked", menu_command::eternal_skip,
         [](Engine& e) {
             // Choosing the kind already in force must not stop the skip: `skip_on` stays 1 and
             // the menu is not synced.
             e.skip_kind = 1;
             e.skip_on = 1;
         },
         [](const Engine& e) { return e.skip_kind == 1 && e.skip_on == 1; }, false},
        {"Normal Fade when checked does nothing", menu_command::normal_fade, [](Engine&) {},
         [](const Engine& e) { return e.fade_speed == 0; }, false},
        {"Normal Fade from Speedy Fade", menu_command::normal_fade,
         [](Engine& e) { e.fade_speed = 1; }, [](const Engine& e) { return e.fade_speed == 0; },
         true},
        {"Speedy Fade", menu_command::speedy_fade, [](Engine&) {},
         [](const Engine& e) { return e.fade_speed == 1; }, true},
        {"Music On after Music Off", menu_command::music_on,
         [](Engine& e) { e.music_state = music_state::off; },
         [](const Engine& e) {
             // From off the state goes to on, not to playing, and the music itself is asked for
             // through the restart request.
             return e.music_state == music_state::on && e.music_request == music_request::restart;
         },
         true},
        {"Music On while playing", menu_command::music_on,
         [](Engine& e) { e.music_state = music_state::playing; },
         [](const Engine& e) {
             // Music that already plays gets no restart request.
             return e.music_state == music_state::playing && e.music_request == music_request::none;
         },
         false},
        {"Music On without CD audio", menu_command::music_on,
         [](Engine& e) { e.music_state = music_state::unavailable; },
         [](const Engine& e) {
             // Unavailable is a state of its own that neither music command leaves, so no request
             // is made for it.
             return e.music_state == music_state::unavailable &&
                    e.music_request == music_request::none;
         },
         false},
        {"Music Off while playing", menu_command::music_off,
         [](Engine& e) { e.music_state = music_state::playing; },
         [](const Engine& e) {
             // The mirror of Music On: the setting changes at once and the stop is left as a
             // request.
             return e.music_state == music_state::off && e.music_request == music_request::stop;
         },
         true},
        {"Music Off without CD audio does nothing", menu_command::music_off,
         [](Engine& e) { e.music_state = music_state::unavailable; },
         [](const Engine& e) {
             return e.music_state == music_state::unavailable &&
                    e.music_request == music_request::none;
         },
         false},
        {"Music Off when off", menu_command::music_off,
         [](Engine& e) { e.music_state = music_state::off; },
         [](const Engine& e) {
             // Already off, so no second stop is requested and the menu is not synced.
             return e.music_state == music_state::off && e.music_request == music_request::none;
         },
         false},
        {"Normal Speed when checked still syncs", menu_command::normal_speed, [](Engine&) {},
         [](const Engine& e) { return e.text_speed == 2; }, true},
        {"High Speed", menu_command::high_speed, [](Engine&) {},
         [](const Engine& e) { return e.text_speed == 1; }, true},
        {"Normal Speed from High Speed", menu_command::normal_speed,
         [](Engine& e) { e.text_speed = 1; }, [](const Engine& e) { return e.text_speed == 2; },
         true},
        {"Normal Display in a window does nothing", menu_command::normal_display, [](Engine&) {},
         [](const Engine& e) { return e.full_screen == 0; }, false},
        {"a command the menu does not have", 40008, [](Engine&) {},
         [](const Engine& e) { return e.game_mode == mode::story; }, false},
    };
    for (const Case& c : cases) {
        // A fresh engine for each case, so that no setting or request carries over from the one
        // before.
        auto h = started();
        Engine& e = h->e();
        c.before(e);
        // Counted after `before` has run and the engine has started, so that only updates made by
        // the command itself are seen.
        const int updates = h->platform.menu_updates;
        command(e, c.command);
        EXPECT_TRUE(c.after(e)) << c.what;
        EXPECT_EQ(h->platform.menu_updates > updates, c.syncs) << c.what;
    }
}

// The fields are set directly and then one command is sent whose sync must refresh all five pairs,
// not just the pair it belongs to. The second half flips four of the settings, to catch a mark
// that is set but never cleared.
TEST(MenuCommands, CheckMarksFollowTheSettingsOnePerPair) {
    auto h = started();
    Engine& e = h->e();
    e.skip_kind = 1;
    // Unavailable music is shown as Music Off; there is no third mark for it.
    e.music_state = music_state::unavailable;
    e.fade_speed = 1;
    command(e, menu_command::high_speed);
    // A reference to the platform's menu, so the checks further down see the state after the
    // second command without fetching it again.
    const MenuModel& m = h->platform.menu;
    for (int on :
         {menu_command::eternal_skip, menu_command::music_off, menu_command::normal_display,
          menu_command::speedy_fade, menu_command::high_speed})
        EXPECT_TRUE(m.is_checked(on)) << on;
    for (int off : {menu_command::normal_skip, menu_command::music_on, menu_command::full_display,
                    menu_command::normal_fade, menu_command::normal_speed})
        EXPECT_FALSE(m.is_checked(off)) << off;

    e.skip_kind = 0;
    // Playing counts as Music On, although it is a different value from `on`.
    e.music_state = music_state::playing;
    e.fade_speed = 0;
    command(e, menu_command::normal_speed);
    for (int on : {menu_command::normal_skip, menu_command::music_on, menu_command::normal_display,
                   menu_command::normal_fade, menu_command::normal_speed})
        EXPECT_TRUE(m.is_checked(on)) << on;
    for (int off : {menu_command::eternal_skip, menu_command::music_off, menu_command::full_display,
                    menu_command::speedy_fade, menu_command::high_speed})
        EXPECT_FALSE(m.is_checked(off)) << off;
}

TEST(MenuCommands, TheReturnItemIsNamedAfterWhereItReturns) {
    auto h = started();
    Engine& e = h->e();
    // The label follows the recollection flag: 1 gives Return Menu, 0 gives Return Title.
    // sync_menu is called directly, since no command is needed to change it.
    e.recollection_on = 1;
    sync_menu(e);
    EXPECT_EQ(h->platform.menu.return_label, "Return Menu");
    e.recollection_on = 0;
    sync_menu(e);
    EXPECT_EQ(h->platform.menu.return_label, "Return Title");
}

TEST(MenuCommands, SyncLeavesADetachedMenuAlone) {
    // At this width the bar starts detached, which the ASSERT below makes sure of; without it the
    // test would prove nothing.
    auto h = started(640);
    Engine& e = h->e();
    ASSERT_FALSE(e.main_menu.attached);
    const int updates = h->platform.menu_updates;
    e.text_speed = 1;
    sync_menu(e);
    EXPECT_EQ(h->platform.menu_updates, updates);
    // `text_speed` is now 1, High Speed, but the mark still stands on Normal Speed. A detached
    // menu may therefore disagree with the settings until it is synced on its return.
    EXPECT_TRUE(e.main_menu.is_checked(menu_command::normal_speed));  // as the resource had it
}

TEST(MenuCommands, QuestionsOpenTheConfirmationBox) {
    struct Case {
        int command;
        int recollection;
        const char* text;
        int kind;
    };
    for (Case c :
         {Case{menu_command::data_format, 0, "データを初期化します", confirm::erase_all},
          Case{menu_command::return_title, 0, "タイトルに戻ります", confirm::return_to_title},
          Case{menu_command::return_title, 1, "回想ﾒﾆｭｰに戻ります",
               confirm::return_to_recollection}}) {
        auto h = started();
        Engine& e = h->e();
        // Mode, step and latch all start at values the command could not leave by chance: a step
        // of 9 must become 0, and the mode must turn up in `previous_mode`.
        e.game_mode = mode::click_wait;
        e.mode_step = 9;
        e.click_latch = 1;
        // The same command asks a different question, with a different kind, depending on this
        // flag.
        e.recollection_on = c.recollection;
        command(e, c.command);
        EXPECT_EQ(confirm_text_utf8(e), c.text);
        EXPECT_EQ(e.confirm_kind, c.kind);
        EXPECT_EQ(e.previous_mode, mode::click_wait);
        EXPECT_EQ(e.game_mode, mode::confirm_box);
        EXPECT_EQ(e.mode_step, 0);
        // Return Title drops the pending click; Data Format leaves it.
        EXPECT_EQ(e.click_latch, c.command == menu_command::return_title ? 0 : 1) << c.command;
    }
    // The half-width katakana of the recollection question are single Shift-JIS bytes.
    auto h = started();
    h->e().recollection_on = 1;
    command(h->e(), menu_command::return_title);
    // Seven full-width characters of two bytes and four half-width katakana of one byte: 7 * 2 + 4
    // = 18 bytes.
    EXPECT_EQ(std::string_view(h->e().confirm_text.data()).size(), 7u * 2 + 4);
}

TEST(MenuCommands, GameQuitAsksTheQuitQuestion) {
    auto h = started();
    // Queued before the command is handled, as the box takes its answer when it opens. Cancel
    // keeps the engine from shutting down.
    h->platform.queue_answer(Answer::cancel);
    h->platform.push_command(menu_command::game_quit);
    h->drain();
    ASSERT_EQ(h->platform.boxes.size(), 1u);
    EXPECT_EQ(h->platform.boxes[0].text, "終了します。よろしいですか。");
}

TEST(FullDisplay, SwitchesOnAWideDesktopAndBack) {
    auto h = started(1280);
    Engine& e = h->e();
    // Start-up may already have fitted the window, so the count is compared with this one and not
    // with zero.
    const int fits = h->platform.fit_count;
    h->platform.push_command(menu_command::full_display);
    h->drain();
    EXPECT_EQ(e.full_screen, 1);
    EXPECT_EQ(e.menu_hidden, 1);
    EXPECT_FALSE(h->platform.menu.attached);
    EXPECT_EQ(h->platform.arrangement, Arrangement::borderless);
    EXPECT_TRUE(h->platform.display_switched);
    EXPECT_TRUE(h->platform.window_shown);
    EXPECT_GT(h->platform.fit_count, fits);  // fitted to the new display
    // The desktop was 1280 wide; the switched display reports 640.
    EXPECT_EQ(h->platform.screen_width(), 640);

    // The detached bar was not brought up to date: it is when it comes back.
    h->platform.push_command(menu_command::normal_display);
    h->drain();
    EXPECT_EQ(e.full_screen, 0);
    EXPECT_EQ(e.menu_hidden, 0);
    EXPECT_EQ(h->platform.arrangement, Arrangement::captioned);
    EXPECT_FALSE(h->platform.display_switched);
    EXPECT_TRUE(h->platform.menu.attached);
    // Both marks are checked, because the menu missed the change to full display while it was
    // detached and has to be right again once attached.
    EXPECT_TRUE(h->platform.menu.is_checked(menu_command::normal_display));
    EXPECT_FALSE(h->platform.menu.is_checked(menu_command::full_display));
}

// Two refusals: a desktop already 640 wide has nothing to switch, and a second command finds the
// full display on. In both the menu's update count must stand still.
TEST(FullDisplay, RefusedOnA640WideDesktopAndWhenOn) {
    auto h = started(640);
    Engine& e = h->e();
    const int updates = h->platform.menu_updates;
    command(e, menu_command::full_display);
    EXPECT_EQ(e.full_screen, 0);
    EXPECT_FALSE(h->platform.display_switched);
    EXPECT_EQ(h->platform.menu_updates, updates);

    auto wide = started(1280);
    command(wide->e(), menu_command::full_display);
    // Read after the first switch, whose own updates are not in question; only the repeated
    // command must add none.
    const int switched_updates = wide->platform.menu_updates;
    command(wide->e(), menu_command::full_display);  // already on
    EXPECT_EQ(wide->platform.menu_updates, switched_updates);
}

TEST(MenuBarAtTheTop, ShowsWithin300msInTheFullDisplay) {
    auto h = started(1280);
    Engine& e = h->e();
    // The pointer is put well below the top first, so that the bar stays away after the switch and
    // the ASSERT below holds.
    h->platform.push_move(320, 200);
    h->platform.push_command(menu_command::full_display);
    h->drain();
    h->run_for(400);
    ASSERT_FALSE(h->platform.menu.attached);
    h->platform.push_move(320, 3);
    h->drain();
    // The menu poll is due once more than 300 ms have passed since the last one, so 301 ms is the
    // shortest run certain to hold a poll.
    h->run_for(301);
    EXPECT_TRUE(h->platform.menu.attached);
    EXPECT_EQ(e.menu_hidden, 0);
    EXPECT_TRUE(h->platform.menu.is_checked(menu_command::full_display));  // synced as it came back
    EXPECT_FALSE(h->platform.menu.title_greyed[0]);

    // Row 8 is the first that lets the bar go; another test shows it still attached at row 7.
    h->platform.push_move(320, 8);
    h->drain();
    h->run_for(301);
    EXPECT_FALSE(h->platform.menu.attached);
    EXPECT_EQ(e.menu_hidden, 1);
}

// The desktop's menu loop holds the program while a menu of the bar is in use: the pointer
// moving down into the open menu leaves the bar, which goes only once the menu is done.
TEST(MenuBarAtTheTop, StaysWhileAMenuOfTheBarIsInUse) {
    // At this desktop width the bar comes and goes with the pointer even without the full display.
    auto h = started(640);
    Engine& e = h->e();
    h->platform.push_move(320, 3);
    h->drain();
    h->run_for(301);
    ASSERT_TRUE(h->platform.menu.attached);
    // Stands for the desktop's menu loop having a menu of the bar open.
    h->platform.menu_open = true;
    h->platform.push_move(320, 200);
    h->drain();
    // Long enough for three polls at 301 ms, so a bar that ignored the open menu would be gone by
    // now.
    h->run_for(1000);
    EXPECT_TRUE(h->platform.menu.attached);
    EXPECT_EQ(e.menu_hidden, 0);
    h->platform.menu_open = false;
    // The pointer has not moved again: the next poll alone takes the bar away once the menu is
    // closed.
    h->run_for(301);
    EXPECT_FALSE(h->platform.menu.attached);
    EXPECT_EQ(e.menu_hidden, 1);
}

TEST(MenuBarAtTheTop, TitlesGreyedWhileTheSubScreensAreOpen) {
    for (std::int32_t game_mode :
         {mode::story, mode::click_wait, mode::title, mode::load_screen, mode::save_screen,
          mode::gallery, mode::recollection_menu, mode::staff_roll, mode::text_reveal,
          mode::confirm_box, mode::new_game}) {
        auto h = started(640);
        Engine& e = h->e();
        e.game_mode = game_mode;
        // The position is set without a move message and update_menu_bar is called directly, so no
        // pass runs and the mode under test stays as it was set.
        h->platform.pointer_position = Point{100, 7};
        update_menu_bar(e);
        ASSERT_TRUE(h->platform.menu.attached) << game_mode;
        // Only these four modes grey the titles. The gallery and the recollection menu leave them
        // usable, as do the story modes and the title.
        const bool greyed = game_mode == mode::load_screen || game_mode == mode::save_screen ||
                            game_mode == mode::staff_roll || game_mode == mode::confirm_box;
        // The three titles are greyed together or not at all.
        for (int title = 0; title < 3; ++title)
            EXPECT_EQ(h->platform.menu.title_greyed[std::size_t(title)], greyed) << game_mode;
    }
}

// Outside the full display a wide desktop has its bar attached for good: a pointer far from the
// top neither hides it nor causes a menu update.
TEST(MenuBarAtTheTop, AWideDesktopKeepsItsBar) {
    auto h = started(1280);
    Engine& e = h->e();
    const int updates = h->platform.menu_updates;
    h->platform.pointer_position = Point{100, 200};
    update_menu_bar(e);
    EXPECT_TRUE(h->platform.menu.attached);
    EXPECT_EQ(e.menu_hidden, 0);
    EXPECT_EQ(h->platform.menu_updates, updates);
}

}  // namespace
}  // namespace mirune
