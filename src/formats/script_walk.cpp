/*
 * Finds where each script command ends by looking at its first byte, and for some families its
 * second, then consuming the arguments that form takes. `command_end` holds that table and returns
 * its own position for a byte that begins no command; `step_at` turns this into a one-byte skip,
 * so a walk moves on over unknown bytes. `commands_between` and `is_command_start` repeat such
 * steps from a known start. Nothing is kept between calls, so each one walks again from the place
 * it is given.
 */
#include "formats/script_walk.h"

#include <algorithm>

#include "formats/script_grammar.h"
#include "formats/script_text.h"

namespace mirune {

namespace {

using grammar::comma;
using grammar::cr;

// Moves `pos` past the arguments ended by these delimiters, one token each.
std::size_t past_tokens(std::string_view script, std::size_t pos,
                        std::initializer_list<char> delimiters) {
    // A token that fills up without meeting its delimiter still counts as read, and the next one
    // starts right where it stopped. At the script's end the remaining tokens are empty and `pos`
    // stays there.
    for (char d : delimiters) (void)script_text::read_token(script, pos, d);
    return pos;
}

// Moves `pos` past the line's CR: the question commands read their arguments up to it.
std::size_t past_line(std::string_view script, std::size_t pos) {
    // Without a CR, `find` gives `npos` and the minimum falls back to the last byte, so the result
    // is the script's size. Unlike a token, the line has no length limit. The script must not be
    // empty, or `size() - 1` would wrap.
    return std::min(script.find(cr, pos), script.size() - 1) + 1;
}

// The end of the command at `pos`, or `pos` for a byte that begins none.
std::size_t command_end(std::string_view script, std::size_t pos) {
    const char b = script[pos];
    // At the script's last byte the second byte reads as 0 and `after_two` is held to the script's
    // size, so a command cut off there ends at the end.
    const char second = pos + 1 < script.size() ? script[pos + 1] : '\0';
    const std::size_t after = pos + 1, after_two = std::min(pos + 2, script.size());
    switch (b) {
        case grammar::comment_line:
        case grammar::message:
        case grammar::large_message:
        case grammar::seen_flag:
        case grammar::jump:
        case grammar::jump_too:
        case grammar::recollection_end:
            return past_tokens(script, after, {cr});
        case grammar::comment_span:
            return past_tokens(script, after, {grammar::comment_span_end});
        case grammar::named_message:
            // The name runs up to the message byte, and the text after it up to the CR.
            return past_tokens(script, after, {grammar::message, cr});
        case grammar::named_large_message:
            return past_tokens(script, after, {grammar::large_message, cr});
        case grammar::flag_jump:
            return past_tokens(script, after, {comma, cr});
        case grammar::flag_family:
            if (second == grammar::set_flag || second == grammar::clear_flag)
                return past_tokens(script, after_two, {cr});
            // With no known second byte only the family byte is taken; the second is then examined
            // as a step of its own.
            return after;
        case grammar::picture_family:
            if (second >= grammar::restart_first && second <= grammar::restart_last)
                return after_two;
            if (second == grammar::background || second == grammar::remove_character)
                return past_tokens(script, after_two, {comma, cr});
            if (second == grammar::place_character)
                return past_tokens(script, after_two, {comma, comma, comma, comma, cr});
            return after;
        case grammar::end_family:
            if (second == grammar::screen_effect) return past_tokens(script, after_two, {cr});
            // A CR directly after the family byte belongs to the command; any other byte is left
            // for the next step.
            return second == cr ? after_two : after;
        case grammar::open_batch:
        case grammar::close_batch:
            return after_two;
        case grammar::music_family:
            if (second == grammar::play_repeating || second == grammar::play_once)
                return past_tokens(script, after_two, {cr});
            if (second == grammar::music_stop || second == grammar::music_nothing) return after_two;
            return after;
        case grammar::question_family:
            switch (second) {
                case grammar::question_set:
                case grammar::choice_list:
                case grammar::leave_questions:
                    return past_line(script, after_two);
                case grammar::answer_marker:  // its marker line, read without the "Q"
                    return past_tokens(script, after, {cr});
                case grammar::question_return:
                    return after_two;
                default:
                    return after;
            }
        case grammar::s_family:
            if (second == grammar::staff_roll) return past_tokens(script, after_two, {comma, cr});
            if (second == grammar::stop_skipping) return past_tokens(script, after_two, {cr});
            return std::min(pos + grammar::stray_s_command_bytes, script.size());
        case grammar::opening:
            return after;
        case grammar::wait_family:
            if (second == grammar::timed_wait) return past_tokens(script, after_two, {cr});
            return after;
        default:
            // An unmoved position is the sign for "no command" that `step_at` tests for.
            return pos;
    }
}

}  // namespace

ScriptStep step_at(std::string_view script, std::size_t pos) {
    const std::size_t end = command_end(script, pos);
    // The skipped byte still gives a step one byte long; a step of length zero would keep the
    // walking loops in place forever.
    if (end == pos) return {pos, pos + 1, false};
    return {pos, end, true};
}

std::vector<ScriptStep> commands_between(std::string_view script, std::size_t from,
                                         std::size_t to) {
    std::vector<ScriptStep> commands;
    to = std::min(to, script.size());
    // Only a command's start is held below `to`: the last one may end beyond it.
    for (std::size_t pos = from; pos < to;) {
        const ScriptStep step = step_at(script, pos);
        if (step.command) commands.push_back(step);
        pos = step.end;
    }
    return commands;
}

bool is_command_start(std::string_view script, std::size_t from, std::size_t pos) {
    if (pos >= script.size() || from > pos) return false;
    std::size_t at = from;
    while (at < pos) at = step_at(script, at).end;
    // The walk can jump over `pos`. With a message at 0 whose CR is at 5, asking for 3 moves `at`
    // from 0 to 6, so the answer is false; asking for 6 lands exactly and depends on the byte
    // there.
    return at == pos && step_at(script, pos).command;
}

}  // namespace mirune
