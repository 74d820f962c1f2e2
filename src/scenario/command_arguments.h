#pragma once
// Small helpers shared by the command families of the interpreter: bounded looks at the script
// image, numbers and names taken from the script, and the layer and name buffers read as
// bounded strings. The script is data and may be damaged, so nothing here reads or moves outside
// `script_image`.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/engine.h"
#include "scenario/script_files.h"

namespace mirune {

// True while `pos` lies inside the script image.
inline bool in_script(std::int64_t pos) {
    return pos >= 0 && pos < static_cast<std::int64_t>(script_image_size);
}

// The script byte at `pos`; outside the image it reads as the zero byte that ends the story.
inline std::uint8_t script_byte(const Engine& e, std::int64_t pos) {
    return in_script(pos) ? e.script_image[static_cast<std::size_t>(pos)] : 0;
}

// Moves `script_pos` forward by `count` bytes, but never past the end of the image.
inline void advance_script(Engine& e, int count) {
    const std::int64_t end = static_cast<std::int64_t>(script_image_size);
    std::int64_t pos = std::int64_t{e.script_pos} + count;
    if (std::int64_t{e.script_pos} <= end) pos = std::min(pos, end);
    e.script_pos = static_cast<std::int32_t>(pos);
}

// The next argument as a number (atoi of the token up to `delimiter`).
inline std::int32_t read_number(Engine& e, std::uint8_t delimiter) {
    Token token{};
    read_token(e, token, delimiter);
    return token_number(token.data());
}

// A zero-terminated text in a fixed buffer of N bytes, read no further than the buffer.
template <std::size_t N>
std::string_view bounded_text(const std::array<char, N>& buffer) {
    return std::string_view(buffer.data(), strnlen(buffer.data(), N));
}

// Copies `text` into a fixed buffer as strncpy does: at most N bytes, zero-filled after it.
template <std::size_t N>
void store_text(std::array<char, N>& buffer, std::string_view text) {
    buffer.fill(0);
    std::memcpy(buffer.data(), text.data(), std::min(text.size(), N));
}

// The token as the zero-terminated text it holds.
inline std::string_view token_text(const Token& token) {
    return std::string_view(token.data(), strnlen(token.data(), token.size()));
}

}  // namespace mirune
