// The window's renderer under an X server without a graphics card (Xvfb): SDL's software
// renderer, chosen without loading OpenGL, whose software rasteriser would cost the process
// some 60 MB and a dozen threads; and the driver named in SDL_RENDER_DRIVER taken as asked.

#include "platform/sdl/window_renderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace mirune::test {
namespace {

std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The first OpenGL driver library mapped into this process, or "".
std::string opengl_driver_mapped() {
    const std::string maps = read_text("/proc/self/maps");
    for (const char* library : {"libGLX_mesa", "libGLX_nvidia", "_dri.so", "libgallium"})
        if (maps.find(library) != std::string::npos) return library;
    return "";
}

// The first thread of a software rasteriser in this process, or "".
std::string rasteriser_thread() {
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        const std::string name = read_text(task.path() / "comm");
        if (name.starts_with("llvmpipe") || name.starts_with("softpipe")) return name;
    }
    return "";
}

// A hidden window of its own with the renderer create_window_renderer gives it.
class RendererWindow {
  public:
    RendererWindow() {
        started_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (started_) window_ = SDL_CreateWindow("renderer", 0, 0, 640, 480, SDL_WINDOW_HIDDEN);
        if (window_) renderer_ = create_window_renderer(window_);
    }
    ~RendererWindow() {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    std::string driver() const {
        SDL_RendererInfo info;
        if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) return "none";
        return info.name;
    }

  private:
    bool started_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

TEST(WindowRenderer, WithoutAGraphicsCardTheSoftwareRendererComesWithoutOpenGl) {
    // Only a process where nothing loaded OpenGL before can tell (ctest runs each test alone).
    if (!opengl_driver_mapped().empty()) GTEST_SKIP() << "OpenGL was loaded before this test";
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    RendererWindow window;
    EXPECT_EQ(window.driver(), "software");
    EXPECT_EQ(opengl_driver_mapped(), "");
    EXPECT_EQ(rasteriser_thread(), "");
}

TEST(WindowRenderer, TheDriverNamedInTheHintIsTaken) {
    for (const char* driver : {"opengl", "software"}) {
        SCOPED_TRACE(driver);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
        RendererWindow window;
        EXPECT_EQ(window.driver(), driver);
    }
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
}

}  // namespace
}  // namespace mirune::test
