// text export / text import: the texts a reader sees as a gettext PO catalogue, and a script built
// again with the catalogue's translations in their place, checked as "script" checks a source.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "formats/label_index.h"
#include "formats/scramble.h"
#include "formats/script_grammar.h"
#include "formats/script_source.h"
#include "formats/script_text.h"
#include "formats/sjis.h"
#include "po_catalogue.h"
#include "script_checks.h"
#include "script_texts.h"
#include "tool_commands.h"
#include "tool_files.h"

namespace mirune::tool {

namespace {

constexpr const char* export_usage = "text export GAME_DIR|SCRIPT.txt CATALOGUE.po";
constexpr const char* import_usage = "text import [--wrap] GAME_DIR|SCRIPT.txt CATALOGUE.po OUT";

// The script to work on, from a source or from a game's two files, with the name its lines
// are given by.
struct InputScript {
    ScriptSource script;
    std::string name;  // the source's path, or "scene00.bdt" for a game folder
    bool from_game = false;
};

// A game's script as "unscript" lists it: the lines of the script, each label on a line of its
// own before the line it names.
ScriptSource game_script(std::string_view sjis, std::vector<Label> labels) {
    ScriptSource script;
    script.sjis = std::string(sjis);
    script.labels = std::move(labels);
    // A multiset, because several labels may share a position and each takes a line of the
    // listing.
    std::multiset<std::size_t> label_positions;
    for (const Label& l : script.labels) label_positions.insert(l.position);
    std::size_t line = 0;
    for (std::size_t pos = 0; pos < sjis.size();) {
        line += label_positions.count(pos);
        script.lines.push_back({pos, ++line});
        // A line keeps its LF, so the next one starts just after it. A last line without LF ends
        // with the script.
        const std::size_t end = sjis.find(grammar::lf, pos);
        pos = end == std::string_view::npos ? sjis.size() : end + 1;
    }
    return script;
}

std::optional<InputScript> read_input(const std::string& path) {
    InputScript in;
    in.name = path;
    std::error_code error;
    // With an error code, a path that does not exist gives false instead of an exception and goes
    // on to be read as a source file.
    if (std::filesystem::is_directory(path, error)) {
        auto scenario = read_file(std::filesystem::path(path) / "scene00.bdt");
        const auto index = read_file(std::filesystem::path(path) / "indexw.dat");
        if (!scenario || !index) return std::nullopt;
        // Works in place on the bytes just read, which is why the scenario is not const. It has to
        // come before the bytes are taken as Shift-JIS text.
        scramble(*scenario);
        in.script = game_script(as_chars(*scenario), read_label_index(*index));
        in.name = "scene00.bdt";
        in.from_game = true;
        return in;
    }
    const auto source = read_file(path);
    if (!source) return std::nullopt;
    in.script = compile_script(as_chars(*source), SourceText::utf8);
    // All errors of the source are reported before giving up, so that they can be mended in one
    // go.
    for (const std::string& e : in.script.errors) report(path + ": " + e);
    if (!in.script.errors.empty()) return std::nullopt;
    return in;
}

std::string utf8_of(std::string_view sjis) {
    return sjis_to_utf8(sjis);
}

// The text as the catalogue shows it: a message as its window lines.
std::string catalogue_form(const ScriptText& t, std::string_view sjis) {
    // text_import calls this function again and compares the result with the entry's msgid. A
    // change of the form here therefore makes it leave out the entries of catalogues exported
    // before, wherever the form differs.
    if (!is_message(t.kind)) return utf8_of(sjis);
    std::string out;
    bool first = true;
    for (const std::string& line : message_lines(sjis, layout_of(t.kind))) {
        if (!first) out += '\n';
        out += utf8_of(line);
        first = false;
    }
    return out;
}

std::vector<std::string> translator_notes(const ScriptText& t) {
    // These notes only inform the translator. The characters named as ending a name or a choice
    // have to agree with the ones translated_text refuses.
    std::vector<std::string> notes;
    switch (t.kind) {
        case TextKind::message:
        case TextKind::large_message: {
            const MessageLayout l = layout_of(t.kind);
            notes.push_back(std::string(t.kind == TextKind::large_message ? "message in large type"
                                                                          : "message") +
                            (t.speaker.empty() ? "" : ", spoken by " + utf8_of(t.speaker)));
            if (t.asks_question) notes.push_back("the choice list after it answers it");
            notes.push_back("at most " + std::to_string(l.lines) + " lines of " +
                            std::to_string(l.width) + " bytes (" + std::to_string(l.width / 2) +
                            " full-width characters; a half-width one is 1 byte); a line may "
                            "end with one of 、。）」 more");
            break;
        }
        case TextKind::speaker_name:
        case TextKind::large_speaker_name:
            notes.push_back("speaker name: at most 8 bytes (4 full-width characters), one line");
            if (t.kind == TextKind::speaker_name)
                notes.push_back(
                    "no '\"' (it ends the name); a name beginning with A to E shows none");
            else
                notes.push_back("no '@' (it ends the name)");
            break;
        case TextKind::choice:
            notes.push_back("choice " + std::to_string(t.choice) + " of " +
                            std::to_string(t.choices) +
                            ": at most 54 bytes (27 full-width characters), one line, no ','");
            notes.push_back("the half-width capitals A to I do not show in a choice");
            break;
    }
    return notes;
}

// --- Import ---------------------------------------------------------------------------------

struct Finding {
    // One finding with this set is enough to keep text_import from writing any output; warnings
    // are just reported.
    bool error = true;
    std::size_t po_line = 0;  // 0: about the script, at `script_line`
    std::size_t script_line = 0;
    std::string message;
};

// A translation put in the place of a text.
struct Replacement {
    // `end` is one past the last byte. Replacements do not overlap, since text_import accepts one
    // entry for a text and the texts lie apart.
    std::size_t start = 0, end = 0;  // in the original script
    std::string sjis;
    std::size_t po_line = 0;
};

// The text's translation in the script's bytes, or nothing when it cannot be used.
std::optional<std::string> translated_text(const ScriptText& t, std::string_view original,
                                           const PoEntry& entry, bool wrap,
                                           std::vector<Finding>& findings) {
    // Findings carry the line of the translation in the catalogue. An error here is followed by
    // returning nothing, while a warning lets the text through.
    const std::size_t at = entry.translation_line;
    auto error = [&](std::string m) { findings.push_back({true, at, 0, std::move(m)}); };
    // The lines of a text left as it was are the original's: the checker names what the window
    // does with them.
    const bool changed = entry.translation != entry.original;
    auto warn = [&](std::string m) {
        if (changed) findings.push_back({false, at, 0, std::move(m)});
    };
    // Splits at each newline and encodes the lines one by one. There is at least one line even for
    // an empty rest, so lines[0] below exists, and a newline at the end gives an empty last line:
    // "ab\n" has two.
    std::vector<std::string> lines;
    for (std::string_view rest = entry.translation;;) {
        const std::size_t end = rest.find('\n');
        const auto encoded = utf8_to_sjis(rest.substr(0, end));
        // An original with bytes that are no Shift-JIS shows them as U+FFFD: left as it was, it
        // keeps them.
        if (!encoded.ok() && !changed) return std::string(original);
        if (!encoded.ok()) {
            error("the translation cannot be written in Shift-JIS (code page 932): " +
                  encoded.error);
            return std::nullopt;
        }
        lines.push_back(encoded.value);
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    // find_script_texts reads a message or a choice list up to CR, so one inside the text would
    // cut it off and leave the rest to be read as commands. This holds for all kinds of text.
    for (const std::string& line : lines)
        if (line.find(grammar::cr) != std::string::npos) {
            error("a carriage return in the translation would end the script's line");
            return std::nullopt;
        }
    std::string text;
    if (is_message(t.kind)) {
        const MessageLayout layout = layout_of(t.kind);
        // Wrapping comes before the checks, so the line numbers in the warnings below count the
        // wrapped lines, not those in the catalogue.
        if (wrap) lines = wrapped_message(lines, layout);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            // The one overlong line that fits: a closing mark that begins exactly at the width,
            // the same case message_lines keeps on its line.
            const bool closes = line.size() == layout.width + grammar::closing_mark_bytes &&
                                script_text::is_closing_mark(line, layout.width);
            if (line.size() > layout.width && !closes)
                warn("line " + std::to_string(i + 1) + " has " + std::to_string(line.size()) +
                     " bytes, more than the " + std::to_string(layout.width) +
                     " of a line in the window: it runs on into the next line");
            // The first line is left out because it has no line before it to take the mark.
            if (i > 0 && script_text::is_closing_mark(line, 0))
                warn("line " + std::to_string(i + 1) + " begins with " +
                     script_text::shown(line.substr(0, 2)) +
                     ", which the window puts at the end of the line before");
        }
        // Too many lines are a warning, not an error: the text is still joined whole and goes into
        // the script.
        if (lines.size() > layout.lines)
            warn("the message has " + std::to_string(lines.size()) + " lines, more than the " +
                 std::to_string(layout.lines) + " the window shows: line " +
                 std::to_string(layout.lines + 1) + " on is not shown");
        text = joined_message(lines, layout);
    } else {
        if (lines.size() > 1) {
            error(std::string(t.kind == TextKind::choice ? "a choice" : "a speaker name") +
                  " is one line: the translation has " + std::to_string(lines.size()));
            return std::nullopt;
        }
        text = lines[0];
        // The same characters at which find_script_texts ends these texts: the comma between
        // choices, and for a name the character that opens its message.
        const char ends = t.kind == TextKind::choice         ? grammar::comma
                          : t.kind == TextKind::speaker_name ? grammar::message
                                                             : grammar::large_message;
        // The search goes by bytes because a second byte of a full-width character can equal the
        // ending character: ァ is 83 40 in Shift-JIS, and 40 is '@'. `starts` serves to tell the
        // two cases apart in the message.
        const std::vector<bool> starts = script_text::character_starts(text);
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == ends) {
                error(std::string("'") + ends + "' " +
                      (starts[i] ? ""
                                 : "(the second byte of " +
                                       script_text::shown(text.substr(i - 1, 2)) + ") ") +
                      "ends " +
                      (t.kind == TextKind::choice ? "a choice: the list would get one more"
                                                  : "the speaker name there") +
                      "; write it some other way");
                return std::nullopt;
            }
    }
    // Shift-JIS has two codes for a few characters; a text left as it was keeps the ones it had.
    if (entry.translation == entry.original && sjis_to_utf8(text) == sjis_to_utf8(original))
        return std::string(original);
    // An unchanged entry gets here too when --wrap has broken its lines differently, and then the
    // new breaks are used.
    return text;
}

}  // namespace

int text_export(const Arguments& args) {
    if (!has_arguments(args, 2, export_usage)) return exit_usage;
    const auto in = read_input(args[0]);
    if (!in) return exit_failure;
    const std::string_view s = in->script.sjis;
    PoCatalogue catalogue;
    catalogue.header_comments = {
        "The texts of " + std::string(in->from_game ? "the game in " + args[0] : args[0]) +
            " that a reader sees.",
        in->from_game ? "References are lines of \"mirune-tool unscript scene00.bdt indexw.dat\"."
                      : "References are lines of the script source.",
        "A message's lines are those of the message window; an empty msgstr keeps the original.",
    };
    // A template's header, as gettext's own tools write one, for the translator's editor to fill.
    catalogue.header_fuzzy = true;
    // text_import looks for "charset=" in this header and refuses a catalogue that names anything
    // but UTF-8, so the value has to match the encoding catalogue_form writes.
    catalogue.header =
        "Project-Id-Version: mirune script\n"
        "PO-Revision-Date: YEAR-MO-DA HO:MI+ZONE\n"
        "Last-Translator: FULL NAME <EMAIL@ADDRESS>\n"
        "Language-Team: LANGUAGE <LL@li.org>\n"
        "Language: \n"
        "MIME-Version: 1.0\n"
        "Content-Type: text/plain; charset=UTF-8\n"
        "Content-Transfer-Encoding: 8bit\n";
    for (const ScriptText& t : find_script_texts(in->script)) {
        PoEntry entry;
        entry.extracted_comments = translator_notes(t);
        // This conversion is made for its count of bad bytes alone; catalogue_form converts line
        // by line and does not pass such a count on.
        std::size_t bad = 0;
        (void)sjis_to_utf8(s.substr(t.start, t.end - t.start), &bad);
        if (bad > 0)
            entry.extracted_comments.push_back(
                std::to_string(bad) + " bytes of the original are not Shift-JIS (shown as U+FFFD)");
        entry.references.push_back(in->name + ':' + std::to_string(t.source_line));
        // The context is the key by which text_import finds the text again; the reference above is
        // for the reader.
        entry.context = t.context;
        entry.original = catalogue_form(t, s.substr(t.start, t.end - t.start));
        catalogue.entries.push_back(std::move(entry));
    }
    const std::string text = write_po(catalogue);
    if (!write_file(args[1],
                    std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())))
        return exit_failure;
    std::printf("%s: %zu texts\n", args[1].c_str(), catalogue.entries.size());
    return exit_ok;
}

int text_import(const Arguments& all_args) {
    Arguments args;
    bool wrap = false;
    // Options may stand anywhere among the arguments. They are taken out first, so that the count
    // and the positions below concern the paths alone.
    for (const std::string& a : all_args) {
        if (a == "--wrap") {
            wrap = true;
        } else if (a.starts_with("--")) {
            report("text import: unknown option \"" + a + "\"");
            return exit_usage;
        } else {
            args.push_back(a);
        }
    }
    if (!has_arguments(args, 3, import_usage)) return exit_usage;
    const auto in = read_input(args[0]);
    if (!in) return exit_failure;
    const std::string& po_name = args[1];
    const auto po_bytes = read_file(po_name);
    if (!po_bytes) return exit_failure;
    const Result<PoCatalogue> catalogue = read_po(as_chars(*po_bytes));
    if (!catalogue.ok()) {
        const std::string& e = catalogue.error;  // "line N: ..."
        report(po_name + ':' + e.substr(5, e.find(':') - 5) + ':' + e.substr(e.find(':') + 1));
        return exit_failure;
    }
    if (const std::size_t charset = catalogue.value.header.find("charset=");
        charset != std::string::npos) {
        // 8 is the length of "charset=". The name ends at a space, newline or semicolon and is put
        // in capitals, so that "utf-8" passes as well. A header without a charset is accepted as
        // it is.
        std::string name = catalogue.value.header.substr(charset + 8);
        name = name.substr(0, name.find_first_of(" \n;"));
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        if (name != "UTF-8") {
            report(po_name + ": the catalogue is in " + name + ", not UTF-8: convert it first " +
                   "(msgconv --to-code=UTF-8)");
            return exit_failure;
        }
    }

    const ScriptSource& script = in->script;
    const std::string_view s = script.sjis;
    const std::vector<ScriptText> texts = find_script_texts(script);
    std::map<std::string, std::size_t, std::less<>> by_context;
    // emplace does not overwrite, so when two texts have the same context, as when a label name
    // occurs twice, the first in script order is the one found.
    for (std::size_t i = 0; i < texts.size(); ++i) by_context.emplace(texts[i].context, i);

    std::vector<Finding> findings;
    std::vector<Replacement> replacements;
    // Holds entries without a usable translation too, so that a finding about a text left in the
    // original still points to its entry.
    std::map<std::size_t, std::size_t> po_line_of_text;  // a text's start: its entry's line
    std::size_t translated = 0;
    for (const PoEntry& entry : catalogue.value.entries) {
        auto warn = [&](std::string m) {
            findings.push_back({false, entry.translation_line, 0, std::move(m)});
        };
        // An entry without a context cannot be matched and is treated like one whose context is
        // unknown.
        const auto found = entry.context ? by_context.find(*entry.context) : by_context.end();
        if (found == by_context.end()) {
            warn("the script has no text \"" + entry.context.value_or("") +
                 "\": the entry is left out");
            continue;
        }
        const ScriptText& t = texts[found->second];
        if (po_line_of_text.contains(t.start)) {
            warn("a second entry for the text \"" + *entry.context + "\": it is left out");
            continue;
        }
        const std::string_view original = s.substr(t.start, t.end - t.start);
        // A context alone does not prove the match: a text added after a label makes the old "#3"
        // a "#4", and the entry would then land on another text. The comparison with the msgid
        // catches that, as well as an edited original.
        if (const std::string now = catalogue_form(t, original); now != entry.original) {
            warn("the script's text \"" + *entry.context + "\" is now \"" + now +
                 "\", not the entry's msgid: the entry is left out");
            continue;
        }
        // Set after the msgid test, so an outdated entry does not claim the text and a later entry
        // that fits can still be used.
        po_line_of_text[t.start] = entry.translation_line;
        // Tested before fuzzy, so an entry that is both empty and fuzzy gives no warning.
        if (entry.translation.empty()) continue;
        if (entry.fuzzy()) {
            warn("the translation is marked fuzzy: it is left out and the original stays");
            continue;
        }
        const auto text = translated_text(t, original, entry, wrap, findings);
        // translated_text has already recorded the error. Going on lets the other entries be
        // checked in the same run.
        if (!text) continue;
        replacements.push_back({t.start, t.end, *text, entry.translation_line});
        // Counts translations equal to the original as well.
        ++translated;
    }

    // The script with the translations in place; its lines and labels move with them.
    std::sort(replacements.begin(), replacements.end(),
              [](const Replacement& a, const Replacement& b) { return a.start < b.start; });
    // The copy brings the lines with their numbers and the labels with their names; below, only
    // their positions are adjusted.
    ScriptSource built = script;
    built.sjis.clear();
    std::map<std::size_t, std::size_t> po_line_at;  // a text's start in the built script
    // How far the bytes after each replacement have moved.
    std::vector<long long> shift_after;
    // The sum is signed because a translation may be shorter. If bytes 10 to 14 become 6 bytes and
    // bytes 30 to 36 become 3, the entries are +2 and -1.
    long long shift = 0;
    for (const Replacement& r : replacements) {
        shift += static_cast<long long>(r.sjis.size()) - static_cast<long long>(r.end - r.start);
        shift_after.push_back(shift);
    }
    auto moved = [&](std::size_t old_pos) {
        // The replacements that start before the position move it.
        const auto before =
            std::lower_bound(replacements.begin(), replacements.end(), old_pos,
                             [](const Replacement& r, std::size_t pos) { return r.start < pos; });
        // The number of replacements that start strictly before the position, so a text's own
        // start is not moved by its own change. With the numbers above, 10 stays 10, 30 becomes 32
        // and 40 becomes 39.
        const std::size_t n = static_cast<std::size_t>(before - replacements.begin());
        return static_cast<std::size_t>(static_cast<long long>(old_pos) +
                                        (n == 0 ? 0 : shift_after[n - 1]));
    };
    // The end of the original bytes already dealt with. The loop copies the stretch up to each
    // replacement and skips the text it stands for, which needs the replacements sorted by start.
    std::size_t copied = 0;
    for (const Replacement& r : replacements) {
        built.sjis.append(s.substr(copied, r.start - copied));
        built.sjis += r.sjis;
        copied = r.end;
    }
    built.sjis.append(s.substr(copied));
    for (ScriptLine& line : built.lines) line.offset = moved(line.offset);
    for (Label& label : built.labels)
        label.position = static_cast<std::uint32_t>(moved(label.position));
    // check_script sees the built script and gives positions in it, so the starts have to be moved
    // before its findings can be looked up.
    for (const auto& [start, line] : po_line_of_text) po_line_at[moved(start)] = line;

    // Recorded rather than returned at once, so that the findings of check_script are reported in
    // the same run.
    if (built.sjis.size() > script_source_max_bytes)
        findings.push_back({true, 0, 0,
                            "the translated script has " + std::to_string(built.sjis.size()) +
                                " bytes, more than the " + std::to_string(script_source_max_bytes) +
                                " the engine holds"});
    const ScriptCheck check = check_script(built);
    for (const ScriptFinding& f : check.findings) {
        const auto entry = f.text_at ? po_line_at.find(*f.text_at) : po_line_at.end();
        findings.push_back(
            {f.error, entry == po_line_at.end() ? 0 : entry->second, f.line, f.message});
    }
    std::stable_sort(findings.begin(), findings.end(),
                     [](const Finding& a, const Finding& b) { return a.po_line < b.po_line; });
    bool failed = false;
    for (const Finding& f : findings) {
        failed = failed || f.error;
        const std::string kind = f.error ? "error: " : "warning: ";
        if (f.po_line)
            report(po_name + ':' + std::to_string(f.po_line) + ": " + kind + f.message);
        else
            report(in->name + ": " +
                   (f.script_line ? "line " + std::to_string(f.script_line) + ": " : "") + kind +
                   f.message);
    }
    // Tested after the loop, so that everything is reported before the command fails. Nothing has
    // been written up to here.
    if (failed) return exit_failure;

    // Making the game's files can still fail after the checks, and this too ends the command
    // before any output.
    const Result<ScriptFiles> files = script_files(built);
    if (!files.ok()) {
        report(in->name + ": " + files.error);
        return exit_failure;
    }
    if (!write_game_files(args[2], files.value)) return exit_failure;
    std::printf("%s: %zu of %zu texts translated, %zu bytes\n", po_name.c_str(), translated,
                texts.size(), built.sjis.size());
    return exit_ok;
}

int text_command(const Arguments& args) {
    // The subcommand's name is taken off, so both functions count their arguments from their own
    // first one. Anything else, or nothing at all, prints both usages.
    if (!args.empty() && args[0] == "export")
        return text_export(Arguments(args.begin() + 1, args.end()));
    if (!args.empty() && args[0] == "import")
        return text_import(Arguments(args.begin() + 1, args.end()));
    std::fprintf(stderr, "usage: mirune-tool %s\n       mirune-tool %s\n", export_usage,
                 import_usage);
    return exit_usage;
}

}  // namespace mirune::tool
