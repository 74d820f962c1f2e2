#pragma once
// The one-byte mask of the scenario file and of the first 100 bytes of 16-bit pictures.

#include <cstdint>
#include <span>

namespace mirune {

// A half-width katakana code: not 0, not a Shift-JIS lead byte and not a script command byte, so
// the mask-valued fill after a short script reads as bytes the interpreter skips.
constexpr std::uint8_t data_mask = 0xA7;

// XORs every byte with `data_mask`; applying it twice gives the bytes back.
void scramble(std::span<std::uint8_t> bytes);

}  // namespace mirune
