#pragma once
// The script read as the interpreter reads it when nothing jumps: one step at a time, each a
// command with the arguments it takes, or one byte the interpreter skips. Steps are known only by
// walking from a place where one is known to begin, the start of the script or a label, since a
// byte inside a text can look like a command.

#include <cstddef>
#include <string_view>
#include <vector>

namespace mirune {

struct ScriptStep {
    std::size_t start = 0;
    std::size_t end = 0;   // one past the step's last byte
    bool command = false;  // false for a byte the interpreter skips
};

// The step at `pos` (before the end of `script`).
ScriptStep step_at(std::string_view script, std::size_t pos);

// The commands from `from` up to `to` (exclusive), walked step by step.
std::vector<ScriptStep> commands_between(std::string_view script, std::size_t from, std::size_t to);

// True when the walk from `from` reaches `pos` as the start of a command.
bool is_command_start(std::string_view script, std::size_t from, std::size_t pos);

}  // namespace mirune
