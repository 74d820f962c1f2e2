// The menu bar: the commands with their conditions, the check marks and the label that
// sync_menu sets, the full display, and the bar that shows at the top of a 640-wide screen.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "formats/sjis.h"
#include "engine/menu.h"
#include "shell/window_proc.h"
#include "support/engine_harness.h"

namespace mirune {
namespace {

using test::EngineHarness;

std::unique_ptr<EngineHarness> started(int screen_width = 1280) {
    HeadlessPlatform::Options o;
    o.start_ms = 1000;
    o.screen_width = screen_width;
    auto h = std::make_unique<EngineHarness>(o);
    h->write_game("*101-10\n");
    EXPECT_EQ(h->start(), 1);
    return h;
}

void command(Engine& e, int number) {
    window_proc(e, Message{.type = MessageType::command, .command = number});
}

std::string confirm_text_utf8(const Engine& e) {
    return sjis_to_utf8(std::string_view(e.confirm_text.data()));
}

TEST(MenuCommands, SettingsChangeOnlyWhenTheirConditionHolds) {
    struct Case {
        const char* what;
        int command;
        std::function<void(Engine&)> before;
        std::function<bool(const Engine&)> after;  // the state the command leaves
        bool syncs;
    };
    const Case cases[] = {
        {"Normal Skip from Eternal Skip", 40001,
         [](Engine& e) { e.skip_kind = 1; e.skip_on = 1; },
         [](const Engine& e) { return e.skip_kind == 0 && e.skip_on == 0; }, true},
        {"Normal Skip when checked", 40001, [](Engine& e) { e.skip_on = 1; },
         [](const Engine& e) { return e.skip_kind == 0 && e.skip_on == 1; }, false},
        {"Eternal Skip", 40002, [](Engine& e) { e.skip_on = 1; },
         [](const Engine& e) { return e.skip_kind == 1 && e.skip_on == 0; }, true},
        {"Eternal Skip when checked", 40002, [](Engine& e) { e.skip_kind = 1; e.skip_on = 1; },
         [](const Engine& e) { return e.skip_kind == 1 && e.skip_on == 1; }, false},
        {"Normal Fade when checked does nothing", 40003, [](Engine&) {},
         [](const Engine& e) { return e.fade_speed == 0; }, false},
        {"Normal Fade from Speedy Fade", 40003, [](Engine& e) { e.fade_speed = 1; },
         [](const Engine& e) { return e.fade_speed == 0; }, true},
        {"Speedy Fade", 40004, [](Engine&) {}, [](const Engine& e) { return e.fade_speed == 1; },
         true},
        {"Music On after Music Off", 40005, [](Engine& e) { e.music_state = 2; },
         [](const Engine& e) { return e.music_state == 0 && e.music_request == 5; }, true},
        {"Music On while playing", 40005, [](Engine& e) { e.music_state = 1; },
         [](const Engine& e) { return e.music_state == 1 && e.music_request == 0; }, false},
        {"Music On without CD audio", 40005, [](Engine& e) { e.music_state = 99; },
         [](const Engine& e) { return e.music_state == 99 && e.music_request == 0; }, false},
        {"Music Off while playing", 40006, [](Engine& e) { e.music_state = 1; },
         [](const Engine& e) { return e.music_state == 2 && e.music_request == 11; }, true},
        {"Music Off without CD audio does nothing", 40006, [](Engine& e) { e.music_state = 99; },
         [](const Engine& e) { return e.music_state == 99 && e.music_request == 0; }, false},
        {"Music Off when off", 40006, [](Engine& e) { e.music_state = 2; },
         [](const Engine& e) { return e.music_state == 2 && e.music_request == 0; }, false},
        {"Normal Speed when checked still syncs", 40014, [](Engine&) {},
         [](const Engine& e) { return e.text_speed == 2; }, true},
        {"High Speed", 40015, [](Engine&) {}, [](const Engine& e) { return e.text_speed == 1; },
         true},
        {"Normal Speed from High Speed", 40014, [](Engine& e) { e.text_speed = 1; },
         [](const Engine& e) { return e.text_speed == 2; }, true},
        {"Normal Display in a window does nothing", 40011, [](Engine&) {},
         [](const Engine& e) { return e.full_screen == 0; }, false},
        {"a command the menu does not have", 40008, [](Engine&) {},
         [](const Engine& e) { return e.game_mode == 0; }, false},
    };
    for (const Case& c : cases) {
        auto h = started();
        Engine& e = h->e();
        c.before(e);
        const int updates = h->platform.menu_updates;
        command(e, c.command);
        EXPECT_TRUE(c.after(e)) << c.what;
        EXPECT_EQ(h->platform.menu_updates > updates, c.syncs) << c.what;
    }
}

TEST(MenuCommands, CheckMarksFollowTheSettingsOnePerPair) {
    auto h = started();
    Engine& e = h->e();
    e.skip_kind = 1;
    e.music_state = 99;
    e.fade_speed = 1;
    command(e, 40015);  // High Speed
    const MenuModel& m = h->platform.menu;
    for (int on : {40002, 40006, 40011, 40004, 40015}) EXPECT_TRUE(m.is_checked(on)) << on;
    for (int off : {40001, 40005, 40012, 40003, 40014}) EXPECT_FALSE(m.is_checked(off)) << off;

    e.skip_kind = 0;
    e.music_state = 1;
    e.fade_speed = 0;
    command(e, 40014);
    for (int on : {40001, 40005, 40011, 40003, 40014}) EXPECT_TRUE(m.is_checked(on)) << on;
    for (int off : {40002, 40006, 40012, 40004, 40015}) EXPECT_FALSE(m.is_checked(off)) << off;
}

TEST(MenuCommands, TheReturnItemIsNamedAfterWhereItReturns) {
    auto h = started();
    Engine& e = h->e();
    e.recollection_on = 1;
    sync_menu(e);
    EXPECT_EQ(h->platform.menu.return_label, "Return Menu");
    e.recollection_on = 0;
    sync_menu(e);
    EXPECT_EQ(h->platform.menu.return_label, "Return Title");
}

TEST(MenuCommands, SyncLeavesADetachedMenuAlone) {
    auto h = started(640);
    Engine& e = h->e();
    ASSERT_FALSE(e.main_menu.attached);
    const int updates = h->platform.menu_updates;
    e.text_speed = 1;
    sync_menu(e);
    EXPECT_EQ(h->platform.menu_updates, updates);
    EXPECT_TRUE(e.main_menu.is_checked(40014));  // as the resource had it
}

TEST(MenuCommands, QuestionsOpenTheConfirmationBox) {
    struct Case {
        int command;
        int recollection;
        const char* text;
        int kind;
    };
    for (Case c : {Case{40009, 0, "データを初期化します", 4}, Case{40016, 0, "タイトルに戻ります", 3},
                   Case{40016, 1, "回想ﾒﾆｭｰに戻ります", 5}}) {
        auto h = started();
        Engine& e = h->e();
        e.game_mode = 1;
        e.mode_step = 9;
        e.click_latch = 1;
        e.recollection_on = c.recollection;
        command(e, c.command);
        EXPECT_EQ(confirm_text_utf8(e), c.text);
        EXPECT_EQ(e.confirm_kind, c.kind);
        EXPECT_EQ(e.previous_mode, 1);
        EXPECT_EQ(e.game_mode, 11);
        EXPECT_EQ(e.mode_step, 0);
        // Return Title drops the pending click; Data Format leaves it.
        EXPECT_EQ(e.click_latch, c.command == 40016 ? 0 : 1) << c.command;
    }
    // The half-width katakana of the recollection question are single Shift-JIS bytes.
    auto h = started();
    h->e().recollection_on = 1;
    command(h->e(), 40016);
    EXPECT_EQ(std::string_view(h->e().confirm_text.data()).size(), 7u * 2 + 4);
}

TEST(MenuCommands, GameQuitAsksTheQuitQuestion) {
    auto h = started();
    h->platform.queue_answer(Answer::cancel);
    h->platform.push_command(40007);
    h->drain();
    ASSERT_EQ(h->platform.boxes.size(), 1u);
    EXPECT_EQ(h->platform.boxes[0].text, "終了します。よろしいですか。");
}

TEST(FullDisplay, SwitchesOnAWideDesktopAndBack) {
    auto h = started(1280);
    Engine& e = h->e();
    const int fits = h->platform.fit_count;
    h->platform.push_command(40012);
    h->drain();
    EXPECT_EQ(e.full_screen, 1);
    EXPECT_EQ(e.menu_hidden, 1);
    EXPECT_FALSE(h->platform.menu.attached);
    EXPECT_EQ(h->platform.arrangement, Arrangement::borderless);
    EXPECT_TRUE(h->platform.display_switched);
    EXPECT_TRUE(h->platform.window_shown);
    EXPECT_GT(h->platform.fit_count, fits);  // fitted to the new display
    EXPECT_EQ(h->platform.screen_width(), 640);

    // The detached bar was not brought up to date: it is when it comes back.
    h->platform.push_command(40011);
    h->drain();
    EXPECT_EQ(e.full_screen, 0);
    EXPECT_EQ(e.menu_hidden, 0);
    EXPECT_EQ(h->platform.arrangement, Arrangement::captioned);
    EXPECT_FALSE(h->platform.display_switched);
    EXPECT_TRUE(h->platform.menu.attached);
    EXPECT_TRUE(h->platform.menu.is_checked(40011));
    EXPECT_FALSE(h->platform.menu.is_checked(40012));
}

TEST(FullDisplay, RefusedOnA640WideDesktopAndWhenOn) {
    auto h = started(640);
    Engine& e = h->e();
    const int updates = h->platform.menu_updates;
    command(e, 40012);
    EXPECT_EQ(e.full_screen, 0);
    EXPECT_FALSE(h->platform.display_switched);
    EXPECT_EQ(h->platform.menu_updates, updates);

    auto wide = started(1280);
    command(wide->e(), 40012);
    const int switched_updates = wide->platform.menu_updates;
    command(wide->e(), 40012);  // already on
    EXPECT_EQ(wide->platform.menu_updates, switched_updates);
}

TEST(MenuBarAtTheTop, ShowsWithin300msInTheFullDisplay) {
    auto h = started(1280);
    Engine& e = h->e();
    h->platform.push_move(320, 200);
    h->platform.push_command(40012);
    h->drain();
    h->run_for(400);
    ASSERT_FALSE(h->platform.menu.attached);
    h->platform.push_move(320, 3);
    h->drain();
    h->run_for(301);
    EXPECT_TRUE(h->platform.menu.attached);
    EXPECT_EQ(e.menu_hidden, 0);
    EXPECT_TRUE(h->platform.menu.is_checked(40012));  // synced as it came back
    EXPECT_FALSE(h->platform.menu.title_greyed[0]);

    h->platform.push_move(320, 8);
    h->drain();
    h->run_for(301);
    EXPECT_FALSE(h->platform.menu.attached);
    EXPECT_EQ(e.menu_hidden, 1);
}

TEST(MenuBarAtTheTop, TitlesGreyedWhileTheSubScreensAreOpen) {
    for (int mode : {0, 1, 4, 5, 6, 7, 8, 9, 10, 11, 13}) {
        auto h = started(640);
        Engine& e = h->e();
        e.game_mode = mode;
        h->platform.pointer_position = Point{100, 7};
        update_menu_bar(e);
        ASSERT_TRUE(h->platform.menu.attached) << mode;
        const bool greyed = mode == 5 || mode == 6 || mode == 9 || mode == 11;
        for (int title = 0; title < 3; ++title)
            EXPECT_EQ(h->platform.menu.title_greyed[std::size_t(title)], greyed) << mode;
    }
}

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
