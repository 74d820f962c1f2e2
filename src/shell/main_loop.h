#pragma once
// The main loop: every pass lets the polls, the button bar, the mode machine, the interpreter
// and a pending transition each do one step, then handles at most one window message.

#include "engine/engine.h"
#include "shell/held_skip.h"
#include "shell/reading_comforts.h"

namespace mirune {

// One pass. Returns false once the quit message has been taken (`e.exit_code` holds its value).
// A pass in which nothing happened waits for a message, but no longer than until the earliest
// time that a timed step will be due.
bool run_main_loop_pass(Engine& e);
// The same pass on the desktop, which first looks at the held skip key (Ctrl, or the pad's).
bool run_main_loop_pass(Engine& e, HeldSkip& held_skip);
// The desktop's pass with its reading comforts too (auto mode, the record of what was read).
bool run_main_loop_pass(Engine& e, HeldSkip& held_skip, ReadingComforts& comforts);

// Desktop passes until the quit message; returns its value.
int run_main_loop(Engine& e, const ReadingOptions& options = {});

}  // namespace mirune
