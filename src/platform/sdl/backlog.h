#pragma once
// The backlog: the messages read so far in this run and the choices taken, kept from the lines
// of the transcript the engine gives every backend, and shown over the picture in a scrollable
// window drawn with Dear ImGui. It is the desktop's alone: nothing of it reaches the game.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace mirune {

struct BacklogEntry {
    enum class Kind { message, choice };
    Kind kind = Kind::message;
    std::string speaker;             // the name in the message window, empty for none
    std::vector<std::string> lines;  // a message's lines; a choice's text alone
};

class Backlog {
  public:
    static constexpr std::size_t max_messages = 500;

    // Takes one transcript line: "message [NAME] LINE | LINE ...", "large [NAME] ...", or
    // "choice N TEXT"; the choice lists themselves are not kept. Beyond the last 500 messages
    // the oldest entries go.
    void add(std::string_view transcript_line);

    const std::deque<BacklogEntry>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }
    // Every text kept, for the font's character set.
    std::string all_text() const;

  private:
    std::deque<BacklogEntry> entries_;
    std::size_t messages_ = 0;
};

// The backlog's window from one frame to the next.
struct BacklogView {
    int frames_to_bottom = 2;  // frames that still scroll to the newest entry (after opening)
    float scroll_by = 0;       // pixels the next frame scrolls (negative: up)
    bool to_top = false;       // the next frame scrolls to the oldest entry
    bool at_bottom = true;     // the last frame showed the end of the newest entry
    float page = 0;            // the height of the window's inside, for Page Up and Page Down
    float line = 0;            // the height of a line
    // What the last frame showed, in order: each entry's lines joined by line breaks.
    std::vector<std::string> shown;
};

// Draws the backlog over the window rectangle (x, y, w, h) in window pixels, inside an ImGui
// frame, its text `text_scale` times the font's size.
void draw_backlog(const Backlog& backlog, float x, float y, float w, float h, float text_scale,
                  BacklogView& view);

}  // namespace mirune
