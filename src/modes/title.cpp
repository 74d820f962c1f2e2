#include "modes/title.h"

#include <array>
#include <cstdint>
#include <optional>

#include "engine/effects.h"
#include "engine/game_modes.h"
#include "engine/menu.h"
#include "engine/mode_changes.h"
#include "engine/music_requests.h"
#include "engine/timing.h"
#include "graphics/fades.h"
#include "graphics/picture_loader.h"
#include "graphics/screen_parts.h"
#include "graphics/surfaces.h"
#include "modes/new_game.h"
#include "scenario/script_files.h"

namespace mirune {

namespace {

using screen_parts::copy_rect;
using screen_parts::read_pointer;
using screen_parts::show_rect;

// The transitions the title asks for.
constexpr std::int32_t fade_kind_to_black = 0;

constexpr std::int32_t title_music_track = 3;

using namespace title_phase;

constexpr std::uint32_t menu_pause = 4000;  // a title entered in the last 4 s waits for its menu
constexpr std::uint32_t idle_before_show = 15000;
constexpr std::uint32_t refresh_interval = 100;

constexpr Rect menu_area{190, 280, 260, 150};
constexpr int band_pitch = 30;

enum class MenuItem { new_game, load, gallery, recollection, quit };

constexpr Rect band_rect(int band) {
    return {menu_area.x, menu_area.y + band_pitch * band, menu_area.w, band_pitch};
}

// The band under the pointer (`pointer_x`, `pointer_y` as read, y plus 4), if any.
std::optional<int> hovered_band(const Engine& e) {
    for (int band = 0; band < title_band_count; ++band)
        if (title_band_box(band).contains(e.pointer_x, e.pointer_y)) return band;
    return std::nullopt;
}

// The picture show: each scene picture stays 3 s, each character picture 4 s.

constexpr std::array<ShowPicture, 12> picture_show{{
    {2, "162-206", effect::diagonal_wave, 3000},
    {3, "s_sato", effect::ordered_dissolve, 4000},
    {4, "144-102", effect::diagonal_wave, 3000},
    {5, "s_yui", effect::ordered_dissolve, 4000},
    {6, "172-202", effect::diagonal_wave, 3000},
    {7, "s_aya", effect::ordered_dissolve, 4000},
    {8, "252-207", effect::diagonal_wave, 3000},
    {9, "s_riho", effect::ordered_dissolve, 4000},
    {10, "351-203", effect::diagonal_wave, 3000},
    {11, "s_yuki", effect::ordered_dissolve, 4000},
    {12, "342-353", effect::diagonal_wave, 3000},
    {13, "s_nami", effect::ordered_dissolve, 4000},
}};
static_assert(picture_show.front().step == show_begins &&
              picture_show.back().step == last_show_phase - 1);

void draw_full_picture(Engine& e) {
    put_picture(e, e.work_surface, 0, 0, screen_w, screen_h, 0, 0, screen_h);
}

// True when more than `interval` ms have passed since `stamp`, measured as the unsigned
// difference now - stamp; otherwise notes when that will be.
bool more_than_since(Engine& e, std::uint32_t stamp, std::uint32_t interval) {
    if (e.platform.now_ms() - stamp > interval) return true;
    note_wake(e, stamp + interval + 1);
    return false;
}

// The menu leaves the click latch to the next mode, which consumes it.
void carry_out(Engine& e, MenuItem item) {
    switch (item) {
        case MenuItem::new_game:  // the screen is prepared before its first pass
            prepare_new_game(e);
            break;
        case MenuItem::load:
            enter_sub_screen(e, mode::load_screen);
            copy_rect(e, e.screen_surface, e.work_surface, Rect{0, 0, screen_w, screen_h});
            present_screen(e);  // without the highlight
            grey_menus(e, true);
            break;
        case MenuItem::gallery:
            enter_mode(e, mode::gallery);
            break;
        case MenuItem::recollection:
            enter_mode(e, mode::recollection_menu);
            break;
        case MenuItem::quit:
            enter_mode(e, mode::shutting_down);
            e.platform.post_message(Message{.type = MessageType::close});  // the quit question
            break;
    }
}

// Phase 0. The wait is measured as the unsigned difference now - `mode_clock`, so a stamp in the
// future (now + 13000, or the opening's now + 3500) reads as long past and shows the menu at once.
Progress wait_for_menu(Engine& e) {
    const std::uint32_t now = e.platform.now_ms();
    if (!more_than_since(e, e.mode_clock, menu_pause)) return Progress::idle;
    e.music_track = title_music_track;
    e.music_request = music_request::play_repeating;
    e.mode_step = menu;
    e.pending_effect = effect::ordered_dissolve;
    e.mode_clock = now;
    load_picture(e, "ptopmenu");
    draw_full_picture(e);
    e.title.refresh_clock = now;
    e.idle_clock = now;
    e.recollection_on = 0;
    return Progress::made;
}

// Phase 1: the highlight follows the pointer; a click on a band carries out its item.
Progress run_menu(Engine& e) {
    if (more_than_since(e, e.idle_clock, idle_before_show)) {
        e.mode_step = show_begins;
        return Progress::made;
    }
    if (!due(e, e.title.refresh_clock, refresh_interval) && e.click_latch != 1)
        return Progress::idle;
    e.title.refresh_clock = e.platform.now_ms();
    copy_rect(e, e.screen_surface, e.work_surface, menu_area);
    read_pointer(e);
    const std::optional<int> band = hovered_band(e);
    if (band) {
        const Rect r = band_rect(*band);
        bit_blt(e, e.screen_surface, r.x, r.y, r.w, r.h, nullptr, 0, 0, RasterOp::invert);
    }
    show_rect(e, menu_area);
    if (band && e.click_latch == 1) carry_out(e, static_cast<MenuItem>(*band));
    return Progress::made;
}

void load_show_picture(Engine& e, const ShowPicture& picture) {
    load_picture(e, picture.name);
    e.pending_effect = picture.effect;
}

// Phases 2 to 14: one picture after the other, then back to the menu.
Progress run_picture_show(Engine& e) {
    if (e.mode_step == show_begins) {
        e.mode_step = first_show_phase;
        load_show_picture(e, picture_show[0]);
        return Progress::made;
    }
    const std::size_t shown = std::size_t(e.mode_step - first_show_phase);
    if (!more_than_since(e, e.mode_clock, picture_show[shown].shown_ms)) return Progress::idle;
    if (e.mode_step == last_show_phase) {
        e.mode_step = waiting_for_menu;  // the menu comes on the next pass
    } else {
        load_show_picture(e, picture_show[shown + 1]);
        ++e.mode_step;
    }
    return Progress::made;
}

}  // namespace

std::span<const ShowPicture> picture_show_table() {
    return picture_show;
}

void go_to_title(Engine& e) {
    e.music_track = 0;
    e.music_request = music_request::stop;
    reset_engine_state(e);
    jump_to_label(e, "101-11");
    enter_mode(e, mode::title);
    e.click_latch = 0;
    e.mode_clock = title_menu_at_once(e);
}

Progress run_title(Engine& e) {
    if (e.pending_effect != effect::none) return Progress::idle;  // a transition runs first
    Progress progress = Progress::idle;
    if (e.click_latch == 1 && e.mode_step > menu) {  // a click stops the picture show
        e.click_latch = 0;
        e.mode_step = waiting_for_menu;
        run_fade(e, 0, 0, screen_w, screen_h, fade_kind_to_black);
        e.pending_effect = effect::tile_spiral;  // after a click stopped the show
        // A stamp ahead of now: the menu comes at once, in this same pass.
        e.mode_clock = e.platform.now_ms() + menu_pause;
        progress = Progress::made;
    }
    switch (e.mode_step) {
        case waiting_for_menu:
            progress |= wait_for_menu(e);
            break;
        case menu:
            progress |= run_menu(e);
            break;
        default:
            progress |= run_picture_show(e);
            break;
    }
    // A picture of the show was just loaded: it goes onto the work surface for its transition.
    if (e.mode_step > menu && e.pending_effect != effect::none) {
        e.mode_clock = e.platform.now_ms();
        draw_full_picture(e);
    }
    return progress;
}

}  // namespace mirune
