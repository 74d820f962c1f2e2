/*
 * Turns the engine's state into plain data for a reader outside it: the screen, the choices and
 * where to click them, the place to read on, the last message and the story flags. view_of builds
 * a new view at each call, while MessageMemory carries the count and the last text from call to
 * call. note finds a new message by comparing with its previous call, so it has to be called while
 * each message is on show.
 */
#include "shell/route_driver.h"

#include "engine/effects.h"
#include "engine/game_modes.h"
#include "formats/script_grammar.h"
#include "formats/sjis.h"
#include "graphics/hit_box.h"
#include "graphics/message_window_layout.h"
#include "modes/hot_spots.h"
#include "scenario/command_arguments.h"
#include "scenario/questions.h"
#include "shell/message_on_show.h"

namespace mirune {

namespace {

namespace layout = message_layout;

// The lines are joined with nothing between them, and how many are read follows the wait's kind.
GameView::Message message_of(const Engine& e) {
    const int lines = e.wait_kind == wait::large_click ? grammar::large_lines : message_lines;
    GameView::Message m{sjis_to_utf8(bounded_text(e.speaker_name)), {}};
    for (int l = 0; l < lines; ++l)
        m.text += sjis_to_utf8(bounded_text(e.message_text[static_cast<std::size_t>(l)]));
    return m;
}

GameScreen screen_of(std::int32_t game_mode) {
    switch (game_mode) {
        case mode::opening:
            return GameScreen::opening;
        case mode::title:
            return GameScreen::title;
        case mode::new_game:
            return GameScreen::new_game;
        case mode::load_screen:
            return GameScreen::load;
        case mode::save_screen:
            return GameScreen::save;
        case mode::gallery:
            return GameScreen::gallery;
        case mode::recollection_menu:
            return GameScreen::recollection;
        case mode::staff_roll:
            return GameScreen::staff_roll;
        case mode::confirm_box:
            return GameScreen::confirm_box;
        case mode::shutting_down:
            return GameScreen::shutting_down;
        // Modes without a case count as the story, among them text_reveal and click_wait.
        default:
            return GameScreen::story;
    }
}

// Halves round down: x 10 with width 5 gives 12.
constexpr Point centre(const Rect& r) {
    return {r.x + r.w / 2, r.y + r.h / 2};
}

// The choice list's choices where the story waits for one, each where its own click test
// takes it (the list tests the client y unchanged).
std::vector<GameView::Choice> choices_of(const Engine& e) {
    std::vector<GameView::Choice> choices;
    if (e.game_mode != mode::story || e.wait_kind != wait::choice) return choices;
    for (int c = 1; c <= choice_count; ++c) {
        // A missing choice is passed over but the numbers stay: with 1 and 3 present, the view
        // lists 1 and 3, not 1 and 2.
        if (!choice_exists(e, c)) continue;
        const std::string_view text = bounded_text(e.choice_texts[static_cast<std::size_t>(c - 1)]);
        // The box is worked out from the length in Shift-JIS bytes, so the size is taken before
        // the conversion to UTF-8.
        const Rect box = layout::choice_box(c, static_cast<int>(text.size())).client_rect(0);
        choices.push_back({c, sjis_to_utf8(text), centre(box)});
    }
    return choices;
}

}  // namespace

void MessageMemory::note(const Engine& e) {
    // A message is on show from its command, through its reveal, to the click after it.
    const bool on_show = message_on_show(e).has_value();
    // Notes at positions 100, 100 and 140, all on show, count two messages. The same position
    // counts again if a call between found nothing on show.
    if (on_show && (!on_show_ || e.command_pos != position_)) {
        ++shown_;
        last_ = message_of(e);
    }
    // Kept up to date off show as well, or that gap would go unseen.
    on_show_ = on_show;
    position_ = e.command_pos;
}

GameView view_of(const Engine& e, const MessageMemory& memory) {
    GameView v;
    v.screen = screen_of(e.game_mode);
    const bool settled = e.pending_effect == effect::none && e.batch_on == 0;
    v.message_whole = e.game_mode == mode::click_wait && waits_after_text(e.wait_kind);
    // A whole message is not yet a wait for a click: while skipping, or with an effect or batch
    // under way, message_whole is true but this block is passed over.
    if (v.message_whole && e.skip_on == 0 && settled) {
        v.click_wait = true;
        v.read_on = centre(layout::text_area);
    }
    const std::vector<HotSpot> spots = hot_spots(e);
    v.takes_clicks = !spots.empty();
    // A staff roll waits for the click that returns to the title once a click can end it.
    if (e.game_mode == mode::staff_roll) {
        for (const HotSpot& spot : spots) {
            if (spot.kind != HotSpotKind::read_on) continue;
            v.click_wait = true;
            v.read_on = spot.centre();
        }
    }
    v.choices = choices_of(e);
    v.last_message = memory.last();
    v.messages_shown = memory.shown();
    // Copied, so the view keeps the flags as they stand now.
    v.story_flags.assign(e.story_flags.begin(), e.story_flags.end());
    return v;
}

}  // namespace mirune
