/*
 * Tells whether a window manager runs on the window's X display by reading a property of the root
 * window, and answers true wherever X11 is not in use.
 */
#include "platform/sdl/x11_desktop.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace mirune {

bool window_manager_running(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo needs the version filled in beforehand.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Display* display = info.info.x11.display;
    // A window manager that follows the desktop conventions names its check window here.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    // The lookup creates no atom, so None means that no client ever used the name.
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                          XA_WINDOW, &type, &format, &count, &left, &data);
    const bool running = status == Success && count == 1 && data;
    if (data) XFree(data);
    return running;
}

}  // namespace mirune
