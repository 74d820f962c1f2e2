#pragma once
// The message window laid over the bottom of the picture: its frame with the dimmed text panel,
// the speaker's name and four lines of text (or two of large text), the choice list, and the
// button bar of its frame (load, save, skip).

#include "engine/engine.h"
#include "engine/progress.h"

namespace mirune {

// Frame and dimmed panel onto the screen surface.
void draw_window_frame(Engine& e);
// Frame, name and four lines onto the screen surface; the window gets the frame and the name
// now, the lines from the text reveal.
void draw_message(Engine& e);
// The same with two lines of 32-pixel text.
void draw_large_message(Engine& e);
// Frame, name and text, shown whole at once: four lines after the wait kind `wait::click`, two
// large lines otherwise.
void redraw_message(Engine& e, int kind);
// Frame and the four choices, the hovered one in yellow, shown at once.
void draw_choices(Engine& e);
// Ends the story's wait for a click after text: the story goes on, and the speaker of the
// text just read is forgotten, so that a following message without a name shows none.
void release_click_wait(Engine& e);
// A click ends the waits after text and after large text (and kind 3, which clicks have
// always ended alike) as release_click_wait does; it leaves a choice list waiting.
void release_wait_by_click(Engine& e);

// --- What a press of the mouse buttons means to the window --------------------------------

// A press of either button while skipping only stops the skipping, except at a choice list,
// whose click it is. True when it stopped it.
bool press_stops_skipping(Engine& e);
// A left-button press, before the modes see it: it stops skipping, or brings the hidden window
// back, and nothing more; otherwise it is latched for the game with the pointer read now, and
// one on the button bar is left to the bar. True when the press is used up here.
bool message_window_left_down(Engine& e);
// A right-button press stops skipping, or hides the shown window (or brings the hidden one
// back) while the story reveals text, waits for a click after it or waits for a choice.
void message_window_right_down(Engine& e);

// The button bar's refresh and actions while the story waits for a click or a choice. A pass
// draws the frame again over the bar's strip, lights the button under the pointer and shows the
// strip; the whole frame once anything beside the bar may have drawn over it. While a pass would
// change nothing the bar asks for no wake-up, its passes keeping their times all the same.
Progress run_button_bar(Engine& e);
// Something beside the button bar may have drawn on the screen surface or the window (a step of
// the main loop made progress): the bar's next pass draws the whole frame again.
void note_drawing_beside_bar(Engine& e);

// Skipping asked for from outside the bar (a held key), where the skip button could be clicked:
// the story shows a message or waits after it, with the window shown and no choice list. As
// the button, it ends a click wait at once. True when it started skipping.
bool start_skipping_at_message(Engine& e);
// A choice list waits for its choice, where an ordinary skip stops.
bool choice_list_waits(const Engine& e);

// The choice just taken, for the transcript of what the reader was shown.
void transcribe_choice_taken(Engine& e);

}  // namespace mirune
