/*
 * Reads a compiled script from start to end and gathers what would go wrong or look different in
 * play. check_script makes a ScriptChecker for one run; its constructor collects the labels first,
 * so a jump can name a label defined further on. run() scans the raw lines, then moves the shared
 * position pos_ forward: run_command takes a command it knows together with its arguments, and
 * where it returns false skip_byte passes the byte or character instead. line_ has to be set
 * before a check, since the findings refer to it. Seen flags noted on the way are matched with
 * scene labels after the scan.
 */
#include "script_checks.h"

#include <algorithm>
#include <cstdio>

#include "formats/script_grammar.h"
#include "formats/script_text.h"
#include "formats/sjis.h"
#include "script_checker.h"

namespace mirune {

namespace {

using namespace script_text;

using grammar::flag_max;
// What the window shows of a speaker name at once, and what a save keeps of it.
constexpr std::size_t speaker_name_max = 8;
// A layer keeps a picture name in 16 bytes with its terminator.
constexpr std::size_t layer_name_max = 15;
constexpr auto message_lines = static_cast<std::size_t>(grammar::message_lines);
constexpr auto message_line_bytes = static_cast<std::size_t>(grammar::message_line_bytes);
constexpr auto large_lines = static_cast<std::size_t>(grammar::large_lines);
constexpr auto large_line_bytes = static_cast<std::size_t>(grammar::large_line_bytes);

// Bytes that skip_byte passes without a finding. The line feed has to be among them: take_line
// stops just behind the carriage return, so the scan meets the line feed next.
bool is_blank(char b) {
    return b == ' ' || b == '\t' || b == cr || b == grammar::lf;
}

// The labels the program itself always jumps to, with what it jumps there for.
struct ProgramLabel {
    const char* name;
    const char* use;
};

constexpr ProgramLabel program_labels[] = {
    {grammar::story_start_label.data(),
     "the story begins there at start-up and after a restart command"},
    {"101-11", "a return to the title or to the recollection menu parks the story there"},
    {"111-10", "the new-game screen starts the first subject there"},
    {"211-10", "the new-game screen starts the second subject there"},
    {"310-10", "the new-game screen starts the third subject there"},
};

// Seen flag 140 + i makes recollection scene i available; it plays from label "999-%02d".
constexpr long long first_scene_flag = 140;
// Scenes count from 0, so these are flags 140 to 156 and labels "999-00" to "999-16".
constexpr int recollection_scenes = 17;

}  // namespace

ScriptChecker::ScriptChecker(const ScriptSource& script) : script_(script), s_(script.sjis) {
    for (const Label& label : script.labels) labels_.insert(label.name);
}

// Good for one call per checker: pos_ is not set back to the start, and the result is moved out of
// out_ at the end.
ScriptCheck ScriptChecker::run() {
    check_lines();
    // The test is "<" and not "!=", because commands that step two or three bytes at once can
    // carry pos_ beyond the end of a script that breaks off.
    while (pos_ < s_.size()) {
        line_ = source_line_at(script_, pos_);
        if (!run_command()) skip_byte();
    }
    // Done before line_ becomes 0, the value that marks a finding as one about the whole script.
    if (pending_choices_) missing_answer_marker();
    line_ = 0;
    // Without "101-10" the game cannot start; a script without the others still plays (a
    // script made for a test mostly has no title), so their absence is a warning.
    for (const ProgramLabel& label : program_labels) {
        if (labels_.contains(label.name)) continue;
        const std::string message = std::string("no label \"") + label.name + "\": " + label.use;
        if (label.name == grammar::story_start_label) {
            error(message);
        } else {
            warn(message);
        }
    }
    for (int scene = 0; scene < recollection_scenes; ++scene) {
        // Scene 3, for example, looks for flag 143 and then for the label "999-03".
        const auto set = seen_flag_lines_.find(first_scene_flag + scene);
        char name[16];
        std::snprintf(name, sizeof name, "999-%02d", scene);
        // A scene whose flag the script does not set needs no label, so a script without
        // recollections gets no finding here.
        if (set == seen_flag_lines_.end() || labels_.contains(name)) continue;
        // The finding belongs to the "Z" command that set the flag, not to the whole script, so
        // line_ goes back to the line noted for it.
        line_ = set->second;
        error("seen flag " + std::to_string(set->first) + " makes recollection scene " +
              std::to_string(scene) + " available, but no label \"" + name + "\" starts it");
    }
    std::stable_sort(
        out_.findings.begin(), out_.findings.end(),
        [](const ScriptFinding& a, const ScriptFinding& b) { return a.line < b.line; });
    return std::move(out_);
}

void ScriptChecker::check_lines() {
    for (std::size_t i = 0; i < script_.lines.size(); ++i) {
        const std::size_t start = script_.lines[i].offset;
        // A line's text ends two bytes before the next line's offset, ahead of its CR LF. With
        // lines at offsets 0 and 12, the first text is bytes 0 to 9. The last line is measured the
        // same way from the end of the script, so it must end in CR LF too.
        const std::size_t end =
            (i + 1 < script_.lines.size() ? script_.lines[i + 1].offset : s_.size()) - 2;
        const std::string_view text = s_.substr(start, end - start);
        line_ = script_.lines[i].source_line;
        if (text.find(cr) != std::string_view::npos)
            error("a carriage return inside the line ends the command's text there");
        if (text.find('\0') != std::string_view::npos)
            error("a zero byte: the story stops there for good");
    }
}

// Returns the text from pos_ up to the next carriage return and leaves pos_ behind that byte.
// Without a carriage return, find gives npos, and both minimums bring the result back to the end
// of the script.
std::string_view ScriptChecker::take_line() {
    const std::size_t end = std::min(s_.find(cr, pos_), s_.size());
    const std::string_view line = s_.substr(pos_, end - pos_);
    pos_ = std::min(end + 1, s_.size());
    return line;
}

// Takes the rest of the line as comma-separated fields and returns them if there are as many as
// `names`. The line is consumed either way, so after a wrong count the scan goes on at the next
// line and callers have nothing to undo. `names` also supplies the wording of the finding.
std::optional<std::vector<std::string_view>> ScriptChecker::take_arguments(
    std::string_view command, std::initializer_list<const char*> names) {
    std::vector<std::string_view> fields = split(take_line(), grammar::comma);
    if (fields.size() == names.size()) return fields;
    std::string wanted;
    for (const char* name : names) wanted += std::string(wanted.empty() ? "" : ", ") + name;
    error('"' + std::string(command) + "\" takes " + std::to_string(names.size()) + " argument" +
          (names.size() == 1 ? "" : "s") + " (" + wanted + "), this line gives " +
          std::to_string(fields.size()) +
          (fields.size() < names.size() ? ": the engine reads on into the next line" : ""));
    return std::nullopt;
}

// Checks one flag argument. A number in range that comes from "Z" is also noted with its line,
// which run() needs for the recollection scenes; one out of range is reported and not noted.
void ScriptChecker::check_flag(std::string_view command, std::string_view token) {
    const auto n = number_of(token);
    if (!n)
        error('"' + std::string(command) + "\": the flag number " + shown(token) +
              " is not a number");
    else if (*n < 0 || *n > flag_max)
        error('"' + std::string(command) + "\": flag " + std::to_string(*n) +
              " is outside 0 to 160");
    else if (command == "Z")
        seen_flag_lines_.emplace(*n, line_);
}

// Reports a jump whose label is not defined, and says where the engine would land. A name of up to
// 7 characters is simply unknown. A longer one is cut first: "101-1000" is looked up as "101-100",
// so the jump may reach a real label that is not the one written.
void ScriptChecker::check_label(std::string_view command, std::string_view name) {
    if (labels_.contains(name)) return;
    const std::string named = '"' + std::string(command) + "\" names the label " + shown(name);
    if (name.size() <= label_name_max) {
        error(named +
              ", which the script does not define (the engine would go on at the start of the "
              "script)");
        return;
    }
    // The engine looks up the name's first 7 characters.
    const std::string_view looked_up = name.substr(0, label_name_max);
    error(named + ", longer than the 7 characters a label has: the engine goes on " +
          (labels_.contains(looked_up) ? "at label " + shown(looked_up)
                                       : std::string("at the start of the script")));
}

// The limit counts bytes, not characters: 8 bytes hold four double-byte characters.
void ScriptChecker::check_speaker_name(std::string_view name) {
    if (name.size() > speaker_name_max)
        error_in(name, "the speaker name " + shown(name) + " has " + std::to_string(name.size()) +
                           " bytes, more than the 8 that the window shows and a save keeps");
}

// Notes a picture for the result. A name that is too long is reported but still noted in full, so
// a later check against the files looks for the name as written.
void ScriptChecker::use_picture(std::string_view command, std::string_view name) {
    if (name.size() > layer_name_max)
        error('"' + std::string(command) + "\": the picture name " + shown(name) + " has " +
              std::to_string(name.size()) + " bytes, more than the 15 a layer keeps");
    out_.pictures.push_back({line_, std::string(name)});
}

// Lays the text out by bytes, with p as the start of the next line. With 2 lines of 4 bytes, a
// 10-byte text gives p = 4, then 8, and the last 2 bytes are dropped. If a closing mark stands at
// byte 4, it stays on the first line: p becomes 6, then 10, and the whole text fits.
void ScriptChecker::check_layout(std::string_view text, std::size_t lines, std::size_t width) {
    const std::vector<bool> starts = character_starts(text);
    std::size_t p = 0;
    bool split_reported = false;
    for (std::size_t i = 0; i < lines && p < text.size(); ++i) {
        p += width;
        if (p >= text.size()) break;
        // A line end that is not the start of a character falls on the second byte of one, so its
        // first byte is at p - 1. One such cut is reported per text, however many lines have one.
        if (!starts[p] && !split_reported) {
            warn_in(text, "message line " + std::to_string(i + 1) + " is over its width of " +
                              std::to_string(width) + " bytes: " + shown(text.substr(p - 1, 2)) +
                              " is cut in two");
            split_reported = true;
        }
        if (is_closing_mark(text, p)) p += 2;
    }
    if (p < text.size())
        warn_in(text, "the message is over " + std::to_string(lines) + " lines of " +
                          std::to_string(width) + " bytes: " + shown_start(text.substr(p)) +
                          " is dropped");
}

// Reads up to the carriage return and checks the layout of what was read. A text cut off by the
// end of the script gets no length warning, hence the test of pos_.
void ScriptChecker::read_message_text(std::size_t lines, std::size_t width) {
    const Token text = read_token(s_, pos_, cr);
    if (!text.delimited && pos_ < s_.size())
        warn_in(text.text,
                "the text is over 200 bytes: the engine reads the rest of the line as script");
    check_layout(text.text, lines, width);
}

// Reads the name in front of a message and returns whether the message text can be read next. On
// false the rest of the line has been taken, so the caller must not read a text: it would be that
// of the next line.
bool ScriptChecker::read_speaker_name(char delimiter) {
    const std::size_t start = pos_;
    const Token name = read_token(s_, pos_, delimiter);
    // The delimiter may be found on a later line, in which case the token runs across a carriage
    // return. That counts as missing too.
    const std::size_t line_end = name.text.find(cr);
    if (!name.delimited || line_end != std::string_view::npos) {
        error_in(name.text,
                 std::string("no \"") + delimiter + "\" after the speaker name on this line");
        // Back to the start of the name before taking the line, since the token may have run into
        // the following lines and their commands would go unchecked.
        pos_ = start;
        take_line();
        return false;
    }
    // "@" can be the second byte of a double-byte character, which the name then loses.
    const std::size_t n = name.text.size();
    // Being a lead byte by value is not enough: the second byte of a double-byte character can
    // have the same value. The byte must also be where a character starts. The delimiter just
    // behind it is then that character's second byte, and pos_ - 2 is where the pair begins.
    if (n > 0 && character_starts(name.text)[n - 1] &&
        is_sjis_lead_byte(static_cast<std::uint8_t>(name.text[n - 1]))) {
        error_in(name.text, "the speaker name ends inside " + shown(s_.substr(pos_ - 2, 2)) +
                                ", whose second byte is \"" + delimiter + "\"");
        take_line();
        return false;
    }
    check_speaker_name(name.text);
    if (delimiter == grammar::message && !name.text.empty() &&
        name.text[0] >= grammar::first_preset_letter &&
        name.text[0] <= grammar::last_speaker_preset_letter)
        warn_in(name.text, "the speaker name " + shown(name.text) + " begins with \"" +
                               name.text[0] + "\", which stands for a preset name: it shows none");
    return true;
}

// Handles the command at pos_. The cases here that return false do so before moving pos_, so that
// skip_byte starts at the same byte; those that return true have moved it, which keeps the loop in
// run() going forward.
bool ScriptChecker::run_command() {
    const char b = s_[pos_];
    const char second = pos_ + 1 < s_.size() ? s_[pos_ + 1] : '\0';
    switch (b) {
        case grammar::comment_line: {
            ++pos_;
            const Token text = read_token(s_, pos_, cr);
            if (!text.delimited && pos_ < s_.size())
                warn(
                    "the comment is over 200 bytes: the engine reads the rest of the line as "
                    "script");
            return true;
        }
        case grammar::comment_span: {
            ++pos_;
            const Token text = read_token(s_, pos_, grammar::comment_span_end);
            if (!text.delimited)
                warn(pos_ < s_.size() ? "the comment is over 200 bytes before its \")\": the "
                                        "engine reads the rest as script"
                                      : "no \")\" ends the comment");
            return true;
        }
        case grammar::message:
            ++pos_;
            read_message_text(message_lines, message_line_bytes);
            return true;
        case grammar::named_message:
            ++pos_;
            if (read_speaker_name(grammar::message))
                read_message_text(message_lines, message_line_bytes);
            return true;
        case grammar::large_message:
            ++pos_;
            read_message_text(large_lines, large_line_bytes);
            return true;
        case grammar::named_large_message:
            ++pos_;
            if (read_speaker_name(grammar::large_message))
                read_message_text(large_lines, large_line_bytes);
            return true;
        case grammar::flag_jump:
            ++pos_;
            if (const auto a = take_arguments("?", {"flag", "label"})) {
                check_flag("?", (*a)[0]);
                check_label("?", (*a)[1]);
            }
            return true;
        case grammar::flag_family:
            // The second letter is checked before anything is taken: an "F" followed by another
            // byte is no command and is left to skip_byte.
            if (second != grammar::set_flag && second != grammar::clear_flag) return false;
            pos_ += 2;
            if (const auto a = take_arguments(second == grammar::set_flag ? "FS" : "FC", {"flag"}))
                check_flag(second == grammar::set_flag ? "FS" : "FC", (*a)[0]);
            return true;
        case grammar::seen_flag:
            ++pos_;
            if (const auto a = take_arguments("Z", {"flag"})) check_flag("Z", (*a)[0]);
            return true;
        case grammar::jump:
        case grammar::jump_too:
            ++pos_;
            // The whole rest of the line is the label, commas and blanks included, so it is not
            // split into arguments.
            check_label(std::string(1, b), take_line());
            return true;
        case grammar::picture_family:
            return run_picture_command(second);
        case grammar::end_family:
            if (second == grammar::screen_effect) {
                pos_ += 2;
                (void)take_arguments("EF", {"effect"});
                return true;
            }
            if (second != cr) return false;
            pos_ += 2;
            return true;
        case grammar::open_batch:
        case grammar::close_batch:
            // The two bytes are taken whatever the second one is. Normally that is the carriage
            // return; a command letter there would be swallowed and not run.
            if (second != cr)
                warn(std::string("\"") + b +
                     "\" takes the byte after it along: it belongs on a line of its own");
            pos_ += 2;
            return true;
        case grammar::music_family:
            if (second == grammar::play_repeating || second == grammar::play_once) {
                pos_ += 2;
                (void)take_arguments(second == grammar::play_repeating ? "MP" : "MN", {"track"});
                return true;
            }
            if (second != grammar::music_stop && second != grammar::music_nothing) return false;
            pos_ += 2;
            return true;
        case grammar::question_family:
            return run_question_command(second);
        case grammar::recollection_end:
            ++pos_;
            (void)take_arguments("R", {"kind"});
            return true;
        case grammar::s_family:
            return run_s_command(second);
        case grammar::opening:
            ++pos_;
            return true;
        case grammar::wait_family: {
            if (second != grammar::timed_wait) return false;
            pos_ += 2;
            if (const auto a = take_arguments("WK", {"seconds"})) {
                const auto n = number_of((*a)[0]);
                if (!n || *n < 1)
                    error("\"WK\" waits 1 second or more: a wait of " + shown((*a)[0]) +
                          " never ends");
            }
            return true;
        }
        default:
            return false;
    }
}

bool ScriptChecker::run_picture_command(char second) {
    // Restart commands have no arguments, so the scan goes on right behind the two letters.
    if (second >= grammar::restart_first && second <= grammar::restart_last) {  // restart
        pos_ += 2;
        return true;
    }
    if (second == grammar::background) {
        pos_ += 2;
        if (const auto a = take_arguments("CF", {"effect", "picture"});
            a && (*a)[1] != grammar::black_background)
            use_picture("CF", (*a)[1]);
        return true;
    }
    if (second == grammar::remove_character) {
        pos_ += 2;
        (void)take_arguments("CC", {"effect", "layer"});
        return true;
    }
    if (second == grammar::place_character) {
        pos_ += 2;
        if (const auto a = take_arguments("CM", {"x", "y", "effect", "layer", "picture"}))
            use_picture("CM", (*a)[4]);
        return true;
    }
    return false;
}

bool ScriptChecker::run_s_command(char second) {
    if (second == grammar::staff_roll) {
        pos_ += 2;
        if (const auto a = take_arguments("SR", {"unused", "ending"})) {
            // An ending that is not a number counts as 0 here and gets no finding of its own;
            // whether a picture is noted then depends on has_ending_picture(0).
            const auto n = number_of((*a)[1]).value_or(0);
            if (grammar::has_ending_picture(n)) {
                char name[16];
                std::snprintf(name, sizeof name, grammar::ending_picture_format,
                              static_cast<int>(n));
                use_picture("SR", name);
            }
        }
        return true;
    }
    if (second == grammar::stop_skipping) {
        pos_ += 2;
        take_line();
        return true;
    }
    // The excerpt for the warning stops at the line's end, while the step below is the full length
    // and may take the carriage return and line feed along.
    const std::size_t end =
        std::min({s_.find(cr, pos_), pos_ + grammar::stray_s_command_bytes, s_.size()});
    warn(shown(s_.substr(pos_, end - pos_)) +
         " is no command: the engine opens a batch there, as \"{\" does, taking three bytes");
    pos_ += grammar::stray_s_command_bytes;
    return true;
}

// Passes what run_command did not take. Blanks and zero bytes go by silently, the zero because
// check_lines has already looked for it.
void ScriptChecker::skip_byte() {
    const char b = s_[pos_];
    if (is_blank(b) || b == '\0') {
        ++pos_;
        return;
    }
    // A line of stray text comes here once per character; remembering the line keeps that to one
    // warning.
    if (skipped_line_ != line_) {
        skipped_line_ = line_;
        const std::size_t end = std::min(s_.find(cr, pos_), s_.size());
        warn(shown_start(s_.substr(pos_, end - pos_)) + " is no command: the engine skips it");
    }
    // A double-byte character is passed whole, so a second byte that looks like a command is
    // reported but not followed as one.
    if (is_sjis_lead_byte(static_cast<std::uint8_t>(b)) && pos_ + 1 < s_.size()) {
        if (grammar::is_command_byte(s_[pos_ + 1]))
            error("the second byte of " + shown(s_.substr(pos_, 2)) +
                  " outside a text is read as the command \"" + std::string(1, s_[pos_ + 1]) +
                  "\"");
        pos_ += 2;
        return;
    }
    ++pos_;
}

bool ScriptCheck::has_errors() const {
    return std::any_of(findings.begin(), findings.end(),
                       [](const ScriptFinding& f) { return f.error; });
}

ScriptCheck check_script(const ScriptSource& script) {
    return ScriptChecker(script).run();
}

}  // namespace mirune
