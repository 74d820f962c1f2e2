#pragma once
// SZDD expanded by libmspack, the reference that our own reader (formats/szdd.h) must match byte
// for byte, its outcome and message included: the tests and the fuzz targets compare the two.
// libmspack hands its output over one byte per write call, which makes it the slower of the two.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "formats/result.h"

namespace mirune {

// As read_szdd of formats/szdd.h, through libmspack.
Result<std::vector<std::uint8_t>> read_szdd_with_libmspack(std::span<const std::uint8_t> bytes,
                                                           std::size_t max_size);

}  // namespace mirune
