/*
 * Flips the bytes in place, in the caller's own buffer.
 */
#include "formats/scramble.h"

namespace mirune {

void scramble(std::span<std::uint8_t> bytes) {
    for (std::uint8_t& b : bytes) b ^= data_mask;
}

}  // namespace mirune
