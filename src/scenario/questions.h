#pragma once
// Story flags, picture-seen flags, and the loop of questions: a question set names up to four
// choices and how often each counts, the choice list offers them, an answer marker finds the
// section for the choice taken and its count, and the script returns to the question set or
// leaves the loop once every choice was taken often enough.
//
// The commands are called with `script_pos` just past their letters ("QA": past its "Q").

#include <cstdint>

#include "engine/engine.h"

namespace mirune {

// "FS" n CR and "FC" n CR: story flag n set or cleared.
void run_set_flag_command(Engine& e);
void run_clear_flag_command(Engine& e);
// "?" n "," label CR: jumps to the label when story flag n is 1.
void run_flag_jump_command(Engine& e);
// "Z" n CR: picture-seen flag n set, and the system record of the save file written at once.
void run_seen_flag_command(Engine& e);

// "QS" n "," m1 "," ... "," mn CR: the question set and its limits, the point returns go to.
void run_question_set_command(Engine& e);
// "QP" t1 "," ... CR: the choice list; the story waits for a choice.
void run_choice_list_command(Engine& e);
// "QA" c "-" k CR: finds the marker of the choice taken and its count.
void run_answer_marker_command(Engine& e);
// "QE": back to the question set.
void run_question_return_command(Engine& e);
// "QX" label "," r1 "," ... CR: leaves the questions for the label once every choice c was
// taken at least rc times, else back to the question set.
void run_leave_questions_command(Engine& e);

// Choice c (1 to 4) of the current question set is offered: its limit is not 0.
bool choice_exists(const Engine& e, std::int32_t c);

// Highlights the choice under the pointer while a choice list is shown.
void track_choice_hover(Engine& e);
// A pointer move: the highlight follows it while the story waits for a choice with its window
// shown.
void choice_list_pointer_moved(Engine& e);
// A click that reached the choice list takes the highlighted choice: the wait ends, the click
// is used up, and `hovered_choice` keeps the choice for the answer marker. A click beside the
// choices leaves the list waiting.
void choice_list_click(Engine& e);

}  // namespace mirune
