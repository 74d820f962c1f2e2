// The SZDD reader on arbitrary bytes: it must never overrun, never exceed its limit, and give
// uncompressed input back unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "formats/szdd.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    constexpr std::size_t limit = 620'000;
    const auto result = mirune::read_szdd(input, limit);
    if (result.value.size() > limit) std::abort();
    if (!mirune::has_szdd_signature(input) &&
        (!result.ok() || result.value.size() != std::min(size, limit) ||
         !std::equal(result.value.begin(), result.value.end(), data)))
        std::abort();
    return 0;
}
