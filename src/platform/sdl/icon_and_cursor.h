#pragma once
// The program's look on the desktop: its icon on the window and its own arrow cursor over it,
// which the menus keep too.

struct SDL_Window;
struct SDL_Cursor;

namespace mirune {

class IconAndCursor {
  public:
    IconAndCursor() = default;
    ~IconAndCursor();
    IconAndCursor(const IconAndCursor&) = delete;
    IconAndCursor& operator=(const IconAndCursor&) = delete;

    // Puts the icon on `window` and the arrow over it (inside the UI's context).
    void put_on(SDL_Window* window);

  private:
    SDL_Cursor* cursor_ = nullptr;
};

}  // namespace mirune
