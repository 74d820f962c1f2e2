#pragma once
// The story script and its label index: loading both at start-up, jumps to named labels, and
// the token reader with which every command takes its arguments from the script.

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/engine.h"
#include "formats/script_grammar.h"

namespace mirune {

constexpr int token_max = static_cast<int>(grammar::token_max);
// A token of the script: up to 200 bytes and a terminating zero.
using Token = std::array<char, token_max + 1>;

// Reads "indexw.dat" into `label_index`; false when it cannot be opened.
bool load_label_index(Engine& e);
// Reads "scene00.bdt" into `script_image` and unscrambles it; false when it cannot be opened.
bool load_scenario(Engine& e);
// 0 found (or stopped at the first empty entry), 99 when a full index lacks the name.
int jump_to_label(Engine& e, std::string_view name);
// Copies script bytes into `token` up to `delimiter` and moves past it (at most 200 bytes).
// At the end of the script image it stops there.
void read_token(Engine& e, Token& token, std::uint8_t delimiter);
// The number a token holds, read as the C library's atoi reads it (without overflow).
std::int32_t token_number(const char* token);

}  // namespace mirune
