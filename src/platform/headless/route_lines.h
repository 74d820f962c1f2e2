#pragma once
// The words of the input file's route verbs (read, choose, until, expect, shots; see
// input_file.h): their arguments as the runner takes them, the names of the screens, and how a
// message or a list of choices is matched and written in a report.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/input_file.h"

namespace mirune {

bool is_route_verb(const std::string& verb);

// Reads the arguments of a route verb from its words (in `line.args`) and the rest of its line
// after the verb, and leaves them in `line.args` as the runner takes them: `read [N]`, `choose
// TEXT`, `until message TEXT`, `until choices`, `until screen NAME`, `expect message TEXT`,
// `expect screen NAME`, `expect flag N V`, `shots every message` (the kind first, then the
// TEXT or NAME as one argument). Returns what is wrong with the line, or nothing.
std::string parse_route_arguments(InputLine& line, std::string_view rest);

const char* screen_name(GameScreen screen);
// The screen that `until screen` and `expect screen` know by `name`.
std::optional<GameScreen> awaitable_screen(std::string_view name);

// The message begins with `wanted`; a `wanted` of the form "[NAME] TEXT" asks for the speaker
// NAME too ("[]" for none).
bool message_matches(const GameView::Message& m, std::string_view wanted);

// For the reports: a message as "[SPEAKER] TEXT", choices as "1 TEXT | 2 TEXT ...".
std::string describe(const GameView::Message& m);
std::string describe(const std::vector<GameView::Choice>& choices);

}  // namespace mirune
