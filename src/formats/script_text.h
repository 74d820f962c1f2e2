#pragma once
// The script's bytes as the interpreter reads them: arguments up to a delimiter byte, numbers as
// `atoi` makes them, Shift-JIS characters and the marks a message line keeps; and script text
// shown to the author in UTF-8.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/script_grammar.h"

namespace mirune::script_text {

using grammar::cr;
using grammar::token_max;

// An argument as the engine's reader takes it: the bytes up to the delimiter, at most 200.
struct Token {
    std::string_view text;
    bool delimited = false;  // ended by its delimiter, not by 200 bytes or the script's end
};

// Reads from `pos` and moves it past the delimiter, or past the bytes taken.
Token read_token(std::string_view script, std::size_t& pos, char delimiter);

// The number `atoi` makes of a token, or nothing when it has no digits.
std::optional<long long> number_of(std::string_view token);

// The parts of `text` between the `at` bytes (one part when there is none).
std::vector<std::string_view> split(std::string_view text, char at);

// 、。）」 at `at`: a message line keeps such a mark rather than begin the next line with it.
bool is_closing_mark(std::string_view text, std::size_t at);

// Where each character of a Shift-JIS text begins; the end counts as a beginning.
std::vector<bool> character_starts(std::string_view text);

// A script text as its author wrote it, in quotes; `shown_start` only the start of a long one.
std::string shown(std::string_view sjis);
std::string shown_start(std::string_view sjis);

}  // namespace mirune::script_text
