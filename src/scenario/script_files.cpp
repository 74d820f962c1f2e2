/*
 * Loads the label index and the unscrambled script into the engine, then gives the commands their
 * way through the script. The shared state is `script_pos`: jump_to_label sets it from an index
 * entry, and read_token moves it on as it copies bytes. Both loads must succeed before a jump or a
 * read finds real data.
 */
#include "scenario/script_files.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "engine/game_files.h"
#include "formats/scramble.h"

namespace mirune {

bool load_label_index(Engine& e) {
    const auto bytes = read_game_file(e, "indexw.dat", label_entries * label_entry_size);
    if (!bytes) return false;
    for (auto& entry : e.label_index) entry.fill(0);
    for (std::size_t i = 0; i < bytes->size(); ++i)
        e.label_index[i / label_entry_size][i % label_entry_size] = (*bytes)[i];
    return true;
}

bool load_scenario(Engine& e) {
    e.script_image.fill(0);
    const auto bytes = read_game_file(e, "scene00.bdt", script_image_size);
    if (!bytes) return false;
    std::copy(bytes->begin(), bytes->end(), e.script_image.begin());
    // The whole image, so that the bytes after a short file read as the mask.
    scramble(e.script_image);
    return true;
}

int jump_to_label(Engine& e, std::string_view name) {
    // The entries' name field holds at most 7 characters.
    char wanted[8] = {};
    const std::size_t n = std::min<std::size_t>(name.size(), 7);
    std::memcpy(wanted, name.data(), n);
    for (int i = 0; i < label_entries; ++i) {
        const auto& entry = e.label_index[i];
        char entry_name[9] = {};
        std::memcpy(entry_name, entry.data(), 8);
        // An empty entry ends the search and is taken as the match, so an unknown name moves
        // `script_pos` to that entry's offset: 0, the script's start, when the entry is all zeros.
        if (entry_name[0] == 0 || std::strcmp(entry_name, wanted) == 0) {
            e.script_pos = static_cast<std::int32_t>(
                entry[8] | (entry[9] << 8) | (entry[10] << 16) | (std::uint32_t{entry[11]} << 24));
            return 0;
        }
    }
    return 99;
}

void read_token(Engine& e, Token& token, std::uint8_t delimiter) {
    // A token of exactly 200 bytes leaves its delimiter unread, so the next read with that
    // delimiter yields an empty token.
    for (int n = 0; n < token_max; ++n) {
        if (e.script_pos < 0 || e.script_pos >= static_cast<std::int32_t>(script_image_size)) {
            token[n] = 0;  // the end of the script: stop there
            return;
        }
        const std::uint8_t b = e.script_image[e.script_pos];
        ++e.script_pos;
        if (b == delimiter) {
            token[n] = 0;
            return;
        }
        token[n] = static_cast<char>(b);
    }
    token[token_max] = 0;
}

std::int32_t token_number(const char* token) {
    const char* p = token;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    long long value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + (*p++ - '0');
        // Held at 2147483648, one past INT_MAX, so more digits cannot overflow and "-2147483648"
        // still comes out exact; the clamp below cuts the positive case to 2147483647.
        if (value > INT_MAX) value = INT_MAX + 1LL;  // atoi leaves overflow undefined: saturate
    }
    if (negative) value = -value;
    return static_cast<std::int32_t>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

}  // namespace mirune
