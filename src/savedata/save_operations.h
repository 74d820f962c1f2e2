#pragma once
// The save operations: reading the save file at start-up, writing a slot, writing the system
// record, and reading the file again followed by restoring a slot to load a game. Each opens the
// file, moves all 4,664 bytes of `save_image` in one transfer and closes it again; failures are
// told in message boxes and the operation returns without retrying.
//
// Several copies of the program may share one save file. A write therefore reads the file
// again under its exclusive lock and replaces only the records it changes (a slot, or the
// system record, whose seen flags are those of the file and of this run together); it then
// leaves `save_image` equal to what it wrote, the other copies' slots included.

#include <array>
#include <cstdint>

#include "engine/engine.h"
#include "formats/save_records.h"

namespace mirune {

using SaveStamp = std::array<std::uint8_t, save_stamp_bytes>;

// Start-up: reads the save file into `save_image` (creating a zero file on the first run) and
// takes the settings and picture-seen flags from its system record. True: go on; false: the
// file could neither be read nor created (a message was shown), and start-up must end the
// program.
[[nodiscard]] bool read_save_file(Engine& e);

// Slot k (0 to 9) of `save_image` holds a game: its stamp is not empty.
bool slot_used(const Engine& e, int k);

// Fills slot record k (0 to 9) from the engine state with `stamp` as its save stamp and writes
// the whole copy. True: saved; false: not saved (a message was shown, or the reader cancelled).
[[nodiscard]] bool write_slot(Engine& e, int k, const SaveStamp& stamp);

// Writes the picture-seen flags, and the settings too when `with_settings`, into the system
// record and the file. A file that cannot be opened is skipped without a box, and so is a file
// that this run has not read at start-up.
void write_system_record(Engine& e, bool with_settings);

// Erases all data: every slot, the stored settings and the seen flags, in memory and in the
// file (the story in progress and the settings in the engine stay). A file that cannot be
// opened is skipped without a box.
void erase_save_data(Engine& e);

// Before loading slot k: reads the whole file into `save_image` again. True: read; false: the
// slot is empty in memory (no message) or the file could not be read (a message was shown).
[[nodiscard]] bool reread_save_file(Engine& e, int k);

// Puts slot k of `save_image` back into the engine: the story state, the music and the text
// speed, and the layers redrawn on the work surface. Stored values that the engine could not
// work with are brought to the nearest value it can. The story goes on with the next pass.
void restore_slot(Engine& e, int k);

// The local date and time as a save stamp.
SaveStamp save_stamp_now(Engine& e);

}  // namespace mirune
