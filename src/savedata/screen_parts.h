#pragma once
// What the save and load screens and the confirmation box share: rectangle copies between the
// surfaces and the window, the pointer as the screens read it, the menus greyed and enabled,
// and their texts in Shift-JIS.

#include <string>
#include <string_view>

#include "formats/sjis.h"
#include "graphics/surfaces.h"
#include "engine/engine.h"

namespace mirune::screen_parts {

inline void copy_rect(Engine& e, Surface& to, const Surface& from, const Rect& r) {
    bit_blt(e, to, r.x, r.y, r.w, r.h, &from, r.x, r.y, RasterOp::copy);
}
inline void show_rect(Engine& e, const Rect& r) { copy_rect(e, e.window_surface, e.screen_surface, r); }
// The work surface's picture back under `r`, on the screen surface and in the window.
inline void take_down(Engine& e, const Rect& r) {
    copy_rect(e, e.screen_surface, e.work_surface, r);
    show_rect(e, r);
}

// The pointer in client coordinates, y plus 4 as the screens test it.
inline void read_pointer(Engine& e) {
    const Point p = e.platform.pointer();
    e.pointer_x = p.x;
    e.pointer_y = p.y + 4;
}

// The three menus of the menu bar, by position, greyed or enabled; the bar is redrawn.
inline void grey_menus(Engine& e, bool greyed) {
    e.main_menu.title_greyed.fill(greyed);
    e.platform.menu_changed(e.main_menu);
}

// A text of the program, given here in UTF-8, as the Shift-JIS that draw_text takes.
inline std::string sjis(std::string_view utf8) { return utf8_to_sjis(utf8).value; }

}  // namespace mirune::screen_parts
