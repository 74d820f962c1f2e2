#pragma once
// The script's grammar as the engine reads it: the command bytes and their second letters, the
// delimiters, the widths of a message's lines and the marks a line keeps at its end, and the
// limits of the flag and question tables. The interpreter runs by these, and the tool's script
// converter and checker read by them, so that the three never disagree.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace mirune::grammar {

// --- Bytes ----------------------------------------------------------------------------------

inline constexpr char cr = '\r';  // ends a line and the last argument of most commands
inline constexpr char lf = '\n';  // follows CR; the interpreter skips it as a byte of its own
inline constexpr char comma = ',';
inline constexpr std::string_view line_end = "\r\n";

// The script image, and so the longest script the engine holds.
inline constexpr std::size_t script_max_bytes = 600'000;
// The engine's reader takes at most this many bytes of an argument.
inline constexpr std::size_t token_max = 200;

// --- Command bytes --------------------------------------------------------------------------

// The commands lie between these two bytes; every other byte is skipped.
inline constexpr char first_command_byte = '!';
inline constexpr char last_command_byte = '}';

inline constexpr char comment_line = '$';         // "$" text CR
inline constexpr char comment_span = '(';         // "(" text ")"
inline constexpr char comment_span_end = ')';     // ends "(" across lines
inline constexpr char message = '"';              // '"' text CR
inline constexpr char named_message = '!';        // "!" name '"' text CR
inline constexpr char large_message = '@';        // "@" text CR; also ends the name of "["
inline constexpr char named_large_message = '[';  // "[" name "@" text CR
inline constexpr char flag_jump = '?';            // "?" n "," label CR
inline constexpr char flag_family = 'F';          // "FS" n CR, "FC" n CR
inline constexpr char seen_flag = 'Z';            // "Z" n CR
inline constexpr char jump = 'G';                 // "G" label CR
inline constexpr char jump_too = 'X';             // "X" label CR, the same as "G"
inline constexpr char picture_family = 'C';       // "C0" to "C9", "CF", "CC", "CM"
inline constexpr char end_family = 'E';           // "E" CR, "EF" e CR
inline constexpr char open_batch = '{';
inline constexpr char close_batch = '}';
inline constexpr char music_family = 'M';      // "MP", "MN", "MS", "MW"
inline constexpr char question_family = 'Q';   // "QS", "QP", "QA", "QE", "QX"
inline constexpr char recollection_end = 'R';  // "R" n CR
inline constexpr char s_family = 'S';          // "SR", "ST"; any other letter opens a batch
inline constexpr char opening = 'T';
inline constexpr char wait_family = 'W';  // "WK" n CR

// Every command byte, for a reader that only asks whether a byte starts a command.
inline constexpr std::string_view command_bytes = "$(\"!@[?FZGXCE{}MQRSTW";

inline constexpr bool is_command_byte(char b) {
    return command_bytes.find(b) != std::string_view::npos;
}

// The second letters.
inline constexpr char set_flag = 'S';       // "FS"
inline constexpr char clear_flag = 'C';     // "FC"
inline constexpr char restart_first = '0';  // "C0" to "C9" restart the story
inline constexpr char restart_last = '9';
inline constexpr char background = 'F';        // "CF"
inline constexpr char remove_character = 'C';  // "CC"
inline constexpr char place_character = 'M';   // "CM"
inline constexpr char screen_effect = 'F';     // "EF"; "E" followed by CR ends the story
inline constexpr char play_repeating = 'P';    // "MP"
inline constexpr char play_once = 'N';         // "MN"
inline constexpr char music_stop = 'S';        // "MS"
inline constexpr char music_nothing = 'W';     // "MW"
inline constexpr char question_set = 'S';      // "QS"
inline constexpr char choice_list = 'P';       // "QP"
inline constexpr char answer_marker = 'A';     // "QA": read as its marker line without the "Q"
inline constexpr char question_return = 'E';   // "QE"
inline constexpr char leave_questions = 'X';   // "QX"
inline constexpr char staff_roll = 'R';        // "SR"
inline constexpr char stop_skipping = 'T';     // "ST"
inline constexpr char timed_wait = 'K';        // "WK"

// "S" with any other second letter opens a batch as "{" does, but takes three bytes.
inline constexpr int stray_s_command_bytes = 3;

// --- Messages -------------------------------------------------------------------------------

// A message is cut into four lines of 42 bytes (21 double-byte characters); a large message
// into two of 20 (ten). A line may take one closing mark more.
inline constexpr int message_lines = 4;
inline constexpr int message_line_bytes = 42;
inline constexpr int large_lines = 2;
inline constexpr int large_line_bytes = 20;
inline constexpr int closing_mark_bytes = 2;

// 、。）」 never begin a line: Shift-JIS 81 41, 81 42, 81 6A, 81 76.
inline constexpr bool is_closing_mark(std::uint8_t lead, std::uint8_t trail) {
    return lead == 0x81 && (trail == 0x41 || trail == 0x42 || trail == 0x6A || trail == 0x76);
}

// A speaker name beginning with one of these letters stands for a preset name; in a choice
// text the letters A to I do.
inline constexpr char first_preset_letter = 'A';
inline constexpr char last_speaker_preset_letter = 'E';
inline constexpr char last_choice_preset_letter = 'I';

// --- Flags and questions --------------------------------------------------------------------

// Story flags and picture-seen flags 0 to 160.
inline constexpr int flag_count = 161;
inline constexpr int flag_max = flag_count - 1;

// A question set has one to four choices; a choice text holds at most 54 bytes.
inline constexpr int choice_max = 4;
inline constexpr int choice_text_max = 54;
// The answer marker of choice c taken for the k-th time: "QA" c "-" k.
inline constexpr const char* answer_marker_format = "A%d-%d";

// --- Pictures -------------------------------------------------------------------------------

// The background name that stands for black, with no picture.
inline constexpr std::string_view black_background = "BLACK";

// The staff roll of these endings ("SR" a "," n CR) shows the ending's picture "PE_%02d".
inline constexpr bool has_ending_picture(long long ending) {
    return ending == 6 || ending == 7 || (ending >= 10 && ending <= 14);
}
inline constexpr const char* ending_picture_format = "PE_%02d";

// --- Labels ---------------------------------------------------------------------------------

// Where the story begins, at start-up and after a restart command.
inline constexpr std::string_view story_start_label = "101-10";

}  // namespace mirune::grammar
