#pragma once
// What SDL does not tell about the X desktop the window is on.

struct SDL_Window;

namespace mirune {

// False when the window is on an X server without a window manager. Full-screen requests are
// the window manager's to carry out; without one the window must cover the display itself.
// True on other video drivers.
bool window_manager_running(SDL_Window* window);

}  // namespace mirune
