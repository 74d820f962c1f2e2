/*
 * Checks the arguments of a route verb and reshapes them for the code that plays the lines, and
 * supplies the wording and matching that go with them. A line comes in as words plus the raw rest
 * of the line; parse_route_arguments branches on the verb, then on the first word, and returns an
 * empty string on success or the reason for refusal. Screen names go through one table in both
 * directions. The functions keep no state between calls.
 */
#include "platform/headless/route_lines.h"

#include <charconv>

#include "formats/script_grammar.h"
#include "formats/sjis.h"

namespace mirune {

namespace {

// The largest value a story flag holds.
constexpr int flag_value_max = 255;

struct ScreenName {
    GameScreen screen;
    const char* name;
    bool awaitable;  // `until screen` and `expect screen` take it
};

// A screen without a row here is reported as "?". The names that awaitable_screen accepts are also
// spelled out in the error text of parse_route_arguments, so the two must change together.
constexpr ScreenName screen_names[] = {
    {GameScreen::opening, "opening", true},
    {GameScreen::title, "title", true},
    {GameScreen::new_game, "new game", true},
    {GameScreen::story, "story", true},
    {GameScreen::save, "save", true},
    {GameScreen::load, "load", true},
    {GameScreen::gallery, "gallery", true},
    {GameScreen::recollection, "recollection", true},
    {GameScreen::staff_roll, "staff roll", true},
    {GameScreen::confirm_box, "confirmation box", false},
    {GameScreen::shutting_down, "shutting down", false},
};

// The whole text must be the number: "12x" stops before the end and fails, as do an empty text, a
// leading "+" and a value too large for int. A minus sign is accepted, so callers check the lower
// bound themselves.
bool parse_int(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// Why no text of a game can be `text` (it is no UTF-8, or has a character that Shift-JIS lacks),
// or nothing when one can.
std::string unmatchable(const std::string& text) {
    // Only the success of the conversion matters; the converted bytes are dropped.
    const auto sjis = utf8_to_sjis(text);
    return sjis.ok() ? std::string() : "the text '" + text + "' is in no game: " + sjis.error;
}

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

// The words after the first `skip`, joined by single spaces.
std::string words_after(const std::vector<std::string>& words, std::size_t skip) {
    std::string joined;
    for (std::size_t i = skip; i < words.size(); ++i)
        joined += (joined.empty() ? "" : " ") + words[i];
    return joined;
}

}  // namespace

const char* screen_name(GameScreen screen) {
    for (const ScreenName& s : screen_names)
        if (s.screen == screen) return s.name;
    return "?";
}

std::optional<GameScreen> awaitable_screen(std::string_view name) {
    for (const ScreenName& s : screen_names)
        if (s.awaitable && name == s.name) return s.screen;
    return std::nullopt;
}

// A verb added here needs its own branch in parse_route_arguments, which treats whatever it does
// not recognise as `expect`.
bool is_route_verb(const std::string& verb) {
    return verb == "read" || verb == "choose" || verb == "until" || verb == "expect" ||
           verb == "shots";
}

std::string parse_route_arguments(InputLine& line, std::string_view rest) {
    // A copy, because line.args is overwritten in some branches below.
    const std::vector<std::string> words = line.args;
    const std::string& v = line.verb;
    const std::string kind = words.empty() ? "" : words[0];
    // The rest of the line after its first word, for a TEXT.
    const auto text_after_kind = [&] {
        // The first word is also the first thing in `rest` that is not blank, so the first hit is
        // the word itself. Cutting from the raw line keeps the spacing inside TEXT, which joining
        // the words would lose.
        return trimmed(rest.substr(rest.find(kind) + kind.size()));
    };
    if (v == "read") {
        int n = 0;
        if (words.size() > 1) return "'read' takes at most a number of messages";
        if (words.size() == 1 && (!parse_int(words[0], n) || n < 1))
            return "expected a number of messages from 1, got '" + words[0] + "'";
        return {};
    }
    if (v == "choose") {
        line.args = {trimmed(rest)};
        if (line.args[0].empty()) return "'choose' takes the text of a choice";
        return unmatchable(line.args[0]);
    }
    if (v == "shots") {
        if (words != std::vector<std::string>{"every", "message"})
            return "'shots' takes 'every message'";
        return {};
    }
    const bool until = v == "until";
    if (kind == "message") {
        line.args = {kind, text_after_kind()};
        if (line.args[1].empty()) return "'" + v + " message' takes the text of a message";
        return unmatchable(line.args[1]);
    }
    if (kind == "screen") {
        // Joining with single spaces lets "new   game" match the table's "new game".
        line.args = {kind, words_after(words, 1)};
        if (!awaitable_screen(line.args[1]))
            return "unknown screen '" + line.args[1] +
                   "' (opening, title, new game, story, save, load, gallery, recollection or "
                   "staff roll)";
        return {};
    }
    if (until && kind == "choices") {
        if (words.size() != 1) return "'until choices' takes nothing more";
        return {};
    }
    // The numbers are only checked here; line.args keeps them as text, {"flag", N, V}.
    if (!until && kind == "flag") {
        int n = 0, value = 0;
        if (words.size() != 3) return "'expect flag' takes a flag's number and its value";
        if (!parse_int(words[1], n) || n < 0 || n >= grammar::flag_count)
            return "a story flag is a number from 0 to " + std::to_string(grammar::flag_count - 1) +
                   ", not '" + words[1] + "'";
        if (!parse_int(words[2], value) || value < 0 || value > flag_value_max)
            return "a flag's value is a number from 0 to " + std::to_string(flag_value_max) +
                   ", not '" + words[2] + "'";
        return {};
    }
    return until ? "'until' takes message TEXT, choices or screen NAME"
                 : "'expect' takes message TEXT, screen NAME or flag N V";
}

std::string describe(const GameView::Message& m) {
    return "[" + m.speaker + "] " + m.text;
}

std::string describe(const std::vector<GameView::Choice>& choices) {
    std::string list;
    for (const GameView::Choice& c : choices)
        list += (list.empty() ? "" : " | ") + std::to_string(c.number) + " " + c.text;
    return list;
}

// With "[Ann] Hello", `close` is 4, the speaker must equal "Ann" exactly, and "Hello" is left to
// match the start of the text. "[Ann]" alone leaves nothing, which matches any message of that
// speaker. Without a closing bracket the whole of `wanted` is compared as text.
bool message_matches(const GameView::Message& m, std::string_view wanted) {
    if (wanted.starts_with('[')) {
        const auto close = wanted.find(']');
        if (close != std::string_view::npos) {
            if (wanted.substr(1, close - 1) != m.speaker) return false;
            wanted.remove_prefix(close + 1);
            if (wanted.starts_with(' ')) wanted.remove_prefix(1);
        }
    }
    return m.text.starts_with(wanted);
}

}  // namespace mirune
