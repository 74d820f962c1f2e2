#pragma once
// The window's renderer: the one SDL thinks best, unless that one would draw with the
// processor anyway (an OpenGL without a graphics card, as under Xvfb or on a remote display);
// then SDL's own software renderer, which costs less for the same pixels and can present just
// the rectangles that changed.

struct SDL_Window;
struct SDL_Renderer;

namespace mirune {

// Null on failure (SDL_GetError says why).
SDL_Renderer* create_window_renderer(SDL_Window* window);

// The renderer draws into the window's own surface, so that a rectangle of it can be
// presented alone (SDL_UpdateWindowSurfaceRects) and the rest stays as it was drawn.
bool renders_to_window_surface(SDL_Renderer* renderer);

}  // namespace mirune
