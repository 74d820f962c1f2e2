#include "platform/sdl/window_renderer.h"

#include <SDL.h>

#include <cstring>

namespace mirune {

namespace {

// The OpenGL behind an accelerated renderer is a software rasteriser (Mesa's llvmpipe,
// softpipe or swrast).
bool drawn_by_processor(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned gl_renderer = 0x1F01;  // GL_RENDERER
    const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get_string ? get_string(gl_renderer) : nullptr;
    if (!name) return false;
    const char* text = reinterpret_cast<const char*>(name);
    return std::strstr(text, "llvmpipe") || std::strstr(text, "softpipe") ||
           std::strstr(text, "swrast");
}

}  // namespace

SDL_Renderer* create_window_renderer(SDL_Window* window) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer || !drawn_by_processor(renderer)) return renderer;
    SDL_DestroyRenderer(renderer);
    // The window's surface in the window system's own memory (an X image), not in a texture of
    // yet another such renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Renderer* software = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE))
        return software;
    return SDL_CreateRenderer(window, -1, 0);
}

bool renders_to_window_surface(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SDL_Texture* target_texture(SDL_Renderer* renderer, SDL_Texture*& texture, int w, int h) {
    int has_w = 0, has_h = 0;
    if (texture && SDL_QueryTexture(texture, nullptr, nullptr, &has_w, &has_h) == 0 && has_w == w &&
        has_h == h)
        return texture;
    if (texture) SDL_DestroyTexture(texture);
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!texture) return nullptr;
    // Its pixels replace those below it, scaled linearly.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

}  // namespace mirune
