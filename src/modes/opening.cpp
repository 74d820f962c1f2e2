/*
 * Plays a sprite animation from two constant tables, then hands over to the title. The pass that
 * finds the mode step at 0 loads the pictures and resets the state; from then on the mode step is
 * the frame counter. A due pass lets at most one table row change a slot, redraws the slots on the
 * screen surface, copies the stage to the window and advances the counter, which also cues the
 * sounds. The work surface and the picture buffer are the sprite sources until the logo replaces
 * them, so nothing else may overwrite them meanwhile.
 */
#include "modes/opening.h"

#include <array>
#include <cstdint>
#include <span>

#include "engine/effects.h"
#include "engine/game_modes.h"
#include "engine/mode_changes.h"
#include "engine/music_requests.h"
#include "engine/timing.h"
#include "graphics/blits.h"
#include "graphics/picture_loader.h"
#include "graphics/surfaces.h"
#include "resources/sounds.h"

namespace mirune {

namespace {

// Rows name a frame by its index here, so the order must not change. Frames that share a slot
// replace one another: frames 0 to 11 share slot 0, so showing frame 1 removes frame 0.
constexpr std::array<SpriteFrame, 35> opening_sprites{{
    {0, 0, 92, 88, 0},        // 0
    {92, 0, 92, 88, 0},       // 1
    {184, 0, 92, 88, 0},      // 2
    {276, 0, 92, 88, 0},      // 3
    {368, 0, 92, 88, 0},      // 4
    {460, 0, 92, 88, 0},      // 5
    {0, 88, 92, 88, 0},       // 6
    {92, 88, 92, 88, 0},      // 7
    {184, 88, 92, 88, 0},     // 8
    {276, 88, 92, 88, 0},     // 9
    {368, 88, 92, 88, 0},     // 10
    {460, 88, 92, 88, 0},     // 11
    {0, 176, 104, 104, 1},    // 12
    {104, 176, 104, 104, 1},  // 13
    {208, 176, 104, 104, 1},  // 14
    {312, 176, 104, 104, 1},  // 15
    {416, 176, 104, 104, 1},  // 16
    {520, 176, 104, 104, 1},  // 17
    {0, 280, 104, 104, 1},    // 18
    {104, 280, 120, 104, 1},  // 19
    {0, 384, 80, 80, 1},      // 20
    {80, 384, 80, 80, 1},     // 21
    {160, 384, 80, 80, 1},    // 22
    {240, 384, 80, 80, 1},    // 23
    {320, 384, 80, 80, 1},    // 24
    {400, 384, 80, 80, 1},    // 25
    {0, 464, 92, 112, 3},     // 26
    {92, 464, 92, 112, 3},    // 27
    {184, 464, 100, 100, 2},  // 28
    {284, 464, 100, 100, 2},  // 29
    {384, 464, 100, 100, 2},  // 30
    {484, 464, 46, 43, 2},    // 31
    {530, 464, 46, 43, 2},    // 32
    {576, 464, 46, 43, 2},    // 33
    {224, 280, 302, 67, 4},   // 34
}};

// The choreography, in increasing order of step; the closing zero row never matches.
constexpr std::array<OpeningRow, 122> opening_rows{{
    {29, 0, -80, 277},    {31, 0, -72, 277},   {33, 0, -64, 277},    {35, 0, -56, 277},
    {37, 0, -48, 277},    {40, 2, -48, 277},   {42, 1, -48, 277},    {48, 2, -48, 277},
    {50, 0, -48, 277},    {52, 2, -48, 277},   {54, 1, -48, 277},    {61, 12, 630, 260},
    {62, 12, 620, 260},   {63, 12, 610, 260},  {64, 12, 600, 260},   {65, 12, 590, 260},
    {66, 12, 580, 260},   {67, 12, 570, 260},  {72, 1, -40, 277},    {74, 3, -20, 277},
    {76, 4, 0, 277},      {78, 3, 20, 277},    {80, 4, 40, 277},     {82, 3, 60, 277},
    {84, 4, 80, 277},     {86, 3, 100, 277},   {88, 4, 120, 277},    {90, 1, 120, 277},
    {91, 13, 560, 260},   {94, 14, 550, 260},  {95, 6, 120, 250},    {96, 27, 530, 148},
    {97, 5, 100, 230},    {98, 31, 160, 190},  {99, 26, 530, 148},   {100, 5, 85, 210},
    {101, 31, 145, 170},  {102, 27, 530, 148}, {103, 5, 60, 205},    {104, 31, 0, 0},
    {105, 5, 50, 210},    {107, 5, 45, 230},   {109, 6, 35, 250},    {111, 6, 30, 277},
    {112, 1, 30, 277},    {133, 17, 540, 260}, {134, 27, 0, 0},      {135, 15, 530, 260},
    {136, 7, 30, 277},    {137, 17, 510, 260}, {138, 8, 30, 277},    {139, 16, 490, 260},
    {140, 9, 30, 277},    {141, 17, 470, 260}, {142, 10, 30, 277},   {143, 15, 450, 260},
    {144, 11, 30, 277},   {145, 17, 430, 260}, {146, 32, 115, 240},  {147, 16, 410, 260},
    {148, 33, 115, 240},  {149, 17, 385, 260}, {150, 9, 30, 277},    {151, 15, 360, 260},
    {152, 33, 0, 0},      {153, 17, 335, 260}, {154, 34, -200, 205}, {155, 16, 310, 260},
    {156, 34, -155, 225}, {157, 17, 285, 260}, {158, 34, -85, 235},  {159, 15, 260, 240},
    {160, 34, -15, 240},  {161, 29, 250, 200}, {162, 34, 70, 235},   {163, 20, 290, 240},
    {164, 29, 0, 0},      {165, 34, 145, 220}, {166, 21, 340, 220},  {167, 22, 380, 210},
    {168, 34, 230, 200},  {169, 23, 410, 220}, {170, 25, 440, 240},  {171, 34, 320, 170},
    {172, 24, 470, 284},  {173, 20, 510, 284}, {174, 34, 460, 120},  {175, 21, 550, 284},
    {176, 22, 590, 284},  {177, 34, 0, 0},     {178, 22, 0, 0},      {187, 15, 600, 260},
    {189, 17, 550, 260},  {190, 34, 580, 180}, {191, 16, 500, 260},  {192, 34, 520, 190},
    {193, 17, 450, 260},  {194, 34, 460, 200}, {195, 15, 400, 260},  {196, 34, 400, 210},
    {197, 17, 350, 260},  {198, 34, 350, 220}, {199, 28, 310, 210},  {200, 18, 320, 260},
    {201, 30, 300, 210},  {202, 34, 310, 200}, {203, 18, 300, 260},  {204, 30, 0, 0},
    {205, 19, 270, 260},  {206, 34, 270, 220}, {207, 19, 255, 260},  {208, 34, 230, 240},
    {209, 19, 250, 260},  {210, 34, 200, 260}, {211, 29, 250, 260},  {212, 34, 190, 230},
    {214, 34, 175, 210},  {215, 29, 0, 0},     {216, 34, 154, 203},  {219, 1, 30, 277},
    {222, 0, 30, 277},    {0, 0, 0, 0},  // never matches
}};

// Not 0, which would run the start again. From 25 to 240 there are 215 passes of more than 50 ms,
// so an uncut opening lasts at least 10.75 s. The first row, step 29, applies at counter 30, after
// five black frames.
constexpr std::int32_t first_frame = 25;  // the frame counter's start
constexpr std::int32_t last_frame = 240;  // the opening ends when the counter reaches it
constexpr std::int32_t first_keyed_frame = 12;
// Subtracted from a keyed frame's y to get its row in "chr_anm2" alone: frame 12 goes from 176 to
// 0, frame 34 from 280 to 104.
constexpr std::int32_t sheet_top = 176;       // where "chr_anm2" begins in the sprite sheet
constexpr std::uint32_t frame_interval = 50;  // ms; a frame is due when more have passed
// The lowest sprite in the rows ends at 277 + 88 = 365. One reaching below 380 would not be erased
// between frames, nor would that part be copied to the window.
constexpr Rect stage{0, 0, screen_w, 380};    // the rows the sprites play in; below stays black

constexpr int onto_screen = 1;  // the keyed blit's target
constexpr std::int32_t opening_music_track = 2;
constexpr int arpeggio_wave = 127;  // when the counter becomes 161
constexpr int chime_wave = 110;     // when it becomes 199 and 211

// The opening's own pictures: the unkeyed frames onto the top of a black work surface, the
// keyed sheet left in the picture buffer; screen and window go black.
void start_opening(Engine& e) {
    // A press left over from before would otherwise end the opening on its first frame.
    e.click_latch = 0;
    fill_black(e, e.work_surface);
    load_picture(e, "chr_anm1");
    put_picture(e, e.work_surface, 0, 0, screen_w, sheet_top, 0, 0, sheet_top);
    // This load replaces "chr_anm1" in the picture buffer, so that sheet has to be on the work
    // surface already.
    load_picture(e, "chr_anm2");
    fill_black(e, e.screen_surface);
    fill_black(e, e.window_surface);
    // The cursor and the slots live in the engine and outlast a run, so both go back to their
    // start here for the opening to play again from its first row.
    e.opening.opening_row = 0;
    e.opening.opening_slots = {};
    e.anim_clock = e.platform.now_ms();
    e.mode_step = first_frame;
    e.music_track = opening_music_track;
    e.music_request = music_request::play_once;
}

// At most one row a frame: the one whose step is the frame just shown.
void apply_due_row(Engine& e) {
    const OpeningRow& row = opening_rows[std::size_t(e.opening.opening_row)];
    // The match is exact and the cursor moves only on a match, so steps must strictly increase: a
    // repeated or smaller step would never match and would hold up every later row. On the closing
    // row the cursor rests inside the table, since the counter never gets down to 1.
    if (e.mode_step - 1 != row.step) return;
    const SpriteFrame& sprite = opening_sprites[std::size_t(row.frame)];
    // A row that empties a slot still needs a frame, as only the frame tells which slot: {104, 31,
    // 0, 0} clears slot 2.
    e.opening.opening_slots[std::size_t(sprite.slot)] = OpeningSlot{row.frame, row.x, row.y};
    ++e.opening.opening_row;
}

void draw_slot(Engine& e, const OpeningSlot& slot) {
    // A sprite therefore cannot be shown at exactly (0, 0), though either coordinate alone may be
    // 0, as in {76, 4, 0, 277}.
    if (slot.x == 0 && slot.y == 0) return;  // empty
    const SpriteFrame& f = opening_sprites[std::size_t(slot.frame)];
    if (slot.frame < first_keyed_frame) {
        bit_blt(e, e.screen_surface, slot.x, slot.y, f.w, f.h, &e.work_surface, f.x, f.y,
                RasterOp::copy);
        return;
    }
    // The pixels follow the bitmap's 14-byte file header and 40-byte info header.
    const std::span<const std::uint8_t> sheet = std::span(e.picture_buffer).subspan(54);
    keyed_blit_from_sheet(e, sheet, onto_screen, slot.x, slot.y, f.w, f.h, f.x, f.y - sheet_top);
}

void play_sound(Engine& e, int id) {
    e.platform.play_wave(wave_resource(id));
}

// The logo comes through the white fade, and the title shows its menu once that is over (or
// 7.5 s after now, should the fade take from 3.5 to 7.5 s).
void end_opening(Engine& e) {
    // The press that cut the opening short is used up here and not left for the title.
    e.click_latch = 0;
    load_picture(e, "logo");
    // This overwrites the unkeyed frames, so no slot can be drawn correctly after it.
    put_picture(e, e.work_surface, 0, 0, screen_w, screen_h, 0, 0, screen_h);
    e.pending_effect = effect::fade_to_white;  // the logo's transition
    enter_mode(e, mode::title);
    e.mode_clock = e.platform.now_ms() + 3500;
    e.music_track = 0;
    e.music_request = music_request::stop;
}

}  // namespace

std::span<const SpriteFrame> opening_sprite_table() {
    return opening_sprites;
}
std::span<const OpeningRow> opening_row_table() {
    return opening_rows;
}

Progress run_opening(Engine& e) {
    if (e.mode_step == 0) {
        start_opening(e);
        return Progress::made;
    }
    if (!due(e, e.anim_clock, frame_interval)) return Progress::idle;
    // The clock restarts from the present time, so a late pass delays the rest of the animation
    // and no frame or row is skipped to catch up.
    e.anim_clock = e.platform.now_ms();

    apply_due_row(e);
    // Clearing the whole stage first keeps moving sprites from leaving trails.
    bit_blt(e, e.screen_surface, stage.x, stage.y, stage.w, stage.h, nullptr, 0, 0,
            RasterOp::black);
    // Slots are drawn in index order, so a higher slot covers a lower one where they overlap.
    for (const OpeningSlot& slot : e.opening.opening_slots) draw_slot(e, slot);
    bit_blt(e, e.window_surface, stage.x, stage.y, stage.w, stage.h, &e.screen_surface, stage.x,
            stage.y, RasterOp::copy);

    ++e.mode_step;
    // The counter has already advanced, so a row with step s is drawn in the pass that ends at s +
    // 2: this sound starts with the row of step 159.
    if (e.mode_step == 161) play_sound(e, arpeggio_wave);
    if (e.mode_step == 199 || e.mode_step == 211) play_sound(e, chime_wave);

    // A click is looked at only in a due pass, after its frame has been drawn.
    if (e.mode_step >= last_frame || e.click_latch == 1) end_opening(e);
    return Progress::made;
}

}  // namespace mirune
