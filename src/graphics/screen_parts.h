#pragma once
// What every screen shares: rectangle copies between the surfaces and the window, the kept
// button sheet, the pointer as the screens read it, the menus greyed and enabled (engine/menu.h),
// the colours of their texts, and their texts in Shift-JIS.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "engine/engine.h"
#include "engine/menu.h"  // grey_menus, which every screen uses
#include "formats/sjis.h"
#include "graphics/hit_box.h"
#include "graphics/surfaces.h"
#include "graphics/text.h"

namespace mirune::screen_parts {

// The colours the screens draw their texts in (colour values 0x00BBGGRR).
inline constexpr std::uint32_t white = rgb(255, 255, 255);
inline constexpr std::uint32_t yellow = rgb(255, 255, 0);
inline constexpr std::uint32_t green = rgb(0, 255, 0);
inline constexpr std::uint32_t magenta = rgb(255, 0, 255);
inline constexpr std::uint32_t red = rgb(255, 0, 0);

inline void copy_rect(Engine& e, Surface& to, const Surface& from, const Rect& r) {
    bit_blt(e, to, r.x, r.y, r.w, r.h, &from, r.x, r.y, RasterOp::copy);
}
inline void show_rect(Engine& e, const Rect& r) {
    copy_rect(e, e.window_surface, e.screen_surface, r);
}
// The work surface's picture back under `r`, on the screen surface and in the window.
inline void take_down(Engine& e, const Rect& r) {
    copy_rect(e, e.screen_surface, e.work_surface, r);
    show_rect(e, r);
}

// The kept copy of the button sheet "pmeswinl": its picture header and its rows (the first
// 14,000 bytes of the file, rows counted from the bottom, 27 of them).
struct KeptSheet {
    BitmapInfoHeader header;
    std::span<const std::uint8_t> rows;
    static constexpr int lines = 27;
};
inline KeptSheet kept_button_sheet(const Engine& e) {
    const std::span<const std::uint8_t> kept(e.kept_buttons);
    return {BitmapInfoHeader::read(kept.subspan(14, 40)), kept.subspan(54)};
}

// The pointer in client coordinates into `pointer_x` and `pointer_y`, y plus 4 as most screens
// test it (the recollection menu and the choice list take it unchanged).
inline void read_pointer(Engine& e) {
    const Point p = e.platform.pointer();
    e.pointer_x = p.x;
    e.pointer_y = p.y + pointer_y_offset;
}

// A text of the program, given here in UTF-8, as the Shift-JIS that draw_text takes. The
// program's texts are fixed and each has a Shift-JIS form; one without would be a fault of the
// program, stopped here rather than shown cut short.
inline std::string sjis(std::string_view utf8) {
    Result<std::string> text = utf8_to_sjis(utf8);
    if (!text.ok()) throw std::logic_error("a text of the program: " + text.error);
    return std::move(text.value);
}

}  // namespace mirune::screen_parts
