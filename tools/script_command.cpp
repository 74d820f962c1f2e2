// script: UTF-8 source with label lines -> scene00.bdt and indexw.dat; unscript: the way back.

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "formats/label_index.h"
#include "formats/scramble.h"
#include "formats/script_source.h"
#include "formats/sjis.h"
#include "script_checks.h"
#include "tool_commands.h"
#include "tool_files.h"

namespace mirune::tool {

namespace {

constexpr const char* script_usage = "script SOURCE.txt OUTDIR [--pictures DIR]";

// Warns of each picture the script names that `dir` does not hold in a form the loader reads:
// ".zbm" or ".BBM" on every display, ".bmp" only on 24-bit ones.
void check_pictures(const std::string& source, const ScriptCheck& check,
                    const std::filesystem::path& dir) {
    std::set<std::string> told;
    for (const PictureUse& use : check.pictures) {
        if (!told.insert(use.name).second) continue;
        auto held = [&](const char* extension) {
            return std::filesystem::exists(dir / (use.name + extension));
        };
        const std::string where = "warning: " + source + ": line " + std::to_string(use.line) +
                                  ": picture \"" + use.name + "\" ";
        if (!held(".zbm") && !held(".BBM"))
            report(where + (held(".bmp")
                                ? "is in " + dir.string() +
                                      " only as a \".bmp\", which 16-bit displays do not read"
                                : "is not in " + dir.string()));
    }
}

}  // namespace

// Compiles the source, checks it and writes the game files, in that order. The writing comes last,
// so a source with errors leaves the files in OUTDIR untouched. A wrong command line returns
// exit_usage, later failures exit_failure.
int script_command(const Arguments& all_args) {
    Arguments args;
    std::optional<std::filesystem::path> pictures;
    for (std::size_t i = 0; i < all_args.size(); ++i) {
        // Accepts "--pictures DIR" and "--pictures=DIR". In the first form ++i steps over the
        // folder, which would otherwise be counted among the plain arguments; "--pictures=" with
        // nothing behind it gives an empty path and is refused below.
        if (all_args[i] == "--pictures" || all_args[i].starts_with("--pictures=")) {
            const bool attached = all_args[i] != "--pictures";
            if (attached)
                pictures = all_args[i].substr(std::string_view("--pictures=").size());
            else if (i + 1 < all_args.size())
                pictures = all_args[++i];
            if (!pictures || pictures->empty()) {
                report("script: \"--pictures\" needs the game folder after it");
                return exit_usage;
            }
        } else if (all_args[i].starts_with("--")) {
            report("script: unknown option \"" + all_args[i] + "\"");
            return exit_usage;
        } else {
            args.push_back(all_args[i]);
        }
    }
    if (!has_arguments(args, 2, script_usage)) return exit_usage;
    // Without the folder every picture would be named as missing from it.
    if (std::error_code error; pictures && !std::filesystem::is_directory(*pictures, error)) {
        report("script: the game folder " + pictures->string() + " of --pictures " +
               (std::filesystem::exists(*pictures, error) ? "is not a folder" : "does not exist"));
        return exit_failure;
    }
    const auto source = read_file(args[0]);
    if (!source) return exit_failure;
    ScriptSource script = compile_script(as_chars(*source), SourceText::utf8);
    // Compile errors do not end the run yet, so one run lists them together with the findings of
    // the checks.
    for (const std::string& e : script.errors) report(args[0] + ": " + e);
    const ScriptCheck check = check_script(script);
    for (const ScriptFinding& f : check.findings)
        report((f.error ? "" : "warning: ") + args[0] + ": " +
               (f.line ? "line " + std::to_string(f.line) + ": " : "") + f.message);
    // Pictures that are not found give warnings and have no effect on the exit code.
    if (pictures) check_pictures(args[0], check, *pictures);
    // Warnings alone do not stop the files from being written.
    if (!script.errors.empty() || check.has_errors()) return exit_failure;

    const Result<ScriptFiles> compiled = script_files(script);
    if (!compiled.ok()) {
        report(args[0] + ": " + compiled.error);
        return exit_failure;
    }
    const ScriptFiles& files = compiled.value;
    if (!write_game_files(args[1], files)) return exit_failure;
    std::printf("%s: %zu bytes, %zu labels\n", args[0].c_str(), files.scenario.size(),
                script.labels.size());
    return exit_ok;
}

// Prints the script as UTF-8 with a "*" line for each label in front of the line it points to.
// Oddities are reported and the output goes on, so a damaged file still gives as much text as it
// can; the result is exit_ok once both files could be read.
int unscript_command(const Arguments& args) {
    if (!has_arguments(args, 2, "unscript scene00.bdt indexw.dat")) return exit_usage;
    auto scenario = read_file(args[0]);
    const auto index = read_file(args[1]);
    if (!scenario || !index) return exit_failure;
    // The bytes are changed in place, and `script` is a view of them, so `scenario` must stay as
    // it is from here on.
    scramble(*scenario);
    const std::string_view script = as_chars(*scenario);

    // Several labels may share a position, hence the multimap. Printed labels are erased, so what
    // is left after the loop are those that matched no line start.
    std::multimap<std::size_t, std::string> labels_at;
    for (const Label& label : read_label_index(*index))
        labels_at.emplace(label.position, label.name);
    auto print_labels_at = [&](std::size_t pos) {
        const auto [first, last] = labels_at.equal_range(pos);
        for (auto it = first; it != last; ++it) std::printf("*%s\n", it->second.c_str());
        labels_at.erase(first, last);
    };

    // Bytes that no script text holds: the file is no scenario, or not masked as one.
    std::size_t not_sjis = 0, control = 0;
    std::size_t pos = 0, line_number = 0;
    while (pos < script.size()) {
        ++line_number;
        print_labels_at(pos);
        // For "AB", CR, LF, "CD" the first pass finds the line feed at 3, prints "AB" and goes on
        // at 4. The second finds none, takes "CD" up to the end at 6, reports the missing CR LF
        // and ends the loop.
        std::size_t end = script.find('\n', pos);
        const bool ended = end != std::string_view::npos;
        if (!ended) end = script.size();
        std::string_view line = script.substr(pos, end - pos);
        if (ended && line.ends_with('\r'))
            line.remove_suffix(1);
        else
            report("line " + std::to_string(line_number) + " does not end with CR LF");
        std::size_t bad = 0;
        const std::string text = sjis_to_utf8(line, &bad);
        if (bad > 0)
            report("line " + std::to_string(line_number) + ": " + std::to_string(bad) +
                   " bytes are not Shift-JIS (shown as U+FFFD)");
        not_sjis += bad;
        // No byte below 0x40 or 0x7F is part of a double-byte character.
        control += static_cast<std::size_t>(std::count_if(line.begin(), line.end(), [](char c) {
            // Without the cast, bytes from 0x80 up would be negative where char is signed, and
            // double-byte text would count as control characters.
            return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F;
        }));
        if (text.starts_with('*'))
            report("line " + std::to_string(line_number) +
                   " begins with \"*\" and would compile as a label");
        std::printf("%s\n", text.c_str());
        pos = ended ? end + 1 : end;
    }
    // The loop stops before the end position, so labels that stand behind the last line are
    // printed here.
    print_labels_at(script.size());
    if (not_sjis > 0 || control > 0)
        report("warning: " + args[0] + " does not decode as text (" + std::to_string(not_sjis) +
               " bytes not Shift-JIS, " + std::to_string(control) +
               " control characters): is it a scenario file of the game?");
    // These labels are missing from the printed source. In a script of 500 bytes, one at 510 lies
    // past the end, and one at 37 in the middle of a line is not at a line start.
    for (const auto& [at, name] : labels_at)
        report("label \"" + name + "\" at byte " + std::to_string(at) +
               (at > script.size() ? " lies past the end of the script"
                                   : " is not at the start of a line"));
    return exit_ok;
}

}  // namespace mirune::tool
