/*
 * Converts between a list of labels and the fixed-size binary index. The writer refuses any label
 * the reader could not give back unchanged, so a list it accepts survives the round trip; the
 * reader reports no errors and takes what it can.
 */
#include "formats/label_index.h"

#include <algorithm>

#include "formats/little_endian.h"

namespace mirune {

Result<std::vector<std::uint8_t>> write_label_index(std::span<const Label> labels) {
    using R = Result<std::vector<std::uint8_t>>;
    if (labels.size() > label_index_max_entries)
        return R::failure("more than " + std::to_string(label_index_max_entries) + " labels (" +
                          std::to_string(labels.size()) + ")");
    // The zero fill gives every name its terminator and clears the last four bytes of each entry.
    std::vector<std::uint8_t> out(labels.size() * label_entry_bytes, 0);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const Label& label = labels[i];
        // An empty name would read back as the end of the index and hide every label after it.
        if (label.name.empty())
            return R::failure("label " + std::to_string(i + 1) + " has an empty name");
        if (label.name.size() > label_name_max)
            return R::failure("label name \"" + label.name + "\" is longer than " +
                              std::to_string(label_name_max) + " characters");
        if (label.name.find('\0') != std::string::npos)
            return R::failure("label " + std::to_string(i + 1) + " has a zero byte in its name");
        std::uint8_t* entry = out.data() + i * label_entry_bytes;
        std::copy(label.name.begin(), label.name.end(), entry);
        write_u32(entry + label_name_field, label.position);
    }
    return R::success(std::move(out));
}

std::vector<Label> read_label_index(std::span<const std::uint8_t> bytes) {
    std::vector<Label> labels;
    for (std::size_t i = 0; i < label_index_max_entries; ++i) {
        const std::size_t start = i * label_entry_bytes;
        if (start >= bytes.size()) break;
        std::uint8_t entry[label_entry_bytes] = {};
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                    std::min(label_entry_bytes, bytes.size() - start), entry);
        if (entry[0] == 0) break;
        Label label;
        // A name that fills all eight bytes without a zero is still taken, as eight characters,
        // though the writer would refuse it.
        for (std::size_t k = 0; k < label_name_field && entry[k] != 0; ++k)
            label.name.push_back(static_cast<char>(entry[k]));
        label.position = read_u32(entry + label_name_field);
        labels.push_back(std::move(label));
    }
    return labels;
}

}  // namespace mirune
