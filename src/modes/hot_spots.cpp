/*
 * Turns the current state of the engine into a list of rectangles where a click acts, reading that
 * state without changing it. `hot_spots` picks a helper by game mode, and the helper narrows the
 * choice by phase, wait kind, skipping or what has been unlocked. Each helper appends to one
 * `SpotList`, which moves boxes into client coordinates and drops empty ones, so the order of the
 * calls is the order of the result. The list describes one moment only and has to be built again
 * once the mode or step changes.
 */
#include "modes/hot_spots.h"

#include <algorithm>

#include "engine/effects.h"
#include "engine/game_modes.h"
#include "engine/music_states.h"
#include "engine/settings.h"
#include "formats/save_records.h"
#include "graphics/hit_box.h"
#include "graphics/message_window_layout.h"
#include "modes/confirm_box.h"
#include "modes/gallery.h"
#include "modes/new_game.h"
#include "modes/recollection.h"
#include "modes/save_screens.h"
#include "modes/staff_roll.h"
#include "modes/title.h"
#include "savedata/save_operations.h"
#include "scenario/command_arguments.h"
#include "scenario/questions.h"

namespace mirune {

namespace {

namespace layout = message_layout;

constexpr Rect whole_screen{0, 0, screen_w, screen_h};

// Boxes that do not meet come out with left beyond right or top beyond bottom; nothing is
// corrected here, since `add` does the test for emptiness.
constexpr HitBox overlap(const HitBox& a, const HitBox& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

class SpotList {
  public:
    // A place of a screen that tests the client y plus `y_offset`.
    void add(HotSpotKind kind, int index, const HitBox& box, int y_offset) {
        // The screen compares its box with y plus the offset, so the client rectangle lies that
        // much higher: with an offset of 4, row 10 of a box is client y 6.
        const Rect r = box.client_rect(y_offset);
        if (!r.empty()) spots_.push_back({kind, index, r});
    }
    // Takes a rectangle already in client coordinates, so there is no offset to undo and no test
    // for emptiness.
    void add_read_on(const Rect& r) { spots_.push_back({HotSpotKind::read_on, 0, r}); }
    // Hands the vector over by moving it, so this is the last call on a list.
    std::vector<HotSpot> take() { return std::move(spots_); }

  private:
    std::vector<HotSpot> spots_;
};

// --- The message window ---------------------------------------------------------------------

bool story_waits(const Engine& e) {
    // Plain story mode counts only while a choice is up; the click wait and both reveals count
    // whatever the wait kind.
    return e.game_mode == mode::click_wait || e.game_mode == mode::text_reveal ||
           e.game_mode == mode::large_reveal ||
           (e.game_mode == mode::story && e.wait_kind == wait::choice);
}

// The buttons as the bar sees them, where the window procedure leaves the click to the bar.
void add_bar(const Engine& e, SpotList& spots) {
    // During a reveal without a choice wait this is false, so the text area is then the only place
    // offered.
    const bool runs = e.pending_effect == effect::none && e.batch_on == 0 &&
                      (e.game_mode == mode::click_wait || e.wait_kind == wait::choice);
    if (!runs) return;
    const auto button = [&](HotSpotKind kind, int bx) {
        // Cut down to the area where the bar takes clicks, so no point outside it is offered as
        // part of a button.
        spots.add(kind, 0, overlap(layout::button_box(bx), layout::bar_clicks), pointer_y_offset);
    };
    if (e.recollection_on == 0) {  // a recollection scene is neither loaded over nor saved
        button(HotSpotKind::load_button, layout::load_button_x);
        button(HotSpotKind::save_button, layout::save_button_x);
    }
    if (e.skip_on == 0 && e.wait_kind != wait::choice)
        button(HotSpotKind::skip_button, layout::skip_button_x);
}

void add_story(const Engine& e, SpotList& spots) {
    if (!story_waits(e)) return;
    // A click while the window is hidden only shows it again, while skipping only stops it.
    if (e.window_hidden != window_hidden::shown ||
        (e.skip_on == 1 && e.wait_kind != wait::choice)) {
        // A hidden window ends here even with a choice waiting: the choices are offered only once
        // the window is shown again.
        spots.add_read_on(layout::text_area);
        return;
    }
    add_bar(e, spots);
    if (e.wait_kind != wait::choice) {
        spots.add_read_on(layout::text_area);
        return;
    }
    for (int c = 1; c <= choice_count; ++c) {
        if (!choice_exists(e, c)) continue;
        // Choices count from 1 but their texts from 0, so choice 1 measures `choice_texts[0]`. The
        // box depends on that length and must be worked out for each text.
        const auto length =
            static_cast<int>(bounded_text(e.choice_texts[static_cast<std::size_t>(c - 1)]).size());
        spots.add(HotSpotKind::choice, c, layout::choice_box(c, length), 0);
    }
}

// --- The screens ---------------------------------------------------------------------------

void add_slot_screen(const Engine& e, SpotList& spots) {
    // The panel's place depends on the mode the screen was opened from as well; the rows and the
    // exit must share this one value to stay aligned.
    const int top = slot_panel_top(e.game_mode, e.previous_mode);
    for (int k = 0; k < save_slot_count; ++k) {
        // The load screen has nothing to load from an empty slot.
        if (e.game_mode == mode::load_screen && !slot_used(e, k)) continue;
        spots.add(HotSpotKind::slot, k, slot_row_box(top, k), pointer_y_offset);
    }
    spots.add(HotSpotKind::exit, 0, exit_click_box(top), pointer_y_offset);
}

// Relies on the numeric order of the phases: every step from `show_begins` on, other than the
// menu, takes a click anywhere, and an earlier step that is not the menu offers nothing.
void add_title(const Engine& e, SpotList& spots) {
    if (e.mode_step == title_phase::menu) {
        for (int band = 0; band < title_band_count; ++band)
            spots.add(HotSpotKind::title_item, band, title_band_box(band), pointer_y_offset);
    } else if (e.mode_step >= title_phase::show_begins) {
        spots.add_read_on(whole_screen);  // a click ends the picture show
    }
}

void add_new_game(SpotList& spots) {
    for (const NewGameArea& a : new_game_areas) {
        // An area without a label is the way back; labelled ones carry their subject number.
        if (a.label != nullptr) {
            spots.add(HotSpotKind::subject, a.subject, a.box, pointer_y_offset);
        } else {
            spots.add(HotSpotKind::back, 0, a.box, pointer_y_offset);
        }
    }
}

void add_recollection(const Engine& e, SpotList& spots) {
    for (int i = 0; i < recollection_scene_count; ++i) {
        // A scene that is not available leaves a gap: the later ones keep their index and row.
        if (!recollection_scene_available(e, i)) continue;
        // For scene 3 the top is 25 * 4 = 100, and a click at y 110 gives 110 / 25 - 1 = 3 again.
        const int top = recollection_row_h * (i + 1);  // the rows where y / 25 - 1 is i
        const HitBox rows{recollection_list.left, top, recollection_list.right,
                          top + recollection_row_h};
        spots.add(HotSpotKind::scene, i, overlap(recollection_list, rows), 0);
    }
    spots.add(HotSpotKind::back, 0, recollection_back, 0);
}

// Cells are tested by picture number but stored by their place on the page: slot 3 of page 6 is
// picture 123. Page buttons lean on screen, so upright boxes inside them are used; page 2 gets x
// 339 to 366, narrower than the pitch of 35. The page now open and the current track get no place.
void add_gallery_room(const Engine& e, SpotList& spots) {
    const GalleryState& g = e.gallery;
    for (int slot = 0; slot < gallery_cells_per_page; ++slot)
        if (gallery_cell_visible(e, gallery_cells_per_page * g.gallery_page + slot))
            spots.add(HotSpotKind::cell, slot, gallery_cell_box(slot), pointer_y_offset);
    spots.add(HotSpotKind::slide_show, 0, gallery_slide_show_box, pointer_y_offset);
    for (int page = 0; page <= gallery_last_page(e); ++page)
        if (page != g.gallery_page)
            spots.add(HotSpotKind::page_button, page, gallery_page_button_box(page),
                      pointer_y_offset);
    for (int row = 1; row <= gallery_music_rows; ++row)
        if (row != g.gallery_track)
            spots.add(HotSpotKind::music_row, row, gallery_music_row_box(row), pointer_y_offset);
    // The half of the switch that changes it; music that cannot play is never switched on.
    const int turn_to = g.gallery_music_off == 1 ? 0 : 1;
    // Value 0 is the upper half, y 10 to 45, and 1 the lower, 45 to 80. Turning off is offered
    // whatever the music state.
    if (turn_to == 1 || e.music_state != music_state::unavailable)
        spots.add(HotSpotKind::music_switch, turn_to, gallery_switch_half_box(turn_to),
                  pointer_y_offset);
    spots.add(HotSpotKind::exit, 0, gallery_exit, pointer_y_offset);
}

// The entry, room and page phases add nothing, so the list stays empty until the room is at rest.
void add_gallery(const Engine& e, SpotList& spots) {
    if (e.mode_step == gallery_phase::at_rest) {
        add_gallery_room(e, spots);
    } else if (e.mode_step == gallery_phase::slide_show ||
               e.mode_step == gallery_phase::full_picture) {
        spots.add_read_on(whole_screen);  // the next picture, or back to the room
    }
}

}  // namespace

std::vector<HotSpot> hot_spots(const Engine& e) {
    SpotList spots;
    switch (e.game_mode) {
        case mode::story:
        case mode::click_wait:
        case mode::text_reveal:
        case mode::large_reveal:
            // These four modes share one helper, which itself decides whether the story is waiting
            // for a click at all.
            add_story(e, spots);
            break;
        case mode::opening:
            spots.add_read_on(whole_screen);
            break;
        case mode::title:
            add_title(e, spots);
            break;
        case mode::load_screen:
        case mode::save_screen:
            add_slot_screen(e, spots);
            break;
        case mode::gallery:
            add_gallery(e, spots);
            break;
        case mode::recollection_menu:
            add_recollection(e, spots);
            break;
        case mode::staff_roll:
            // Before this step the staff roll yields an empty list.
            if (e.mode_step >= staff_roll_clickable_step) spots.add_read_on(whole_screen);
            break;
        case mode::confirm_box:
            spots.add(HotSpotKind::yes, 0, confirm_yes_box, pointer_y_offset);
            spots.add(HotSpotKind::no, 0, confirm_no_box, pointer_y_offset);
            break;
        case mode::new_game:
            add_new_game(spots);
            break;
        default:  // the timed wait, shutting down: no click acts
            break;
    }
    return spots.take();
}

// Returns string literals, so the caller never frees them. A new kind needs its own case here, or
// it comes out as "?".
const char* hot_spot_name(HotSpotKind kind) {
    switch (kind) {
        case HotSpotKind::read_on:
            return "read_on";
        case HotSpotKind::choice:
            return "choice";
        case HotSpotKind::load_button:
            return "load_button";
        case HotSpotKind::save_button:
            return "save_button";
        case HotSpotKind::skip_button:
            return "skip_button";
        case HotSpotKind::slot:
            return "slot";
        case HotSpotKind::exit:
            return "exit";
        case HotSpotKind::yes:
            return "yes";
        case HotSpotKind::no:
            return "no";
        case HotSpotKind::title_item:
            return "title_item";
        case HotSpotKind::subject:
            return "subject";
        case HotSpotKind::back:
            return "back";
        case HotSpotKind::scene:
            return "scene";
        case HotSpotKind::cell:
            return "cell";
        case HotSpotKind::page_button:
            return "page_button";
        case HotSpotKind::slide_show:
            return "slide_show";
        case HotSpotKind::music_row:
            return "music_row";
        case HotSpotKind::music_switch:
            return "music_switch";
    }
    return "?";
}

}  // namespace mirune
