#pragma once
// Checks of a compiled script for what the engine would read otherwise than its author meant,
// without a word: jumps to labels that are not defined, flag numbers outside the tables, names
// and texts longer than their buffers or lines, arguments that run on past their line, text that
// is no command, answer sections that a choice cannot find, labels the program needs. The script
// is read as the interpreter reads it, byte by byte from the start, each command with its
// arguments; every finding names the source line of the command it concerns.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "formats/script_source.h"

namespace mirune {

struct ScriptFinding {
    bool error = true;     // false for a warning: the script plays, but not quite as written
    std::size_t line = 0;  // source line from 1; 0 for the script as a whole
    std::string message;
    // Where the text the finding is about begins in the script, for a finding about a reader's
    // text (a message, a speaker name, a choice).
    std::optional<std::size_t> text_at;
};

// A picture the script names ("CF", "CM", or an ending picture of "SR"), and the line naming it.
struct PictureUse {
    std::size_t line = 0;
    std::string name;
};

struct ScriptCheck {
    std::vector<ScriptFinding> findings;  // by line
    std::vector<PictureUse> pictures;     // in script order

    bool has_errors() const;
};

ScriptCheck check_script(const ScriptSource& script);

}  // namespace mirune
