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
//
// Playing a route by the story instead of by coordinates: after every pass the driver looks at
// what the game shows (GameView below) and clicks where the game itself takes the click.
//
//   read               reads on: a click at the read-on place whenever the story waits for a
//                      click after text (or a staff roll for the click that ends it), up to a
//                      choice list, a box (the confirmation box or a message box), another
//                      screen or the end of the game
//   read N             the same for N messages at most: once the Nth is read on it stops at
//                      the next wait (the next message shown whole, a choice list, ...)
//   choose TEXT        reads on as `until choices` does, then takes the choice whose text is
//                      TEXT, else the only one that begins with TEXT (with several, none)
//   until message TEXT reads on, across screens, until a message that begins with TEXT is shown
//                      whole; "[NAME] TEXT" also asks for the speaker NAME ("[] TEXT": none)
//   until choices      reads on until a choice list waits
//   until screen NAME  reads on until the screen NAME is up and takes clicks: opening, title,
//                      new game, story, save, load, gallery, recollection (the menu; a scene
//                      is the story) or staff roll
//   expect message TEXT   the last message shown begins with TEXT (as for `until message`)
//   expect screen NAME    the screen is NAME now
//   expect flag N V       story flag N (0 to 160) holds V now
//   shots every message   from here on, a screenshot of every message once it is shown whole,
//                      into the shots folder as message-0001.png, message-0002.png, ... in the
//                      order the messages are shown (the one shown whole at this line first)
//
// TEXT is the rest of the line, in UTF-8, compared with the game's Shift-JIS text converted; a
// message's text is its lines joined, as the script wrote it. `read`, `until` and `choose` let
// the virtual clock run as `wait` does, for 10 minutes at most. A line that does not hold ends
// the run with exit code 1 and one line on the report stream (standard error):
//
//   INPUT:LINE: expected WHAT, but WHAT INSTEAD
//
// as when `choose` finds no such choice or several (the line names the choices on offer) or
// its click does not take the choice, when an `until` or `choose` meets a choice list or the
// confirmation box that it cannot read past, when the game ends first, or when the 10 minutes
// go by.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/result.h"
#include "platform/headless/headless_platform.h"

namespace mirune {

struct InputLine {
    int number = 0;
    std::string verb;
    // The words after the verb; for a TEXT or a NAME, the rest of the line is one argument.
    std::vector<std::string> args;
    std::string file;  // the input file's name, for the reports
};

// The screens the route verbs tell apart, after the game's modes.
enum class GameScreen {
    opening,
    title,
    new_game,
    story,  // the story and a recollection scene: messages, choice lists, timed waits
    save,
    load,
    gallery,
    recollection,  // the recollection menu
    staff_roll,
    confirm_box,
    shutting_down,
};

// What the game shows, as the route verbs read it: a narrow, read-only copy of the game's state.
struct GameView {
    struct Choice {
        int number = 0;    // 1 to 4, as the list numbers it
        std::string text;  // UTF-8
        Point at;          // a click here takes it
    };
    struct Message {
        std::string speaker;  // UTF-8, empty for none
        std::string text;     // UTF-8, its lines joined
    };

    GameScreen screen = GameScreen::story;
    // A message is shown whole and the story waits for the click after it (also while
    // skipping, which ends the wait by itself).
    bool message_whole = false;
    // The story waits for a click after text that a click at `read_on` ends: not skipping.
    bool click_wait = false;
    Point read_on;
    std::vector<Choice> choices;  // the choice list that waits for a choice, else none
    bool takes_clicks = false;    // a click acts somewhere on the screen now
    // The last message shown, and how many the game has shown so far.
    std::optional<Message> last_message;
    int messages_shown = 0;
    std::vector<std::uint8_t> story_flags;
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
    // What the game shows now, after the last pass.
    virtual GameView view() const = 0;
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
// not start or a line did not hold, which `report` is told).
int run_input_file(HeadlessGame& game, HeadlessPlatform& platform,
                   const std::vector<InputLine>& lines, const std::filesystem::path& shots_dir,
                   std::ostream& out, std::ostream& report);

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
