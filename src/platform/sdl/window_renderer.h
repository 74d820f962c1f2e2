#pragma once
// The window's renderer: the one SDL thinks best, unless that one would draw with the
// processor anyway (an OpenGL without a graphics card, as under Xvfb or on a remote display);
// then SDL's own software renderer, which costs less for the same pixels and can present just
// the rectangles that changed. A machine without a graphics device gets the software renderer
// without OpenGL ever being loaded. SDL_RENDER_DRIVER (e.g. "software" or "opengl") forces
// the driver it names.

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace mirune {

// Null on failure (SDL_GetError says why).
SDL_Renderer* create_window_renderer(SDL_Window* window);

// The renderer draws into the window's own surface, so that a rectangle of it can be
// presented alone (SDL_UpdateWindowSurfaceRects) and the rest stays as it was drawn.
bool renders_to_window_surface(SDL_Renderer* renderer);

// A texture of w by h pixels that `renderer` can draw into, kept in `texture`: the one there,
// or a new one in its place where that has another size. Null where none can be made.
SDL_Texture* target_texture(SDL_Renderer* renderer, SDL_Texture*& texture, int w, int h);

}  // namespace mirune
