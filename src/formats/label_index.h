#pragma once
// The label index "indexw.dat": entries of 16 bytes, each a label name of at most 7 ASCII
// characters zero-terminated in 8 bytes, the label's script position (u32 little-endian) and
// 4 bytes the engine never reads. An entry whose name starts with a zero byte is empty and ends
// the lookup, so the used entries come first.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "formats/result.h"

namespace mirune {

constexpr std::size_t label_entry_bytes = 16;
constexpr std::size_t label_name_field = 8;
constexpr std::size_t label_name_max = 7;
constexpr std::size_t label_index_max_entries = 800;

struct Label {
    std::string name;
    std::uint32_t position = 0;

    bool operator==(const Label&) const = default;
};

// Writes one 16-byte entry per label, in the order given. Fails on an empty name, a name longer
// than 7 bytes or holding a zero byte, or more than 800 labels.
Result<std::vector<std::uint8_t>> write_label_index(std::span<const Label> labels);

// Reads the used entries: up to 800, stopping at the first empty one. A short last entry reads
// its missing bytes as zero, as the engine's zero-filled index does.
std::vector<Label> read_label_index(std::span<const std::uint8_t> bytes);

}  // namespace mirune
