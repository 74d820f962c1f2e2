#pragma once
// The backlog as the desktop shows it: the messages and choices kept so far, whether the reader
// asked for it or has it open, and its window's scrolling from one frame to the next. The
// backend's modal loop runs while it is open.

#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/backlog.h"
#include "platform/sdl/sdl_host.h"

namespace mirune {

class BacklogWindow {
  public:
    explicit BacklogWindow(SdlHost& host) : host_(host) {}

    void add(std::string_view transcript_line) { backlog_.add(transcript_line); }
    bool empty() const { return backlog_.empty(); }
    std::string all_text() const { return backlog_.all_text(); }

    // Page Up or the wheel up asks for it, unless nothing is kept yet.
    void ask() { asked_ = !backlog_.empty(); }
    // Whether it was asked for since the last call.
    bool take_request();

    bool is_open() const { return open_; }
    // Opens it with the newest entry at the bottom.
    void open();
    void close() { open_ = false; }
    // After it closed: nothing of it stays on screen.
    void closed();

    // Every key while it is open, taken on its press: Esc closes, the paging keys scroll (Page
    // Down past the end closes too). While closed, the press of Page Up asks for it unless
    // `desktop_busy` (a box or a menu is in use). True when the key was the backlog's.
    bool take_key(int key, bool down, bool desktop_busy);
    // Steps of the wheel up (negative: down) while it is open; down past the end closes it.
    void scroll_wheel(int steps_up);

    // Inside the UI's frame, while open: draws it over the window rectangle (x, y, w, h).
    void draw(float x, float y, float w, float h);
    // What the last frame showed, oldest first.
    const std::vector<std::string>& shown() const { return view_.shown; }

  private:
    void scroll(float pixels);

    SdlHost& host_;
    Backlog backlog_;
    BacklogView view_;
    bool asked_ = false;
    bool open_ = false;
};

}  // namespace mirune
