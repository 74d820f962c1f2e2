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

// The button bar's refresh and actions while the story waits for a click or a choice.
Progress run_button_bar(Engine& e);

// The choice just taken, for the transcript of what the reader was shown.
void transcribe_choice_taken(Engine& e);

}  // namespace mirune
