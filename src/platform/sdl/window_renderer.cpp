#include "platform/sdl/window_renderer.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstring>
#include <filesystem>
#include <string_view>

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

// A device through which a graphics card draws: a render node of the kernel's graphics drivers
// (what Mesa's hardware drivers open) or the control device of NVIDIA's own driver. Without
// one, every OpenGL of this machine is a software rasteriser, and finding that out by making
// one costs some 60 MB and a dozen threads that stay for the rest of the run.
bool graphics_device_present() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (std::string_view(entry.path().filename().c_str()).starts_with("renderD")) return true;
    return std::filesystem::exists("/dev/nvidiactl", ec);
}

// Whether the window's X server lets a card of this machine draw into the window: direct
// rendering through DRI3 or DRI2, or NVIDIA's own GLX. A virtual server such as Xvfb has none of
// them. Other window systems are not asked.
bool display_takes_card_drawing(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    int opcode = 0, first_event = 0, first_error = 0;
    for (const char* extension : {"DRI3", "DRI2", "NV-GLX"})
        if (XQueryExtension(info.info.x11.display, extension, &opcode, &first_event, &first_error))
            return true;
    return false;
}

SDL_Renderer* software_renderer(SDL_Window* window) {
    // The window's surface in the window system's own memory (an X image), not in a texture of
    // another renderer, which SDL would first try OpenGL for.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Renderer* software = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE))
        return software;
    return SDL_CreateRenderer(window, -1, 0);
}

}  // namespace

SDL_Renderer* create_window_renderer(SDL_Window* window) {
    // A driver named in SDL_RENDER_DRIVER is taken as it is, whatever draws it.
    if (const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER); asked && *asked)
        return SDL_CreateRenderer(window, -1, 0);
    if (!graphics_device_present() || !display_takes_card_drawing(window))
        return software_renderer(window);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer || !drawn_by_processor(renderer)) return renderer;
    // A card is there but does not draw for this display (a remote X server, say). OpenGL
    // stays loaded with the window; the software renderer still draws for less.
    SDL_DestroyRenderer(renderer);
    return software_renderer(window);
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
