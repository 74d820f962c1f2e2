#pragma once
// State of the save file, save and load screens and the confirmation box, kept in the engine next
// to the shared register.

#include <array>
#include <cstdint>

namespace mirune {

constexpr int slot_row_count = 10;
constexpr int slot_row_size = 60;

struct SavedataState {
    // One text line per slot, built from `save_image` when the load or save screen opens.
    std::array<std::array<char, slot_row_size>, slot_row_count> slot_rows{};
    // The slot (0 to 9) that the confirmation box loads or overwrites.
    std::int32_t chosen_slot = 0;
    // The save file was read (or made) at start-up: only then do the settings and the seen
    // flags go back into it.
    bool save_file_read = false;
};

}  // namespace mirune
