#include "formats/script_text.h"

#include <algorithm>
#include <cstdint>

#include "formats/sjis.h"

namespace mirune::script_text {

// 、。）」 never begin a message line: the layout keeps them at the end of the line before.
bool is_closing_mark(std::string_view text, std::size_t at) {
    return at + 1 < text.size() &&
           grammar::is_closing_mark(static_cast<std::uint8_t>(text[at]),
                                    static_cast<std::uint8_t>(text[at + 1]));
}

// Where each character of a Shift-JIS text begins.
std::vector<bool> character_starts(std::string_view text) {
    std::vector<bool> starts(text.size() + 1, false);
    for (std::size_t i = 0; i < text.size();
         i += is_sjis_lead_byte(static_cast<std::uint8_t>(text[i])) ? 2 : 1)
        starts[i] = true;
    starts[text.size()] = true;
    return starts;
}

// A script text as its author wrote it, in quotes.
std::string shown(std::string_view sjis) {
    return '"' + sjis_to_utf8(sjis) + '"';
}

// The start of a long text, cut between characters.
std::string shown_start(std::string_view sjis) {
    constexpr std::size_t most = 40;
    if (sjis.size() <= most) return shown(sjis);
    const std::vector<bool> starts = character_starts(sjis);
    std::size_t cut = most;
    while (!starts[cut]) --cut;
    return '"' + sjis_to_utf8(sjis.substr(0, cut)) + "...\"";
}

// The number `atoi` makes of a token, or nothing when it has no digits.
std::optional<long long> number_of(std::string_view token) {
    std::size_t i = 0;
    while (i < token.size() && (token[i] == ' ' || (token[i] >= '\t' && token[i] <= cr))) ++i;
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
    if (i >= token.size() || token[i] < '0' || token[i] > '9') return std::nullopt;
    long long value = 0;
    for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i)
        value = std::min(value * 10 + (token[i] - '0'), 1LL << 40);
    return negative ? -value : value;
}

std::vector<std::string_view> split(std::string_view text, char at) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t end = text.find(at);
        parts.push_back(text.substr(0, end));
        if (end == std::string_view::npos) return parts;
        text.remove_prefix(end + 1);
    }
}

Token read_token(std::string_view script, std::size_t& pos, char delimiter) {
    const std::size_t start = pos;
    while (pos < script.size() && pos - start < token_max) {
        if (script[pos] == delimiter) return {script.substr(start, pos++ - start), true};
        ++pos;
    }
    return {script.substr(start, pos - start), false};
}

}  // namespace mirune::script_text
