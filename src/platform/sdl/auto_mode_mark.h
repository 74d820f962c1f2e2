#pragma once
// The mark that tells the reader auto mode is on: a small "AUTO" tab in the picture's top
// right corner, drawn with the UI over the picture and never into it, so that screenshots and
// the game's own pictures stay as they are; the menus, boxes and the backlog lie over it.

namespace mirune {

class AutoModeMark {
  public:
    // True when the mark appears or goes, and the window must be drawn again.
    bool set(bool on) {
        const bool changed = on != on_;
        on_ = on;
        return changed;
    }
    bool on() const { return on_; }
    // Draws the mark into the UI frame under way, in the corner of the picture at (x, y) of
    // width w.
    void draw(float x, float y, float w) const;

  private:
    bool on_ = false;
};

}  // namespace mirune
