#pragma once
// Script sources: the story as its author writes it, one line a line, with label lines "*NAME"
// that are not part of the script but name the position of the next byte. Compiling a source
// gives the Shift-JIS script (lines ended by CR LF, before masking) and its labels.

#include <string>
#include <string_view>
#include <vector>

#include "formats/label_index.h"
#include "formats/script_grammar.h"

namespace mirune {

// The script image's size: a longer script does not fit.
constexpr std::size_t script_source_max_bytes = grammar::script_max_bytes;

enum class SourceText {
    utf8,       // converted to Shift-JIS (a leading byte-order mark is dropped)
    shift_jis,  // taken byte for byte
};

// Where a line of the script starts, and the source line it was written on.
struct ScriptLine {
    std::size_t offset = 0;
    std::size_t source_line = 0;  // from 1
};

struct ScriptSource {
    std::string sjis;  // the script as the engine reads it, before masking
    std::vector<Label> labels;
    std::vector<ScriptLine> lines;    // in script order
    std::vector<std::string> errors;  // "line N: ..." for each problem found
};

ScriptSource compile_script(std::string_view source, SourceText text);

// The source line of the script byte at `offset` (the last line for an offset past the end),
// or 0 for a script without lines.
std::size_t source_line_at(const ScriptSource& script, std::size_t offset);

// The two game files of a compiled script: "scene00.bdt" (masked) and "indexw.dat". A script
// that compiled without errors always gives both; labels the index cannot hold give an error.
struct ScriptFiles {
    std::vector<std::uint8_t> scenario;
    std::vector<std::uint8_t> label_index;
};
Result<ScriptFiles> script_files(const ScriptSource& script);

}  // namespace mirune
