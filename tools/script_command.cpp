// script: UTF-8 source with label lines -> scene00.bdt and indexw.dat; unscript: the way back.

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "formats/label_index.h"
#include "formats/scramble.h"
#include "formats/sjis.h"
#include "tool_commands.h"
#include "tool_files.h"

namespace mirune::tool {

namespace {

constexpr std::size_t max_script_bytes = 600'000;  // the engine's script image
constexpr std::string_view utf8_bom = "\xEF\xBB\xBF";

struct CompiledScript {
    std::string sjis;  // the script as the engine reads it, before masking
    std::vector<Label> labels;
    std::vector<std::string> errors;
};

// The source's lines, without their LF or CR LF ends.
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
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
        return "label \"" + std::string(name) + "\" is longer than " + std::to_string(label_name_max) + " characters";
    for (char c : name)
        if (c <= ' ' || c > '~') return "label \"" + std::string(name) + "\" may hold only printable ASCII characters";
    return {};
}

CompiledScript compile_script(std::string_view source) {
    CompiledScript out;
    if (source.starts_with(utf8_bom)) source.remove_prefix(utf8_bom.size());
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
                out.errors.push_back(where + "label \"" + std::string(name) + "\" is defined twice");
            } else if (out.labels.size() == label_index_max_entries) {
                if (!too_many_labels)
                    out.errors.push_back(where + "more than " + std::to_string(label_index_max_entries) + " labels");
                too_many_labels = true;
            } else {
                names.emplace(name);
                out.labels.push_back({std::string(name), static_cast<std::uint32_t>(out.sjis.size())});
            }
            continue;
        }
        const auto encoded = utf8_to_sjis(line);
        if (!encoded.ok()) out.errors.push_back(where + encoded.error);
        out.sjis += encoded.value;
        out.sjis += "\r\n";
    }
    if (out.sjis.size() > max_script_bytes)
        out.errors.push_back("the script has " + std::to_string(out.sjis.size()) + " bytes, more than the " +
                             std::to_string(max_script_bytes) + " the engine holds");
    return out;
}

}  // namespace

int script_command(const Arguments& args) {
    if (!has_arguments(args, 2, "script SOURCE.txt OUTDIR")) return exit_usage;
    const auto source = read_file(args[0]);
    if (!source) return exit_failure;
    CompiledScript script = compile_script(as_chars(*source));
    for (const std::string& e : script.errors) report(args[0] + ": " + e);
    if (!script.errors.empty()) return exit_failure;

    const auto index = write_label_index(script.labels);
    if (!index.ok()) {
        report(index.error);
        return exit_failure;
    }
    std::vector<std::uint8_t> scenario(script.sjis.begin(), script.sjis.end());
    scramble(scenario);
    const std::filesystem::path dir = args[1];
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        report("cannot create " + dir.string() + ": " + error.message());
        return exit_failure;
    }
    if (!write_file(dir / "scene00.bdt", scenario) || !write_file(dir / "indexw.dat", index.value)) return exit_failure;
    std::printf("%s: %zu bytes, %zu labels\n", args[0].c_str(), scenario.size(), script.labels.size());
    return exit_ok;
}

int unscript_command(const Arguments& args) {
    if (!has_arguments(args, 2, "unscript scene00.bdt indexw.dat")) return exit_usage;
    auto scenario = read_file(args[0]);
    const auto index = read_file(args[1]);
    if (!scenario || !index) return exit_failure;
    scramble(*scenario);
    const std::string_view script = as_chars(*scenario);

    std::multimap<std::size_t, std::string> labels_at;
    for (const Label& label : read_label_index(*index)) labels_at.emplace(label.position, label.name);
    auto print_labels_at = [&](std::size_t pos) {
        const auto [first, last] = labels_at.equal_range(pos);
        for (auto it = first; it != last; ++it) std::printf("*%s\n", it->second.c_str());
        labels_at.erase(first, last);
    };

    std::size_t pos = 0, line_number = 0;
    while (pos < script.size()) {
        ++line_number;
        print_labels_at(pos);
        std::size_t end = script.find('\n', pos);
        const bool ended = end != std::string_view::npos;
        if (!ended) end = script.size();
        std::string_view line = script.substr(pos, end - pos);
        if (ended && line.ends_with('\r')) line.remove_suffix(1);
        else report("line " + std::to_string(line_number) + " does not end with CR LF");
        std::size_t bad = 0;
        const std::string text = sjis_to_utf8(line, &bad);
        if (bad > 0)
            report("line " + std::to_string(line_number) + ": " + std::to_string(bad) +
                   " bytes are not Shift-JIS (shown as U+FFFD)");
        if (text.starts_with('*'))
            report("line " + std::to_string(line_number) + " begins with \"*\" and would compile as a label");
        std::printf("%s\n", text.c_str());
        pos = ended ? end + 1 : end;
    }
    print_labels_at(script.size());
    for (const auto& [at, name] : labels_at)
        report("label \"" + name + "\" at byte " + std::to_string(at) +
               (at > script.size() ? " lies past the end of the script" : " is not at the start of a line"));
    return exit_ok;
}

}  // namespace mirune::tool
