#pragma once
// Alt pressed and let go with no other key or button between, as desktop menus have it: the
// release opens the bar's first menu, as F10 does.

namespace mirune {

class LoneAlt {
  public:
    // Every key event (an SDL key code), before anything takes it: true for the release of an
    // Alt pressed alone. Any other key pressed, or any Alt released, ends the count.
    bool released_alone(int key, bool down);
    // An Alt pressed over the picture (not to a box or a menu) starts counting as alone; its
    // repeats do not.
    void pressed_over_picture(int key, bool repeat);
    // A button pressed, or the focus gone elsewhere (Alt and Tab went to the desktop).
    void interrupt() { alone_ = false; }

  private:
    static bool is_alt(int key);

    bool alone_ = false;  // Alt is held and nothing else was pressed since
};

}  // namespace mirune
