#pragma once
// The picture gallery (mode 7): pages of the pictures already seen, a slide show, the full-size
// picture and the music player.

#include <cstdint>
#include <string_view>

#include "engine/engine.h"
#include "engine/progress.h"
#include "graphics/hit_box.h"

namespace mirune {

// The gallery's pictures by number: page = number / 20, cell = number % 20. Numbers 0 to 119
// are the story pictures (pages 0 to 5), 120 to 199 the extra pages 6 to 9.
inline constexpr int gallery_picture_count = 200;
inline constexpr int gallery_cells_per_page = 20;

// The gallery's phases (`mode_step`).
namespace gallery_phase {
inline constexpr std::int32_t entry = 0;
inline constexpr std::int32_t room = 1;
inline constexpr std::int32_t page = 2;
inline constexpr std::int32_t at_rest = 3;
inline constexpr std::int32_t slide_show = 4;
inline constexpr std::int32_t full_picture = 5;
}  // namespace gallery_phase

// The room's places, tested with the pointer's x and its y plus 4; no two overlap.
inline constexpr HitBox gallery_exit{530, 10, 630, 60};
// Cell k of the page (rows of five from the top left) takes a click on 80 by 60 pixels of it.
constexpr HitBox gallery_cell_box(int slot) {
    const int r = slot / 5, c = slot % 5;
    return {120 + 100 * c, 100 + 80 * r, 200 + 100 * c, 160 + 80 * r};
}
// The music list: rows 1 to 12, 25 apart; the switch above it: its upper half on, lower off.
inline constexpr HitBox gallery_music_list{10, 150, 60, 450};
inline constexpr int gallery_music_rows = 12;
constexpr int gallery_music_row_at(int y) {
    return (y - 125) / 25;
}
constexpr HitBox gallery_music_row_box(int row) {
    return {gallery_music_list.left, 125 + 25 * row, gallery_music_list.right, 150 + 25 * row};
}
inline constexpr HitBox gallery_music_switch{10, 10, 60, 80};
constexpr int gallery_switch_half_at(int y) {
    return (y - 10) / 35;
}
constexpr HitBox gallery_switch_half_box(int half) {
    return {gallery_music_switch.left, 10 + 35 * half, gallery_music_switch.right, 45 + 35 * half};
}
// The strip of the slide show's button and the page buttons leans: each 3 rows lower lie 2
// pixels further left, so x is straightened by the lean of its row. Straightened, x below 251
// is the slide show's button, then come the page buttons, 35 wide.
inline constexpr HitBox gallery_page_strip{200, 425, 630, 470};
constexpr int gallery_lean(int y) {
    return 2 * ((y - 425) / 3);
}
inline constexpr int gallery_first_page_u = 251;
inline constexpr int gallery_page_pitch = 35;
// Upright boxes inside the leaning buttons: on the strip's middle rows the lean is 10 to 18,
// and every point of these boxes straightens into its button.
inline constexpr int gallery_upright_top = 440;
inline constexpr int gallery_upright_bottom = 455;
constexpr HitBox gallery_page_button_box(int page) {
    return {
        gallery_first_page_u + gallery_page_pitch * page + gallery_lean(gallery_upright_bottom - 1),
        gallery_upright_top,
        gallery_first_page_u + gallery_page_pitch * (page + 1) + gallery_lean(gallery_upright_top),
        gallery_upright_bottom};
}
inline constexpr HitBox gallery_slide_show_box{
    gallery_page_strip.left, gallery_upright_top,
    gallery_first_page_u + gallery_lean(gallery_upright_top), gallery_upright_bottom};

// Picture `number` shows as a small picture on its page: seen, or on an extra page.
bool gallery_cell_visible(const Engine& e, int number);
// The last page that opens: 5, or 9 once every story picture has been seen.
int gallery_last_page(const Engine& e);

// The name of picture `number` (empty for an empty cell or a number outside the table).
std::string_view gallery_picture_name(int number);

// One step of the screen (game mode 7) each time the mode machine calls it.
Progress run_gallery(Engine& e);

}  // namespace mirune
