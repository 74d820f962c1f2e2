/*
 * Builds SDL surfaces over one reused image buffer, first for the window icon, then for the
 * cursor, and leaves out either one that fails to load.
 */
#include "platform/sdl/icon_and_cursor.h"

#include <SDL.h>
#include <imgui.h>

#include "resources/icons.h"

namespace mirune {

IconAndCursor::~IconAndCursor() {
    if (cursor_) SDL_FreeCursor(cursor_);
}

void IconAndCursor::put_on(SDL_Window* window) {
    IconImage image;
    // The surface borrows the pixels of image without copying them, so it must be freed before
    // image is loaded again.
    const auto surface_of = [&image] {
        return SDL_CreateRGBSurfaceWithFormatFrom(image.argb.data(), IconImage::size,
                                                  IconImage::size, 32, IconImage::size * 4,
                                                  SDL_PIXELFORMAT_ARGB8888);
    };
    if (load_icon(111, image)) {
        if (SDL_Surface* icon = surface_of()) {
            SDL_SetWindowIcon(window, icon);
            // SDL keeps its own copy of the icon, so the surface can go at once.
            SDL_FreeSurface(icon);
        }
    }
    if (load_cursor(102, image)) {
        if (SDL_Surface* arrow = surface_of()) {
            cursor_ = SDL_CreateColorCursor(arrow, image.hot_x, image.hot_y);
            SDL_FreeSurface(arrow);
        }
        if (cursor_) {
            SDL_SetCursor(cursor_);
            // The menus keep the program's arrow too.
            ImGui::GetIO().ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
        }
    }
}

}  // namespace mirune
