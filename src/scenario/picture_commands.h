#pragma once
// The picture and effect commands of the script and their three layers: a background and two
// character pictures composed on the work surface, shown at once, by a simple fade or by a
// pattern transition, and batches that compose several changes for one transition.
//
// Each command is called with `script_pos` just past its two letters; the batch commands at
// their brace.

#include "engine/engine.h"

namespace mirune {

// "CF" e "," name CR: a new background (or "BLACK"), which removes both characters.
void run_background_command(Engine& e);
// "CC" e "," s CR: empties character layer s and recomposes the picture.
void run_remove_character_command(Engine& e);
// "CM" x "," y "," e "," s "," name CR LF: puts a character picture at (x, y) in layer s.
void run_place_character_command(Engine& e);
// "EF" e CR: blacks out the picture, or flashes it white.
void run_screen_effect_command(Engine& e);

// Opens a batch, consuming `bytes` bytes of the script ("{" and the byte after it).
void open_batch(Engine& e, int bytes);
// "}": closes the batch; with effect 2 the composed picture is shown at once.
void close_batch(Engine& e);

}  // namespace mirune
