#include "modes/recollection.h"

#include <cstdio>
#include <span>

#include "engine/effects.h"
#include "engine/game_modes.h"
#include "engine/menu.h"
#include "engine/mode_changes.h"
#include "engine/music_requests.h"
#include "engine/settings.h"
#include "engine/timing.h"
#include "graphics/picture_loader.h"
#include "graphics/screen_parts.h"
#include "graphics/surfaces.h"
#include "scenario/script_files.h"

namespace mirune {

namespace {

using screen_parts::copy_rect;
using screen_parts::show_rect;

constexpr std::uint32_t refresh_interval = 50;

constexpr int scene_count = recollection_scene_count;
constexpr int first_scene_flag = 140;  // `cg_seen` flag 140 + i: scene i is available

// The list: scene i's row at (320, 25 + 25i), 244 by 25; on the work surface, which serves as
// the sheet "pvideowk", the normal row at (0, 25i) and the highlighted one at (244, 25i).
constexpr int row_x = 320;
constexpr int row_w = 244;
constexpr int row_h = recollection_row_h;
constexpr int sheet_w = 488;
constexpr int sheet_h = 425;
constexpr Rect list_rect{row_x, row_h, row_w, row_h* scene_count};

// The preview box with its noise; the previews are 160 by 120.
constexpr Rect preview_box{70, 130, 160, 120};
constexpr int kept_preview_lines = 120;  // "pvideop2", the preview of the last scene
constexpr int last_scene = 16;

bool available(const Engine& e, int scene) {
    return e.cg_seen[std::size_t(first_scene_flag + scene)] != 0;
}

// New noise in the preview box: a white edge on the left, a black one on the right, and 2 by 1
// dashes offset by one pixel on every other row, one number of the generator for each dash.
void draw_noise(Engine& e) {
    Surface& s = e.screen_surface;
    const int top = preview_box.y;
    bit_blt(e, s, preview_box.x, top, 1, preview_box.h, nullptr, 0, 0, RasterOp::white);
    bit_blt(e, s, preview_box.x + preview_box.w - 1, top, 1, preview_box.h, nullptr, 0, 0,
            RasterOp::black);
    for (int j = 0; j < preview_box.h; ++j)
        for (int k = 70; k <= 226; k += 2) {
            const RasterOp op = e.pseudo_random.next() % 3 != 0 ? RasterOp::white : RasterOp::black;
            bit_blt(e, s, k + j % 2, top + j, 2, 1, nullptr, 0, 0, op);
        }
}

void draw_preview(Engine& e, int scene) {
    const Rect& b = preview_box;
    if (scene == last_scene) {
        const std::span<const std::uint8_t> kept(e.kept_preview);
        put_picture(e, e.screen_surface, b.x, b.y, b.w, b.h, 0, 0, kept_preview_lines,
                    kept.subspan(54), BitmapInfoHeader::read(kept.subspan(14, 40)));
        return;
    }
    // Scene i is in column i mod 4 and row i div 4 of "pvideop1", rows counted from the top;
    // the source origin is counted from the bottom.
    put_picture(e, e.screen_surface, b.x, b.y, b.w, b.h, b.w * (scene % 4), b.h * (3 - scene / 4),
                screen_h);
}

void start_scene(Engine& e, int scene) {
    e.main_menu.return_label = "Return Menu";
    e.platform.menu_changed(e.main_menu);
    e.click_latch = 0;
    char label[16];
    std::snprintf(label, sizeof label, "999-%02d", scene);
    jump_to_label(e, label);
    enter_mode(e, mode::story);
    e.recollection_on = 1;
}

void open_menu(Engine& e) {
    e.mode_clock = e.platform.now_ms();
    e.mode_step = 1;
    load_picture(e, "pvideo");
    put_picture(e, e.work_surface, 0, 0, screen_w, screen_h, 0, 0, screen_h);
    copy_rect(e, e.screen_surface, e.work_surface, {0, 0, screen_w, screen_h});
    // From here on the work surface is the sheet of list rows; the screen surface keeps the
    // clean background.
    load_picture(e, "pvideowk");
    put_picture(e, e.work_surface, 0, 0, sheet_w, sheet_h, 0, 0, sheet_h);
    load_picture(e, "pvideop1");                 // stays in the picture buffer for the previews
    e.pending_effect = effect::vertical_blinds;  // brings the menu in
    e.click_latch = 0;
    e.music_track = 0;
    e.music_request = music_request::stop;
}

}  // namespace

bool recollection_scene_available(const Engine& e, int scene) {
    return available(e, scene);
}

void go_to_recollection_menu(Engine& e) {
    e.music_track = 0;
    e.music_request = music_request::stop;
    jump_to_label(e, "101-11");
    enter_mode(e, mode::recollection_menu);
    e.click_latch = 0;
    e.window_hidden = window_hidden::shown;
    e.wait_kind = wait::none;
    e.recollection_on = 0;
    sync_menu(e);
}

Progress run_recollection_menu(Engine& e) {
    if (e.mode_step == 0) {
        open_menu(e);
        return Progress::made;
    }
    if (!due(e, e.mode_clock, refresh_interval) && e.click_latch != 1) return Progress::idle;

    e.mode_clock = e.platform.now_ms();
    const Point pointer = e.platform.pointer();
    e.pointer_x = pointer.x;
    e.pointer_y = pointer.y;
    // Rows of unavailable scenes are not drawn: the background shows there. The sheet's row i
    // sits 25 rows higher than its place in the list.
    for (int i = 0; i < scene_count; ++i)
        if (available(e, i))
            bit_blt(e, e.screen_surface, row_x, row_h + row_h * i, row_w, row_h, &e.work_surface, 0,
                    row_h * i, RasterOp::copy);
    draw_noise(e);

    if (recollection_list.contains(e.pointer_x, e.pointer_y)) {
        const int scene = recollection_scene_at(e.pointer_y);
        if (available(e, scene)) {
            bit_blt(e, e.screen_surface, row_x, row_h + row_h * scene, row_w, row_h,
                    &e.work_surface, row_w, row_h * scene, RasterOp::copy);
            draw_preview(e, scene);
            if (e.click_latch == 1) {
                start_scene(e, scene);
                return Progress::made;
            }
        }
        e.click_latch = 0;  // a click in the list that started nothing
    }
    if (recollection_back.contains(e.pointer_x, e.pointer_y) && e.click_latch == 1) {
        enter_mode(e, mode::title);
        e.mode_clock = e.platform.now_ms() - 4000;  // the title shows its menu without its pause
        e.click_latch = 0;
        return Progress::made;
    }
    show_rect(e, list_rect);
    show_rect(e, preview_box);
    return Progress::made;
}

}  // namespace mirune
