#include "formats/szdd.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "formats/little_endian.h"

namespace mirune {

namespace {

constexpr std::uint8_t signature[8] = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};
constexpr std::size_t window_size = 4096;
constexpr std::size_t window_start = window_size - 16;
constexpr std::uint8_t window_fill = ' ';
constexpr std::size_t mode_offset = 8;
constexpr std::uint8_t mode_lzss = 'A';  // the one mode the LZ library expands
constexpr std::size_t length_offset = 10;
// A reference stores its length less 3 in four bits, so 0 to 15 stand for lengths 3 to 18.
constexpr std::size_t min_match = 3;
constexpr std::size_t max_match = 18;
// A reference reaches at most 4095 bytes back, so no decoder ever reads the cell it is writing.
constexpr std::size_t max_distance = window_size - 1;
constexpr std::size_t hash_bits = 15;
constexpr int max_chain = 96;  // candidates tried per position: speed against a few bytes

// Reads three bytes, so the caller must have min_match bytes left at p. The multiplication mixes
// them, and the shift keeps the top 15 bits as an index into the 32768 chain heads.
std::size_t hash3(const std::uint8_t* p) {
    const std::uint32_t v = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    return (v * 2654435761u) >> (32 - hash_bits);
}

// The LZ stream after the header, expanded into `out` as the decoder's 4096-byte window would
// give it. Output byte n lies at window position (window_start + n) mod 4096, and every window
// cell holds the latest byte written there, so a reference to position p always reads the
// output `distance` bytes back (4096 for the cell about to be written), or a space of the
// window's start before any output got there. The stream ends wherever the input does, even
// inside a group or an item; an item cut short gives nothing.
struct Expansion {
    std::size_t size = 0;
    bool overflow = false;  // the stream holds more than `out` has room for
};

constexpr std::size_t group_items = 8;
constexpr std::size_t most_items_input = 2 * group_items;  // after the flag byte
constexpr std::size_t most_group_output = max_match * group_items;

std::size_t reference_distance(const std::uint8_t* item, std::size_t n) {
    const std::size_t from = item[0] | (std::size_t{item[1]} & 0xF0) << 4;
    const std::size_t distance = (window_start + n - from) % window_size;
    return distance == 0 ? window_size : distance;
}

std::size_t reference_length(const std::uint8_t* item) {
    return (item[1] & 0x0F) + min_match;
}

template <std::size_t N>
void copy_chunk(std::uint8_t* dest, const std::uint8_t* src) {
    std::memcpy(dest, src, N);
}

// Copies `length` (3 to 18) bytes from `distance` bytes back, all of them already written.
// Chunks of a fixed size overlap at the end instead of running past it, so that nothing after
// the copy is touched; a distance under 8 repeats its bytes and goes one at a time.
void copy_reference(std::uint8_t* dest, std::size_t distance, std::size_t length) {
    const std::uint8_t* src = dest - distance;
    if (distance >= 8 && length >= 8) {
        std::size_t k = 0;
        for (; k + 8 <= length; k += 8) copy_chunk<8>(dest + k, src + k);
        if (k < length) copy_chunk<8>(dest + length - 8, src + length - 8);
    } else if (distance >= length && length >= 4) {
        copy_chunk<4>(dest, src);
        copy_chunk<4>(dest + length - 4, src + length - 4);
    } else {
        for (std::size_t k = 0; k < length; ++k) dest[k] = src[k];
    }
}

enum class GroupEnd { done, input_ended, output_full };

// A group's items one by one, each checked against both ends: the stream's last groups, the
// output's last bytes and the references into the window's first spaces.
GroupEnd expand_group_checked(const std::uint8_t*& p, const std::uint8_t* end, std::uint8_t* o,
                              std::size_t cap, std::size_t& n, unsigned flags) {
    for (std::size_t item = 0; item < group_items; ++item, flags >>= 1) {
        if (flags & 1) {
            if (p == end) return GroupEnd::input_ended;
            if (n == cap) return GroupEnd::output_full;
            o[n++] = *p++;
            continue;
        }
        if (end - p < 2) return GroupEnd::input_ended;
        const std::size_t distance = reference_distance(p, n);
        std::size_t length = reference_length(p);
        p += 2;
        const bool overflow = length > cap - n;
        if (overflow) length = cap - n;
        if (distance <= n) {
            for (std::size_t k = 0; k < length; ++k) o[n + k] = o[n + k - distance];
        } else {
            for (std::size_t k = 0; k < length; ++k)
                o[n + k] = n + k >= distance ? o[n + k - distance] : window_fill;
        }
        n += length;
        if (overflow) return GroupEnd::output_full;
    }
    return GroupEnd::done;
}

Expansion expand_stream(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) {
    const std::uint8_t* p = in.data();
    const std::uint8_t* const end = p + in.size();
    std::uint8_t* const o = out.data();
    const std::size_t cap = out.size();
    std::size_t n = 0;
    while (p < end) {
        unsigned flags = *p++;
        // Item by item near either end, and while a reference may reach back before the
        // output into the window's spaces; elsewhere a whole group fits and needs no checks.
        if (static_cast<std::size_t>(end - p) < most_items_input || cap - n < most_group_output ||
            n < window_size) {
            const GroupEnd group_end = expand_group_checked(p, end, o, cap, n, flags);
            if (group_end == GroupEnd::input_ended) break;
            if (group_end == GroupEnd::output_full) return {n, true};
            continue;
        }
        if (flags == 0xFF) {
            copy_chunk<group_items>(o + n, p);
            p += group_items;
            n += group_items;
            continue;
        }
        for (std::size_t item = 0; item < group_items; ++item, flags >>= 1) {
            if (flags & 1) {
                o[n++] = *p++;
            } else {
                const std::size_t length = reference_length(p);
                copy_reference(o + n, reference_distance(p, n), length);
                p += 2;
                n += length;
            }
        }
    }
    return {n, false};
}

}  // namespace

bool has_szdd_signature(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= sizeof signature &&
           std::equal(signature, signature + sizeof signature, bytes.begin());
}

std::vector<std::uint8_t> write_szdd(std::span<const std::uint8_t> data,
                                     std::uint8_t missing_char) {
    std::vector<std::uint8_t> out(signature, signature + sizeof signature);
    out.push_back(mode_lzss);
    out.push_back(missing_char);
    out.resize(szdd_header_bytes);
    write_u32(out.data() + length_offset, static_cast<std::uint32_t>(data.size()));

    // The history the decoder sees: the window's 4096 spaces, then the data. Index j of this
    // history lies at window position (j - 16) mod 4096.
    std::vector<std::uint8_t> history(window_size + data.size(), window_fill);
    std::copy(data.begin(), data.end(), history.begin() + window_size);
    const std::size_t end = history.size();

    std::vector<std::int32_t> head(std::size_t{1} << hash_bits, -1);
    std::vector<std::int32_t> previous(end, -1);
    auto insert = [&](std::size_t pos) {
        if (pos + min_match > end) return;
        const std::size_t h = hash3(&history[pos]);
        previous[pos] = head[h];
        head[h] = static_cast<std::int32_t>(pos);
    };
    for (std::size_t pos = window_size - max_distance; pos < window_size; ++pos) insert(pos);

    std::size_t flag_at = 0;
    int items = 8;
    std::size_t pos = window_size;
    while (pos < end) {
        if (items == 8) {
            flag_at = out.size();
            out.push_back(0);
            items = 0;
        }
        const std::size_t longest = std::min(max_match, end - pos);
        std::size_t best_len = 0, best_from = 0;
        if (longest >= min_match) {
            std::int32_t candidate = head[hash3(&history[pos])];
            for (int tries = 0; candidate >= 0 && tries < max_chain; ++tries) {
                const auto from = static_cast<std::size_t>(candidate);
                if (pos - from > max_distance) break;
                std::size_t len = 0;
                while (len < longest && history[from + len] == history[pos + len]) ++len;
                if (len > best_len) {
                    best_len = len;
                    best_from = from;
                    if (len == longest) break;
                }
                candidate = previous[from];
            }
        }
        if (best_len >= min_match) {
            const std::size_t window_pos =
                (best_from + window_start) % window_size;  // (j - 16) mod 4096
            out.push_back(static_cast<std::uint8_t>(window_pos & 0xFF));
            out.push_back(
                static_cast<std::uint8_t>(((window_pos >> 4) & 0xF0) | (best_len - min_match)));
            for (std::size_t k = 0; k < best_len; ++k) insert(pos + k);
            pos += best_len;
        } else {
            out[flag_at] |= static_cast<std::uint8_t>(1u << items);
            out.push_back(history[pos]);
            insert(pos);
            ++pos;
        }
        ++items;
    }
    return out;
}

Result<std::size_t> expand_szdd(std::span<const std::uint8_t> bytes, std::span<std::uint8_t> out) {
    using R = Result<std::size_t>;
    if (!has_szdd_signature(bytes)) {
        const std::size_t n = std::min(bytes.size(), out.size());
        std::copy_n(bytes.begin(), n, out.begin());
        return R::success(n);
    }
    if (bytes.size() < szdd_header_bytes) return R::failure("SZDD header is cut short");
    if (bytes[mode_offset] != mode_lzss)
        return R::failure("SZDD header has an unknown compression mode");
    const std::size_t header_length = read_u32(bytes.data() + length_offset);
    const std::size_t cap = std::min(header_length, out.size());

    const Expansion x = expand_stream(bytes.subspan(szdd_header_bytes), out.first(cap));
    if (x.overflow) {
        // Reaching the caller's limit is fine; going past the header's own length is not.
        if (cap < header_length) return R::success(x.size);
        return R::failure("SZDD data expand to more than the header's length of " +
                              std::to_string(header_length) + " bytes",
                          x.size);
    }
    if (x.size != cap)
        return R::failure("SZDD data are cut short: " + std::to_string(x.size) + " of " +
                              std::to_string(header_length) + " bytes",
                          x.size);
    return R::success(x.size);
}

Result<std::vector<std::uint8_t>> read_szdd(std::span<const std::uint8_t> bytes,
                                            std::size_t max_size) {
    // Room for all the input can give: a group of 17 bytes (a flag byte and eight 2-byte
    // references of up to 18 bytes each) expands to at most 144, and so does a cut one.
    std::size_t room = std::min(bytes.size(), max_size);
    if (has_szdd_signature(bytes) && bytes.size() >= szdd_header_bytes) {
        const std::size_t groups = (bytes.size() - szdd_header_bytes) / (1 + most_items_input);
        const std::size_t most_from_input = (groups + 1) * most_group_output;
        room = std::min(
            {std::size_t{read_u32(bytes.data() + length_offset)}, max_size, most_from_input});
    }
    std::vector<std::uint8_t> out(room);
    const Result<std::size_t> expanded = expand_szdd(bytes, out);
    out.resize(expanded.value);
    return {std::move(out), expanded.error};
}

}  // namespace mirune
