#pragma once
// The script checker's reader: it reads a compiled script as the interpreter does, byte by byte
// from the start, each command with its arguments, and notes what it finds with the source line
// of the command. Its question and choice-list checks are in question_checks.cpp, the rest in
// script_checks.cpp.

#include <array>
#include <cstddef>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "formats/script_grammar.h"
#include "formats/script_source.h"
#include "script_checks.h"

namespace mirune {

class ScriptChecker {
  public:
    explicit ScriptChecker(const ScriptSource& script);

    ScriptCheck run();

  private:
    struct ChoiceList {
        std::size_t line = 0;
        std::array<long long, grammar::choice_max> limits{};
        int choices = 0;
    };

    const ScriptSource& script_;
    std::string_view s_;
    std::size_t pos_ = 0;
    std::size_t line_ = 0;          // source line of the command being read
    std::size_t skipped_line_ = 0;  // the last line whose skipped text was reported
    std::set<std::string, std::less<>> labels_;
    ScriptCheck out_;
    // The question set read last, and a choice list still waiting for its answer markers.
    std::optional<std::size_t> question_line_;
    std::array<long long, grammar::choice_max> limits_{};
    std::optional<ChoiceList> pending_choices_;
    std::map<long long, std::size_t> seen_flag_lines_;  // each seen flag set, with its first line

    void error(std::string message) {
        out_.findings.push_back({true, line_, std::move(message), {}});
    }
    void warn(std::string message) {
        out_.findings.push_back({false, line_, std::move(message), {}});
    }
    // A finding about a reader's text, which lies in the script.
    void error_in(std::string_view text, std::string message) {
        out_.findings.push_back({true, line_, std::move(message), where(text)});
    }
    void warn_in(std::string_view text, std::string message) {
        out_.findings.push_back({false, line_, std::move(message), where(text)});
    }
    std::size_t where(std::string_view text) const {
        return static_cast<std::size_t>(text.data() - s_.data());
    }

    // A CR inside a line ends an argument there; a zero byte stops the story for good.
    void check_lines();

    // --- Reading arguments ------------------------------------------------------------------

    // The rest of the line, consumed with its CR.
    std::string_view take_line();

    // The arguments of a command of `names.size()` arguments, each read up to "," and the last
    // up to CR; nothing when there are more or fewer.
    std::optional<std::vector<std::string_view>> take_arguments(
        std::string_view command, std::initializer_list<const char*> names);

    // --- What the arguments must be -----------------------------------------------------------

    void check_flag(std::string_view command, std::string_view token);

    void check_label(std::string_view command, std::string_view name);

    void check_speaker_name(std::string_view name);

    void use_picture(std::string_view command, std::string_view name);

    // A message as the engine lays it out: `lines` lines of `width` bytes, each taking a
    // closing mark that would begin the next.
    void check_layout(std::string_view text, std::size_t lines, std::size_t width);

    void read_message_text(std::size_t lines, std::size_t width);

    // A speaker name up to `delimiter`, which must come before the line ends.
    bool read_speaker_name(char delimiter);

    // --- The commands -------------------------------------------------------------------------

    // Reads the command at `pos_`; false when the byte there is no command and is skipped.
    bool run_command();

    bool run_picture_command(char second);

    bool run_s_command(char second);

    // A byte the interpreter skips. Text outside a command never shows, and the second byte of a
    // double-byte character is read as a command of its own when it is one.
    void skip_byte();

    // --- Questions and choice lists (question_checks.cpp) -----------------------------------

    // How many choices the question set in force shows: the first, and each next one whose
    // limit is not 0.
    int choices() const;

    std::string question_set_named() const;

    bool run_question_command(char second);

    void read_question_set();

    void read_choice_list();

    void missing_answer_marker();

    // The answer marker command at `q` looks for the marker of the choice taken: from its own
    // marker line on, it reads each line from a "Q" up to CR, skipping up to the next "Q" (at
    // most 200 bytes at a time) between them. Every marker that search passes can be found.
    void find_answer_markers(std::size_t q);
};

}  // namespace mirune
