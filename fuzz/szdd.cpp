// The SZDD reader on arbitrary bytes: it must never overrun, never exceed its limit, give
// uncompressed input back unchanged, and give exactly what libmspack's expansion gives (bytes
// and outcome), at the loader's limit and at one that cuts the data; expanding into a buffer
// writes nothing past what it reports.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "formats/szdd.h"
#include "formats/szdd_libmspack.h"

namespace {

constexpr std::uint8_t untouched = 0xA5;

void check_limit(std::span<const std::uint8_t> input, std::size_t limit, bool into_buffer) {
    const auto result = mirune::read_szdd(input, limit);
    if (result.value.size() > limit) std::abort();
    const auto reference = mirune::read_szdd_with_libmspack(input, limit);
    if (result.error != reference.error || result.value != reference.value) std::abort();
    if (!into_buffer) return;

    std::vector<std::uint8_t> out(limit, untouched);
    const auto expanded = mirune::expand_szdd(input, out);
    if (expanded.value != result.value.size() || expanded.error != result.error ||
        !std::equal(result.value.begin(), result.value.end(), out.begin()) ||
        !std::all_of(out.begin() + static_cast<std::ptrdiff_t>(expanded.value), out.end(),
                     [](std::uint8_t b) { return b == untouched; }))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    constexpr std::size_t limit = 620'000;
    check_limit(input, limit, false);
    // A limit somewhere inside what the input may expand to, taken from its size; a buffer of
    // the loader's size would cost every input a fill of 620,000 bytes.
    check_limit(input, size * 7 % 40'000, true);

    const auto result = mirune::read_szdd(input, limit);
    if (!mirune::has_szdd_signature(input) &&
        (!result.ok() || result.value.size() != std::min(size, limit) ||
         !std::equal(result.value.begin(), result.value.end(), data)))
        std::abort();
    return 0;
}
