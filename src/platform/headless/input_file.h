#pragma once
// Whole runs on the headless backend, driven by an input file: one instruction a line.
//
//   wait MS            let MS milliseconds of the virtual clock pass
//   move X Y           the pointer moves to client point (X, Y)
//   click X Y          move, left press and release;  rclick X Y: the same with the right button
//   down X Y / up X Y  left press or release alone;   rdown X Y / rup X Y: the right button
//   key Esc|End|F5|F12|AltEnter   a key is pressed (AltEnter: Alt and Enter together)
//   key Up|Down|Left|Right|Tab|Shift+Tab   pressed and let go: the pointer moves to the nearest
//                      place a click acts on that way, or to the next or the previous one
//   key Enter|Space    pressed and let go: the left button's click at the pointer (at the
//                      read-on place when the pointer is on no place a click acts on);
//                      key Backspace|Delete: the right button's
//   key A              pressed and let go: auto mode on or off (the program's --auto-mode
//                      starts it on; --read-record DIR keeps what was read, see mirune --help)
//   keydown KEY / keyup KEY   the key pressed and held, or let go (Enter held: the button held)
//   keydown Ctrl / keyup Ctrl   the desktop's skip key held (skipping as the skip button does,
//                      up to the next choice list) or let go
//   pad BUTTON         a gamepad button pressed and let go: a, b, x, y, start, left_shoulder,
//                      right_shoulder, dpad_up, dpad_down, dpad_left, dpad_right
//   paddown BUTTON / padup BUTTON   pressed and held (x held skips), or let go
//   menu N             menu command N is chosen
//   close              the window's close button
//   answer ok|cancel|yes|no   the answer to the next message box
//   shot NAME.png      a screenshot of the window into the shots folder
//   # ...              a comment; blank lines are ignored
//
// Every message box answered is printed as one line: `box CAPTION | TEXT -> ANSWER`, with the
// line breaks of the text written as \n. So is everything the reader is shown, in UTF-8:
//
//   message [NAME] LINE1 | LINE2 ...     a message (up to its last line that holds text)
//   large [NAME] LINE1 | LINE2           a message in large type
//   choices 1 TEXT | 2 TEXT ...          a choice list, each choice with its number
//   choice N TEXT                        the choice taken

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "formats/result.h"
#include "platform/headless/headless_platform.h"

namespace mirune {

struct InputLine {
    int number = 0;
    std::string verb;
    std::vector<std::string> args;
};

// The game the driver plays behind the headless backend.
class HeadlessGame {
  public:
    virtual ~HeadlessGame() = default;
    // Starts the game; false when it cannot be played (its passes then take the window down).
    virtual bool start_up() = 0;
    // One pass of the game's main loop.
    virtual void run_pass() = 0;
    // True once the game has taken its quit message.
    virtual bool quit() const = 0;
};

// Reads and checks the whole file: its instructions, or the first bad line's reason
// ("FILE:LINE: ...").
Result<std::vector<InputLine>> parse_input_file(const std::filesystem::path& path);

// Runs passes until the virtual clock reaches `limit`; idle passes jump ahead. A game that spins
// without waiting still reaches `limit`: once it has run many passes at one instant, each
// further pass moves the clock on by a millisecond, as a real pass takes time.
void run_headless_until(HeadlessGame& game, HeadlessPlatform& platform, std::uint32_t limit);
// Runs passes until every queued message has been handled, without letting time pass.
void run_headless_messages(HeadlessGame& game, HeadlessPlatform& platform);

// Starts the game and plays the lines; returns the program's exit code (1 when the game could
// not start).
int run_input_file(HeadlessGame& game, HeadlessPlatform& platform,
                   const std::vector<InputLine>& lines, const std::filesystem::path& shots_dir,
                   std::ostream& out);

// --- Writing the language (the session recorder) ------------------------------------------
// The names the lines give a key, a pad button and a box's answer.
std::string_view key_name(Key key);
std::string_view pad_button_name(PadButton button);
std::string_view answer_name(Answer answer);
// The skip key's name for keydown and keyup.
inline constexpr std::string_view skip_key_name = "Ctrl";
// The keys whose release the window gets too (the others give their press alone).
bool key_gives_release(Key key);
// The line printed for a message box answered.
std::string message_box_line(std::string_view caption, std::string_view text, Answer answer);

}  // namespace mirune
