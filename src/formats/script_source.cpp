/*
 * Compiles source text in one pass into script bytes, labels and a table of line starts, and turns
 * the result into the two game files. Label lines add no bytes, so a label's position is the
 * output size at that moment. A problem does not stop the pass: it goes into `errors`, which a
 * caller checks before using the rest.
 */
#include "formats/script_source.h"

#include <algorithm>
#include <set>

#include "formats/scramble.h"
#include "formats/sjis.h"

namespace mirune {

namespace {

constexpr std::string_view utf8_bom = "\xEF\xBB\xBF";

// The source's lines, without their LF or CR LF ends.
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        // "a\nb" and "a\nb\n" both give two lines: a final LF leaves the text empty, which ends
        // the loop without an extra line.
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string label_problem(std::string_view name) {
    if (name.empty()) return "label line \"*\" has no name";
    if (name.size() > label_name_max)
        return "label \"" + std::string(name) + "\" is longer than " +
               std::to_string(label_name_max) + " characters";
    // Bytes from 0x80 up fail whether char is signed or not: they are either negative or above
    // '~'.
    for (char c : name)
        if (c <= ' ' || c > '~')
            return "label \"" + std::string(name) + "\" may hold only printable ASCII characters";
    return {};
}

}  // namespace

ScriptSource compile_script(std::string_view source, SourceText text) {
    ScriptSource out;
    if (text == SourceText::utf8 && source.starts_with(utf8_bom))
        source.remove_prefix(utf8_bom.size());
    const std::vector<std::string_view> lines = split_lines(source);
    std::set<std::string, std::less<>> names;
    bool too_many_labels = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string where = "line " + std::to_string(i + 1) + ": ";
        const std::string_view line = lines[i];
        if (line.starts_with('*')) {
            const std::string_view name = line.substr(1);
            if (std::string problem = label_problem(name); !problem.empty()) {
                out.errors.push_back(where + problem);
            } else if (names.contains(name)) {
                out.errors.push_back(where + "label \"" + std::string(name) +
                                     "\" is defined twice");
            } else if (out.labels.size() == label_index_max_entries) {
                // Label 801 is reported once; later new names are dropped silently.
                if (!too_many_labels)
                    out.errors.push_back(where + "more than " +
                                         std::to_string(label_index_max_entries) + " labels");
                too_many_labels = true;
            } else {
                names.emplace(name);
                out.labels.push_back(
                    {std::string(name), static_cast<std::uint32_t>(out.sjis.size())});
            }
            continue;
        }
        // Noted before the line's bytes are added. Each line adds at least CR LF, so offsets rise
        // strictly, as the binary search in source_line_at needs.
        out.lines.push_back({out.sjis.size(), i + 1});
        if (text == SourceText::utf8) {
            const auto encoded = utf8_to_sjis(line);
            if (!encoded.ok()) out.errors.push_back(where + encoded.error);
            out.sjis += encoded.value;
        } else {
            out.sjis += line;
        }
        out.sjis += grammar::line_end;
    }
    if (out.sjis.size() > script_source_max_bytes)
        out.errors.push_back("the script has " + std::to_string(out.sjis.size()) +
                             " bytes, more than the " + std::to_string(script_source_max_bytes) +
                             " the engine holds");
    return out;
}

std::size_t source_line_at(const ScriptSource& script, std::size_t offset) {
    // Finds the first line starting beyond the offset; the one before it holds the byte. With
    // starts 0, 4 and 10, offset 4 gives the second line and offset 3 the first.
    const auto after =
        std::upper_bound(script.lines.begin(), script.lines.end(), offset,
                         [](std::size_t at, const ScriptLine& line) { return at < line.offset; });
    return after == script.lines.begin() ? 0 : std::prev(after)->source_line;
}

Result<ScriptFiles> script_files(const ScriptSource& script) {
    // The index comes first because it alone can report an error. Masking works on a copy, so
    // `script.sjis` stays readable.
    Result<std::vector<std::uint8_t>> index = write_label_index(script.labels);
    if (!index.ok()) return Result<ScriptFiles>::failure(std::move(index.error));
    ScriptFiles files;
    files.scenario.assign(script.sjis.begin(), script.sjis.end());
    scramble(files.scenario);
    files.label_index = std::move(index.value);
    return Result<ScriptFiles>::success(std::move(files));
}

}  // namespace mirune
