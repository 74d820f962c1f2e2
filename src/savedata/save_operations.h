#pragma once
// Save file operations: reading it at start-up, writing slots and the system record.

#include "shell/engine.h"

namespace mirune {

// Opens or creates the save file and restores the settings and picture-seen flags; 1 on
// success, 0 when start-up must fail (its message has been shown).
int read_save_file(Engine& e);
// Writes the settings and picture-seen flags into the system record of the save file.
void write_system_record(Engine& e);

}  // namespace mirune
