// The script checker's questions: a question set's count and limits, the choice list that shows
// it, the leave command's requirements, and the answer sections that every choice must be able
// to find for every count up to its limit.

#include <cstdio>
#include <set>
#include <string>

#include "formats/script_grammar.h"
#include "formats/script_text.h"
#include "script_checker.h"

namespace mirune {

namespace {

using namespace script_text;

using grammar::choice_max;
constexpr auto choice_text_max = static_cast<std::size_t>(grammar::choice_text_max);

// The marker line of choice c taken the k-th time, as the answer marker command builds it.
std::string answer_marker(int c, long long k) {
    // k fits an int, since both loops that call this stop at 1000 at the latest. snprintf cuts an
    // overlong text at the buffer's end instead of writing past it.
    char marker[32];
    std::snprintf(marker, sizeof marker, grammar::answer_marker_format, c, static_cast<int>(k));
    return marker;
}

// The teens are tested first, on the last two digits: 11 and 112 take "th", while 21 falls through
// to its last digit and takes "st".
std::string ordinal(long long n) {
    const char* suffix = n % 100 >= 11 && n % 100 <= 13 ? "th"
                         : n % 10 == 1                  ? "st"
                         : n % 10 == 2                  ? "nd"
                         : n % 10 == 3                  ? "rd"
                                                        : "th";
    return std::to_string(n) + suffix;
}

}  // namespace

// Counts the leading run of limits that are not 0, so a gap hides what comes after it: 2, 3, 0, 1
// gives 2. The first choice counts whatever its limit, so the result is at least 1 even after a
// set that could not be read.
int ScriptChecker::choices() const {
    int n = 1;
    while (n < choice_max && limits_[static_cast<std::size_t>(n)] != 0) ++n;
    return n;
}

std::string ScriptChecker::question_set_named() const {
    return "the question set at line " + std::to_string(question_line_.value_or(0));
}

// Expects pos_ at the command's first byte and `second` to be the byte after it. A known command
// moves pos_ on and returns true even when it notes an error; false leaves pos_ where it was.
bool ScriptChecker::run_question_command(char second) {
    switch (second) {
        case grammar::question_set:
            pos_ += 2;
            read_question_set();
            return true;
        case grammar::choice_list:
            pos_ += 2;
            read_choice_list();
            return true;
        case grammar::answer_marker:
            // The first marker after a choice list settles that list: the search clears
            // pending_choices_, so further markers do not start it again. It runs before pos_
            // moves because it needs the position of the "Q".
            if (pending_choices_) find_answer_markers(pos_);
            ++pos_;  // the marker line is read without its "Q"
            take_line();
            return true;
        case grammar::question_return:
            pos_ += 2;
            return true;
        case grammar::leave_questions: {
            pos_ += 2;
            const std::vector<std::string_view> fields = split(take_line(), grammar::comma);
            if (fields.size() < 2) {
                error("\"QX\" takes a label and a requirement for each choice");
                return true;
            }
            check_label("QX", fields[0]);
            // The first field is the label, so three fields give two requirements.
            const int given = static_cast<int>(fields.size()) - 1;
            if (question_line_ && given != choices())
                error("\"QX\" gives " + std::to_string(given) + " requirements, but " +
                      question_set_named() + " defines " + std::to_string(choices()) + " choices");
            return true;
        }
        default:
            return false;
    }
}

void ScriptChecker::read_question_set() {
    // Both are replaced before the line is parsed, so that a set with errors still supersedes the
    // former one and later choice lists are not measured against old limits.
    question_line_ = line_;
    limits_ = {};
    const std::vector<std::string_view> fields = split(take_line(), grammar::comma);
    const auto n = number_of(fields[0]);
    if (!n || *n < 1 || *n > choice_max) {
        error("a question set has 1 to 4 choices, not " + shown(fields[0]));
        return;
    }
    const std::size_t given = fields.size() - 1;
    if (given != static_cast<std::size_t>(*n))
        error("\"QS\" names " + std::to_string(*n) + " choices but gives " + std::to_string(given) +
              " limits");
    // The smaller count keeps the index within both the fields and limits_. For "3,5,2" n is 3 but
    // only two limits are given: they become 5 and 2, the rest stay 0, and choices() then gives 2.
    for (std::size_t c = 0; c < std::min<std::size_t>(given, static_cast<std::size_t>(*n)); ++c) {
        // What is not a number becomes 0 and so fails the test below.
        limits_[c] = number_of(fields[c + 1]).value_or(0);
        if (limits_[c] < 1)
            error("\"QS\": the limit of choice " + std::to_string(c + 1) + " must be 1 or more");
    }
}

void ScriptChecker::read_choice_list() {
    // Only one list can wait for its markers, so an earlier one still waiting is reported before
    // this one takes its place.
    if (pending_choices_) missing_answer_marker();
    const std::vector<std::string_view> texts = split(take_line(), grammar::comma);
    if (!question_line_) {
        error("a choice list without a question set before it");
        return;
    }
    const int wanted = choices();
    if (static_cast<int>(texts.size()) != wanted)
        error("the choice list has " + std::to_string(texts.size()) + " texts, but " +
              question_set_named() + " defines " + std::to_string(wanted) + " choices");
    for (std::size_t c = 0; c < texts.size(); ++c) {
        if (texts[c].size() > choice_text_max)
            error_in(texts[c], "choice " + std::to_string(c + 1) + " " + shown(texts[c]) + " has " +
                                   std::to_string(texts[c].size()) +
                                   " bytes, more than the 54 a choice holds");
        // The letters A to I stand for preset names, which are empty.
        const std::vector<bool> starts = character_starts(texts[c]);
        // Only a byte that starts a character counts, because the second byte of a double-byte
        // character can have the value of a letter.
        for (std::size_t i = 0; i < texts[c].size(); ++i)
            if (starts[i] && texts[c][i] >= grammar::first_preset_letter &&
                texts[c][i] <= grammar::last_choice_preset_letter) {
                warn_in(texts[c],
                        "choice " + std::to_string(c + 1) + " " + shown(texts[c]) +
                            ": the letters A to I stand for preset names and do not show");
                break;
            }
    }
    // The limits are copied, so that a question set read before the markers does not change what
    // this list needs. The count comes from the question set, not from the number of texts.
    pending_choices_ = ChoiceList{line_, limits_, wanted};
}

void ScriptChecker::missing_answer_marker() {
    // error() takes its line from line_, so line_ is switched to the choice list's line and then
    // put back. pending_choices_ must hold a list here.
    const std::size_t at = line_;
    line_ = pending_choices_->line;
    error("no answer marker \"QA\" follows the choice list");
    line_ = at;
    pending_choices_.reset();
}

void ScriptChecker::find_answer_markers(std::size_t q) {
    // Copied first, because the reset destroys the pending list.
    const ChoiceList list = *pending_choices_;
    pending_choices_.reset();
    // Each choice needs a marker for every count up to its limit (checked up to a count no
    // script reaches, so that a wild limit cannot make the list endless).
    constexpr long long most_counted = 1000;
    // Limits of 2 and 1 put three markers here: choice 1 for the first and second time, choice 2
    // for the first. The walk below strikes out what it meets, and what is left is reported.
    std::set<std::string, std::less<>> missing;
    for (int c = 1; c <= list.choices; ++c)
        for (long long k = 1;
             k <= std::min(list.limits[static_cast<std::size_t>(c - 1)], most_counted); ++k)
            missing.insert(answer_marker(c, k));
    // The walk begins after the "Q", as answer_marker builds its text without it. Each round
    // compares the text up to CR, then skips past the next "Q".
    std::size_t p = q + 1;
    while (p < s_.size() && !missing.empty()) {
        if (const auto found = missing.find(read_token(s_, p, cr).text); found != missing.end())
            missing.erase(found);
        if (p >= s_.size()) break;
        (void)read_token(s_, p, grammar::question_family);
    }
    const std::size_t at = line_;
    line_ = list.line;
    for (int c = 1; c <= list.choices; ++c)
        for (long long k = 1;
             k <= std::min(list.limits[static_cast<std::size_t>(c - 1)], most_counted); ++k) {
            const std::string marker = answer_marker(c, k);
            if (!missing.contains(marker)) continue;
            error("no answer section \"Q" + marker +
                  "\" can be found after the choice list: the story stands still "
                  "when choice " +
                  std::to_string(c) + " is taken the " + ordinal(k) + " time");
            // Only the lowest missing count of a choice is reported: with a limit of 5 and markers
            // for the first two, the message names the 3rd time.
            break;
        }
    line_ = at;
}

}  // namespace mirune
