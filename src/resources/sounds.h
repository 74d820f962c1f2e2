#pragma once
// The program's own WAVE resources: 110, a short chime (8-bit mono PCM at 22,050 Hz, 7,040
// samples) and 127, a rising four-note arpeggio (8-bit mono PCM at 11,025 Hz, 21,312 samples),
// both played by the opening. They are synthesised from the formulas in sounds.cpp the first
// time they are asked for, and kept as complete WAVE file images.

#include <cstdint>
#include <span>

namespace mirune {

// The WAVE file image of resource `id`; empty for an id the program does not carry.
std::span<const std::uint8_t> wave_resource(int id);

}  // namespace mirune
