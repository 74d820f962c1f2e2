#pragma once
// Where the message window lies over the picture, in screen coordinates: its frame and text
// panel, the speaker's name, the lines of text and of choices, and the buttons of its bar. The
// window's drawing and its answer to a press, the text reveal and the choice tracking all read
// them here.

#include "graphics/hit_box.h"
#include "platform/platform.h"

namespace mirune::message_layout {

// The frame, drawn with its colour key; what restore_window_area takes down again.
inline constexpr Rect window{57, 330, 520, 136};
// Behind the text, the picture dimmed to this brightness (per cent).
inline constexpr Rect text_panel{93, 354, 454, 98};
inline constexpr int panel_brightness = 60;

// The speaker's name at the top left; this cell of it is shown at once.
inline constexpr int name_x = 110;
inline constexpr int name_y = 365;
inline constexpr Rect name_cell{name_x, name_y, 64, 16};

// Lines of 16-pixel text 22 apart, or two of 32-pixel text 44 apart, from here.
inline constexpr int text_x = 190;
inline constexpr int text_y = 365;
inline constexpr int line_pitch = 22;
inline constexpr int large_line_pitch = 44;
inline constexpr int text_size = 16;
inline constexpr int large_text_size = 32;
// Every line's cells, shown whole at once.
inline constexpr Rect text_area{text_x, text_y, 352, 88};

// Choice c (1 to 4) is a line of 16-pixel text at (choice_x, choice_y(c)), 8 pixels a byte.
inline constexpr int choice_x = 136;
inline constexpr int choice_byte_width = 8;
constexpr int choice_y(int c) {
    return text_y - line_pitch + line_pitch * c;
}
// The pointer takes a choice inside this span, in the 17 rows under the top of its line, up to
// 16 pixels right of its text's end.
inline constexpr int choice_area_right = 568;
inline constexpr int choice_area_bottom = 448;
inline constexpr int choice_row_height = 17;
inline constexpr int choice_text_reach = 16;
// Where the pointer (client y unchanged) takes choice c, whose text is `text_bytes` long: below
// the top of its line and above the area's bottom, right of choice_x.
constexpr HitBox choice_box(int c, int text_bytes) {
    const int top = choice_y(c) + 1;
    const int bottom = choice_y(c) + choice_row_height + 1;
    const int text_right = choice_x + choice_byte_width * text_bytes + choice_text_reach;
    return {choice_x + 1, top, text_right < choice_area_right ? text_right : choice_area_right,
            bottom < choice_area_bottom ? bottom : choice_area_bottom};
}

// The button bar: load, save and skip side by side on the frame, each 32 by 25, highlighted
// from the kept button sheet; the strip holding them is what each pass of the bar shows.
inline constexpr int load_button_x = 75;
inline constexpr int save_button_x = 107;
inline constexpr int skip_button_x = 139;
inline constexpr int button_y = 333;
inline constexpr int button_w = 32;
inline constexpr int button_h = 25;
inline constexpr Rect button_strip{57, 330, 160, 28};
// The rows of the pointer (y plus 4, as the screens read it) on which the bar looks for a
// button.
inline constexpr int bar_top = 330;
inline constexpr int bar_bottom = 358;
inline constexpr int bar_clicks_right = 170;
// The span whose presses the message window leaves to the bar.
inline constexpr HitBox bar_clicks{load_button_x, bar_top, bar_clicks_right, bar_bottom};
// Where the bar finds the button at bx: its columns, on the rows from bar_top to bar_bottom
// inclusive.
constexpr HitBox button_box(int bx) {
    return {bx, bar_top, bx + button_w, bar_bottom + 1};
}

}  // namespace mirune::message_layout
