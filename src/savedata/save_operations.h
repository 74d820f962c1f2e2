#pragma once
// Save file operations: reading it at start-up, writing slots and the system record.

#include "shell/engine.h"

namespace mirune {

// Opens or creates the save file and restores the settings and picture-seen flags; 1 on
// success, 0 when start-up must fail (its message has been shown).
int read_save_file(Engine& e);
// Writes the picture-seen flags, and with `with_settings` 1 the settings too, into the system
// record of the save file.
void write_system_record(Engine& e, int with_settings);

}  // namespace mirune
