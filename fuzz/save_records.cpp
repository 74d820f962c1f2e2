// Decoding arbitrary bytes as a save file: never overruns, and encoding what was decoded gives
// the first 4,664 bytes back (zero-filled when the input is shorter).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "formats/save_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    const mirune::SaveFile file = mirune::decode_save_file(input);
    const std::vector<std::uint8_t> encoded = mirune::encode_save_file(file);
    const std::size_t kept = std::min(size, mirune::save_file_bytes);
    if (!std::equal(encoded.begin(), encoded.begin() + static_cast<std::ptrdiff_t>(kept), data))
        std::abort();
    if (!std::all_of(encoded.begin() + static_cast<std::ptrdiff_t>(kept), encoded.end(),
                     [](auto b) { return b == 0; }))
        std::abort();
    // Single records from any offset.
    for (std::size_t at = 0; at < size && at < 64; at += 7) {
        (void)mirune::decode_slot_record(input.subspan(at));
        (void)mirune::decode_system_record(input.subspan(at));
    }
    return 0;
}
