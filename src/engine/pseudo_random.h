#pragma once
// The engine's one pseudo-random generator, shared by the random-tile transition and the
// recollection menu's preview noise. It starts at 1 and is never seeded, so every run that makes
// the same calls sees the same numbers.

#include <cstdint>

namespace mirune {

struct PseudoRandom {
    std::uint32_t state = 1;

    // The next number, 0 to 32767.
    int next() {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFF);
    }
};

}  // namespace mirune
