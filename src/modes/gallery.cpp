/*
 * Runs the picture gallery: a room with pages of small pictures, a music list and switch, a slide
 * show and full-size viewing. `run_gallery` walks the phases in order, so entering, building the
 * room, drawing a page and handling its clicks can happen in one pass. The state lives in
 * `e.gallery`; a click or the slide show puts a picture number in `show_index`, and the end of the
 * pass draws it. The work surface holds the part sheet and the saved backgrounds until a full-size
 * picture overwrites it, so the way back leads through the room phase, which rebuilds both.
 */
#include "modes/gallery.h"

#include "engine/effects.h"
#include "engine/game_modes.h"
#include "engine/mode_changes.h"
#include "engine/music_requests.h"
#include "engine/music_states.h"
#include "engine/timing.h"
#include "graphics/picture_loader.h"
#include "graphics/screen_parts.h"
#include "graphics/surfaces.h"

namespace mirune {

namespace {

using screen_parts::read_pointer;

// --- The pictures ------------------------------------------------------------------------------

// Names of up to 8 characters padded with NUL bytes; an empty name is an empty cell. Each line is
// one row of five cells of a page.
// clang-format off
constexpr char picture_names[gallery_picture_count][9] = {
    // Page 0
    "111-101", "123-101", "123-102", "123-105", "134-101",
    "134-212", "144-102", "144-251", "144-301", "144-302",
    "144-303", "144-304", "144-305", "144-306", "144-307",
    "144-308", "144-309", "162-151", "162-201", "162-202",
    // Page 1
    "162-203", "162-204", "162-205", "162-206", "172-201",
    "172-202", "172-203", "172-204", "172-205", "172-206",
    "173-202", "", "", "", "",
    "", "", "", "", "",
    // Page 2
    "220-101", "242-101", "242-102", "242-103", "242-104",
    "242-105", "242-106", "251-101", "251-102", "251-103",
    "251-104", "252-201", "252-202", "252-203", "252-204",
    "252-205", "252-206", "252-207", "252-208", "252-209",
    // Page 3
    "260-201", "260-202", "260-203", "262-201", "281-151",
    "281-201", "281-202", "281-203", "281-204", "281-205",
    "281-206", "282-101", "", "", "",
    "", "", "", "", "",
    // Page 4
    "310-152", "310-161", "342-301", "342-351", "342-352",
    "342-353", "342-354", "342-355", "342-451", "342-452",
    "351-301", "351-201", "351-202", "351-203", "351-204",
    "351-205", "351-206", "351-801", "351-802", "351-803",
    // Page 5
    "351-804", "352-901", "352-902", "352-903", "352-904",
    "352-905", "352-906", "361-201", "361-301", "361-302",
    "361-303", "361-304", "361-305", "361-306", "361-307",
    "361-308", "361-401", "", "", "",
    // Page 6
    "PE_06", "PE_07", "PE_10", "PE_11", "PE_12",
    "PE_13", "PE_14", "400-101", "400-102", "400-103",
    "400-104", "", "", "", "",
    "", "", "", "", "",
    // Page 7
    "122-201", "123-103", "123-104", "134-102", "134-103",
    "134-211", "134-221", "134-222", "135-101", "135-102",
    "171-101", "171-102", "172-101", "172-103", "172-112",
    "173-101", "173-201", "221-101", "231-101", "242-107",
    // Page 8
    "243-101", "260-151", "310-151", "310-162", "332-301",
    "333-201", "340-301", "342-201", "351-501", "352-301",
    "361-30A", "361-30C", "H_01", "H_02", "H_03",
    "H_04", "H_05", "H_06", "H_07", "H_08",
    // Page 9
    "H_09", "H_10", "H_11", "H_12", "H_13",
    "H_14", "H_15", "H_16", "H_17", "H_18",
    "H_19", "", "", "", "",
    "", "", "", "", "",
};
// clang-format on

constexpr int story_picture_end = 120;  // numbers below are the story pictures, pages 0 to 5
// Has to agree with `story_picture_end`: 120 numbers at 20 cells a page fill pages 0 to 5.
constexpr int story_page_end = 6;       // pages from here on open only when all are seen
constexpr int page_count = 10;
constexpr int cell_columns = 5;

namespace phase = gallery_phase;

constexpr std::uint32_t frame_interval = 70;    // ms from one animation frame to the next
constexpr std::uint32_t slide_interval = 5000;  // ms a slide stays when the show runs by itself

// --- Parts on the work surface, from the sheet "PArtWork" --------------------------------------

constexpr Point frame_part{0, 0};        // the highlight frame, ORed on
// ANDing the mask first blanks the pixels the frame will occupy, so the OR that follows puts the
// frame's own colours there.
constexpr Point frame_mask_part{0, 74};  // its mask, ANDed first
constexpr Point frame_keep{0, 148};      // what the frame covers
constexpr int frame_w = 92, frame_h = 74;
constexpr Point switch_keep{140, 0};  // the room's music switch
constexpr Point glow_mask{190, 0};
// Scratch space: each animation frame builds the masked glow here before it goes to the screen.
constexpr Point glow_composed{190, 35};
constexpr int glow_w = 50, glow_h = 35;
constexpr Point marker_keep{0, 420};  // what the page marker covers
constexpr int marker_size = 16;
constexpr int marker_frames = 16;
constexpr int glow_phases = 32;
constexpr int digit_w = 15, digit_h = 25;
constexpr Rect badge{465, 424, 175, 55};        // the same place on both surfaces
// Copied from the freshly drawn room before any small picture is on it, so `draw_page` can blank a
// cell from here.
constexpr Rect room_places{100, 80, 540, 345};  // the room's empty cells, kept on the work surface

// Sixteen shades in two rows of eight, for t from 0 to 15: t = 10 gives x 240 + 50 * 2 = 340 and y
// 35.
Point glow_colour(int t) {
    return {240 + 50 * (t % 8), 35 * (t / 8)};
}
Point digit_part(int d) {
    return {300 + 15 * d, 450};
}
Point marker_mask(int f) {
    return {16 * f, 440};
}
Point marker_picture(int f) {
    return {16 * f, 460};
}

// --- Places on the screen ---------------------------------------------------------------------

constexpr Rect music_switch{10, 10, 50, 70};
constexpr Rect music_title{85, 25, 380, 30};
constexpr int track_marker_w = 6, track_marker_h = 12;
constexpr int digits_y = 440;
constexpr int hundreds_x = 107, tens_x = 123, units_x = 139;
constexpr int cell_w = 95, cell_h = 75;

// Slots count along the rows from the top left: slot 7 is row 1, column 2, so its cell starts at x
// 320, y 180.
Rect cell_rect(int slot) {
    const int r = slot / cell_columns, c = slot % cell_columns;
    return {120 + 100 * c, 100 + 80 * r, cell_w, cell_h};
}
// Starts 6 pixels left of and 7 above the cell, so the frame also covers room background, which is
// why its area is saved separately.
Point frame_place(int slot) {
    const int r = slot / cell_columns, c = slot % cell_columns;
    return {114 + 100 * c, 93 + 80 * r};
}
Point marker_place(int page) {
    return {260 + 35 * page, 409};
}
Point track_marker(int track) {
    return {49, 132 + 25 * track};
}
// The switch is two halves of 35 lines: 0 (music on) puts the glow at y 10, 1 (music off) at y 45.
Point glow_place(int music_off) {
    return {10, 10 + glow_h * music_off};
}

// A w by h copy from `from` of `src` to `to` of `dst`.
void blt(Engine& e, Surface& dst, Point to, int w, int h, const Surface& src, Point from,
         RasterOp op = RasterOp::copy) {
    bit_blt(e, dst, to.x, to.y, w, h, &src, from.x, from.y, op);
}

// --- Which pictures the reader may see --------------------------------------------------------

bool named(int n) {
    return picture_names[n][0] != 0;
}
// Numbers at or past `flag_count` count as unseen instead of being read beyond the flags. There is
// no lower check, so n must not be negative.
bool seen(const Engine& e, int n) {
    return n < flag_count && e.cg_seen[std::size_t(n)] != 0;
}

// Shown on its page: seen, or on an extra page. An empty cell never is, whatever its flag says.
bool visible(const Engine& e, int n) {
    return named(n) && (seen(e, n) || n / gallery_cells_per_page >= story_page_end);
}

// Stricter than `visible`: an extra picture without its own flag joins the slide show only once
// `all_seen` is set.
bool eligible(const Engine& e, int n) {
    return named(n) && (seen(e, n) || (e.gallery.all_seen == 1 && n >= story_picture_end));
}

// Turns a cell of the open page into an index of `picture_names`: page 3, slot 7 is 20 * 3 + 7 =
// 67.
int number_of(const Engine& e, int slot) {
    return gallery_cells_per_page * e.gallery.gallery_page + slot;
}

// --- Phases 0 to 2 -----------------------------------------------------------------------------

void enter(Engine& e) {
    GalleryState& g = e.gallery;
    e.music_request = music_request::stop;
    // Worked out anew by `draw_completion` when the room is built; until then the extra pages stay
    // closed.
    g.all_seen = 0;
    g.gallery_music_off = 1;
    g.gallery_page = 0;
    g.gallery_track = 1;
    g.marker_frame = 0;
    g.glow_phase = 0;
    g.show_index = -1;
    e.pace_clock = e.platform.now_ms();
    e.mode_step = phase::room;
}

// The source line counts from the bottom of a 360-line sheet with 30 lines a title: track 1 reads
// from 330, the topmost strip, and track 12 from 0.
void draw_title_strip(Engine& e) {
    load_picture(e, "PArtMt");
    const Rect& t = music_title;
    put_picture(e, e.screen_surface, t.x, t.y, t.w, t.h, 0, 360 - 30 * e.gallery.gallery_track,
                360);
}

void draw_digit(Engine& e, int digit, int x) {
    blt(e, e.screen_surface, {x, digits_y}, digit_w, digit_h, e.work_surface, digit_part(digit));
}

// Counts named story cells, leaving out empty ones and the extra pages. The table names exactly
// 100 of them, so the percentage equals the number seen. The division rounds down, so 100 comes up
// only when none is missing, even if the table changes.
void draw_completion(Engine& e) {
    int total = 0, seen_count = 0;
    for (int n = 0; n < story_picture_end; ++n) {
        if (!named(n)) continue;
        ++total;
        if (seen(e, n)) ++seen_count;
    }
    const int per_cent = seen_count * 100 / total;
    // Full completion also opens the extra pages and copies the badge from the part sheet to the
    // screen.
    if (per_cent == 100) {
        draw_digit(e, 1, hundreds_x);
        draw_digit(e, 0, tens_x);
        draw_digit(e, 0, units_x);
        e.gallery.all_seen = 1;
        screen_parts::copy_rect(e, e.screen_surface, e.work_surface, badge);
        return;
    }
    // No leading zero: 7 per cent draws a single digit in the units place.
    if (per_cent >= 10) draw_digit(e, per_cent / 10, tens_x);
    draw_digit(e, per_cent % 10, units_x);
}

void build_room(Engine& e) {
    // The rebuilt room has no frame on it; a stale slot here would make `follow_pointer` put back
    // old pixels.
    e.gallery.hovered_slot = -1;
    load_picture(e, "PArtWork");
    // The sheet must go in before the copies below, since it fills the whole work surface and
    // would wipe out the backgrounds saved there.
    put_picture(e, e.work_surface, 0, 0, screen_w, screen_h, 0, 0, screen_h);
    load_picture(e, "PArtRoom");
    put_picture(e, e.screen_surface, 0, 0, screen_w, screen_h, 0, 0, screen_h);
    screen_parts::copy_rect(e, e.work_surface, e.screen_surface, room_places);
    blt(e, e.work_surface, switch_keep, music_switch.w, music_switch.h, e.screen_surface,
        {music_switch.x, music_switch.y});
    draw_completion(e);
    draw_title_strip(e);
    e.pending_effect = effect::vertical_blinds;  // brings the room in
    e.mode_step = phase::page;
}

void draw_page(Engine& e) {
    GalleryState& g = e.gallery;
    char name[] = "PArtP0";
    // One character holds the page number, which suffices for pages 0 to 9.
    name[5] = static_cast<char>('0' + g.gallery_page);
    load_picture(e, name);
    for (int slot = 0; slot < gallery_cells_per_page; ++slot) {
        const Rect r = cell_rect(slot);
        if (visible(e, number_of(e, slot))) {
            // The small picture sits at the same place in the page picture.
            put_picture(e, e.screen_surface, r.x, r.y, r.w, r.h, r.x, screen_h - r.y - r.h,
                        screen_h);
        } else {
            // Blanking is needed on a page change, where the previous page's picture may still be
            // in this cell.
            screen_parts::copy_rect(e, e.screen_surface, e.work_surface, r);
        }
    }
    // Saved once the page is drawn and before the first animation frame puts the marker on it.
    blt(e, e.work_surface, marker_keep, marker_size, marker_size, e.screen_surface,
        marker_place(g.gallery_page));
    // `rest_in_room` follows in the same pass, and a click made before this page was drawn must
    // not act on it.
    e.click_latch = 0;
    e.right_click_latch = 0;
    e.mode_step = phase::at_rest;
}

// --- Phase 3: the room at rest ----------------------------------------------------------------

int slot_under(int x, int y) {
    for (int slot = 0; slot < gallery_cells_per_page; ++slot)
        if (gallery_cell_box(slot).contains(x, y)) return slot;
    return -1;
}

// Moves the highlight frame to the cell under the pointer; true when anything changed.
bool follow_pointer(Engine& e, int h) {
    GalleryState& g = e.gallery;
    if (h == g.hovered_slot) return false;
    if (g.hovered_slot >= 0 && visible(e, number_of(e, g.hovered_slot)))
        blt(e, e.screen_surface, frame_place(g.hovered_slot), frame_w, frame_h, e.work_surface,
            frame_keep);
    g.hovered_slot = h;
    if (h >= 0 && visible(e, number_of(e, h))) {
        const Point at = frame_place(h);
        blt(e, e.work_surface, frame_keep, frame_w, frame_h, e.screen_surface, at);
        blt(e, e.screen_surface, at, frame_w, frame_h, e.work_surface, frame_mask_part,
            RasterOp::and_source);
        blt(e, e.screen_surface, at, frame_w, frame_h, e.work_surface, frame_part,
            RasterOp::or_source);
    }
    return true;
}

// Uses the current `gallery_page`, so call it before the page number changes.
void restore_marker(Engine& e) {
    blt(e, e.screen_surface, marker_place(e.gallery.gallery_page), marker_size, marker_size,
        e.work_surface, marker_keep);
}

// One frame of the page marker and of the glow on the music switch and the track marker.
void draw_animation_frame(Engine& e) {
    GalleryState& g = e.gallery;
    const Point marker = marker_place(g.gallery_page);
    restore_marker(e);
    blt(e, e.screen_surface, marker, marker_size, marker_size, e.work_surface,
        marker_mask(g.marker_frame), RasterOp::and_source);
    blt(e, e.screen_surface, marker, marker_size, marker_size, e.work_surface,
        marker_picture(g.marker_frame), RasterOp::or_source);

    // Makes the glow rise and fall: phases 0 to 15 give t 0 to 15, phases 16 to 31 give 15 back to
    // 0.
    const int t = g.glow_phase < 16 ? g.glow_phase : 31 - g.glow_phase;
    // The glow is ORed on, so without this clean copy the shades of successive frames would pile
    // up.
    blt(e, e.screen_surface, {music_switch.x, music_switch.y}, music_switch.w, music_switch.h,
        e.work_surface, switch_keep);
    // Mask, then AND with the shade, leaves the glow in the mask's shape; the OR then lays it on
    // the chosen half of the switch.
    blt(e, e.work_surface, glow_composed, glow_w, glow_h, e.work_surface, glow_mask);
    blt(e, e.work_surface, glow_composed, glow_w, glow_h, e.work_surface, glow_colour(t),
        RasterOp::and_source);
    blt(e, e.screen_surface, glow_place(g.gallery_music_off), glow_w, glow_h, e.work_surface,
        glow_composed, RasterOp::or_source);
    blt(e, e.screen_surface, track_marker(g.gallery_track), track_marker_w, track_marker_h,
        e.work_surface, glow_colour(t));

    g.marker_frame = (g.marker_frame + 1) % marker_frames;
    g.glow_phase = (g.glow_phase + 1) % glow_phases;
    // Here the clock holds the time the next frame is due, which is why the caller tests it with a
    // delay of 0.
    e.pace_clock = e.platform.now_ms() + frame_interval;
}

// The track the list's row names, played repeating after a left click, once after a right one.
void request_track(Engine& e, int row) {
    e.music_track = row + 1;
    e.music_request = e.click_latch == 1 ? music_request::play_repeating : music_request::play_once;
}

void click_page_strip(Engine& e, int x, int y) {
    GalleryState& g = e.gallery;
    // Takes out a shift that depends on the height, so the slanted strip can be divided as if it
    // were upright.
    const int u = x - gallery_lean(y);
    if (u < gallery_first_page_u) {
        // A left click starts a show that runs by itself, a right click one that waits for clicks.
        // Position -1 tells `run_slide_show` to bring the first picture at once.
        g.slide_auto = e.click_latch == 1 ? 1 : 0;
        g.slide_pos = -1;
        e.mode_step = phase::slide_show;
        return;
    }
    const int p = (u - gallery_first_page_u) / gallery_page_pitch;
    // Pages not yet open and the page already shown are ignored.
    if (p > gallery_last_page(e) || p == g.gallery_page) return;
    // The marker has to be lifted while `gallery_page` still names its old place.
    restore_marker(e);
    g.gallery_page = p;
    e.mode_step = phase::page;
}

void click_music_list(Engine& e, int y) {
    GalleryState& g = e.gallery;
    const int row = gallery_music_row_at(y);
    if (row == g.gallery_track) return;
    // Animation frames paint the marker of the current track alone, so the old one is set back to
    // the first shade here or it would keep its last glow.
    blt(e, e.screen_surface, track_marker(g.gallery_track), track_marker_w, track_marker_h,
        e.work_surface, glow_colour(0));
    g.gallery_track = row;
    draw_title_strip(e);
    // With the switch off the choice is just remembered; turning the switch on later requests this
    // track.
    if (e.music_state != music_state::unavailable && g.gallery_music_off == 0)
        request_track(e, row);
}

void click_music_switch(Engine& e, int y) {
    GalleryState& g = e.gallery;
    const int o = gallery_switch_half_at(y);
    if (o == g.gallery_music_off) return;
    blt(e, e.screen_surface, {music_switch.x, music_switch.y}, music_switch.w, music_switch.h,
        e.work_surface, switch_keep);
    g.gallery_music_off = o;
    if (o == 1) {
        e.music_track = 0;
        e.music_request = music_request::stop;
    } else if (e.music_state == music_state::unavailable) {
        // Without music the switch falls back to off, so the glow does not claim that something
        // plays.
        g.gallery_music_off = 1;
        e.music_request = music_request::stop;
    } else {
        request_track(e, g.gallery_track);
    }
}

// Areas are tried in this order and the first match takes the click; a click on a hidden cell
// therefore does nothing. Left and right clicks both come here, and the handlers tell them apart
// where it matters.
void click_in_room(Engine& e, int h) {
    const int x = e.pointer_x, y = e.pointer_y;
    if (gallery_exit.contains(x, y)) {
        enter_mode(e, mode::title);
    } else if (gallery_page_strip.contains(x, y)) {
        click_page_strip(e, x, y);
    } else if (h >= 0) {
        if (visible(e, number_of(e, h))) {
            e.gallery.show_index = number_of(e, h);
            e.mode_step = phase::full_picture;
        }
    } else if (gallery_music_list.contains(x, y)) {
        click_music_list(e, y);
    } else if (gallery_music_switch.contains(x, y)) {
        click_music_switch(e, y);
    }
}

Progress rest_in_room(Engine& e, bool& redraw) {
    Progress progress = Progress::idle;
    read_pointer(e);
    const int h = slot_under(e.pointer_x, e.pointer_y);
    if (follow_pointer(e, h)) {
        redraw = true;
        progress = Progress::made;
    }
    if (due(e, e.pace_clock, 0)) {
        draw_animation_frame(e);
        redraw = true;
        progress = Progress::made;
    }
    // Handled after the highlight has followed the pointer, so `h` and the frame on the screen
    // agree with the click position.
    if (e.click_latch == 1 || e.right_click_latch == 1) {
        click_in_room(e, h);
        progress = Progress::made;
    }
    return progress;
}

// --- Phases 4 and 5, and the picture at full size ---------------------------------------------

Progress run_slide_show(Engine& e) {
    GalleryState& g = e.gallery;
    Progress progress = Progress::idle;
    if (g.slide_pos == -1) {  // the first picture comes at once
        g.slide_pos = 0;
        // Stands in for a left click so that the test below passes without waiting; the end of the
        // pass clears it.
        e.click_latch = 1;
        progress = Progress::made;
    }
    // A left click also advances a show that runs by itself, and wins over a right click latched
    // in the same pass.
    const bool advance = (g.slide_auto == 1 && due(e, e.anim_clock, 0)) || e.click_latch == 1;
    if (!advance) {
        if (e.right_click_latch == 1) {
            e.mode_step = phase::room;
            return Progress::made;
        }
        return progress;
    }
    // Set on each advance, so a slide brought by a click also gets its full 5 seconds.
    e.anim_clock = e.platform.now_ms() + slide_interval;
    const int end = g.all_seen == 1 ? gallery_picture_count : story_picture_end;
    // Steps over unseen and empty cells: after number 30, numbers 31 to 39 have no name, so 40 is
    // the next candidate. `slide_pos` grows each time round, so the loop ends even if nothing is
    // eligible.
    for (;;) {
        const int n = g.slide_pos++;
        if (n >= end) {
            // The room check in `run_gallery` has already gone by, so the rebuild comes with the
            // next pass.
            e.mode_step = phase::room;
            break;
        }
        if (eligible(e, n)) {
            g.show_index = n;
            break;
        }
    }
    return Progress::made;
}

// Names beginning "PE" are the endings' pictures, 320 pixels wide.
bool is_ending_picture(const char* name) {
    return name[0] == 'P' && name[1] == 'E';
}

// Draws over the whole work surface, part sheet and saved backgrounds included. `show_index` must
// hold a valid table number.
void show_picture(Engine& e) {
    GalleryState& g = e.gallery;
    const char* name = picture_names[g.show_index];
    load_picture(e, name);
    if (is_ending_picture(name)) {
        constexpr int band = 160, width = 320;
        put_picture(e, e.work_surface, band, 0, width, screen_h, 0, 0, screen_h);
        // Blackens the 160 columns on either side, since 160 + 320 + 160 fills the width and the
        // old contents would show there.
        bit_blt(e, e.work_surface, 0, 0, band, screen_h, nullptr, 0, 0, RasterOp::black);
        bit_blt(e, e.work_surface, band + width, 0, band, screen_h, nullptr, 0, 0, RasterOp::black);
    } else {
        put_picture(e, e.work_surface, 0, 0, screen_w, screen_h, 0, 0, screen_h);
    }
    // Marks the request as done; in the full-picture phase this is what lets a later click close
    // the picture.
    g.show_index = -1;
    e.pending_effect = effect::ordered_dissolve;  // shows it
}

}  // namespace

// The number goes straight into the table, so it must be from 0 to `gallery_picture_count` - 1.
bool gallery_cell_visible(const Engine& e, int number) {
    return visible(e, number);
}

int gallery_last_page(const Engine& e) {
    return e.gallery.all_seen == 1 ? page_count - 1 : story_page_end - 1;
}

// Gives an empty view both for a number outside the table and for an empty cell. The view points
// into the constant table, so it stays valid.
std::string_view gallery_picture_name(int number) {
    if (number < 0 || number >= gallery_picture_count) return {};
    return picture_names[number];
}

Progress run_gallery(Engine& e) {
    GalleryState& g = e.gallery;
    Progress progress = Progress::idle;
    bool redraw = false;

    // A phase that moves on to a later one goes on with it in the same pass.
    if (e.mode_step == phase::entry) {
        enter(e);
        progress = Progress::made;
    }
    if (e.mode_step == phase::room) {
        build_room(e);
        progress = Progress::made;
    }
    if (e.mode_step == phase::page) {
        draw_page(e);
        redraw = true;
        progress = Progress::made;
    }
    if (e.mode_step == phase::at_rest) progress |= rest_in_room(e, redraw);
    if (e.mode_step == phase::slide_show) progress |= run_slide_show(e);
    // A picture chosen from the page this pass is still waiting in `show_index`.
    if (e.mode_step == phase::full_picture && g.show_index == -1 &&
        (e.click_latch == 1 || e.right_click_latch == 1)) {
        // Takes effect in the next pass, as the room phase was tested further up.
        e.mode_step = phase::room;
        progress = Progress::made;
    }

    if (g.show_index >= 0) {
        show_picture(e);
        redraw = true;
        progress = Progress::made;
    }

    // The menu bar's Music Off turns the switch off too.
    if (g.gallery_music_off == 0 && e.music_state == music_state::off) {
        g.gallery_music_off = 1;
        e.music_track = 0;
        e.music_request = music_request::stop;
        progress = Progress::made;
    }
    // A click that hit nothing still counts as progress.
    if (e.click_latch != 0 || e.right_click_latch != 0) progress = Progress::made;
    // Cleared last because the handlers above read the latches; a click is thus good for one pass.
    e.click_latch = 0;
    e.right_click_latch = 0;
    // With an effect pending, the new picture is left for the effect to bring in; presenting it
    // here would show it too early.
    if (redraw && e.pending_effect == effect::none) present_screen(e);
    return progress;
}

}  // namespace mirune
