#pragma once
// Dear ImGui for the window: its context, styled as desktop menus and boxes look, the font
// with every character the UI shows, and ImGui's SDL backends once the window and its
// renderer exist.

#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct ImGuiContext;

namespace mirune {

class UiFont;

class UiContext {
  public:
    static constexpr float font_pixels = 16;

    UiContext();
    ~UiContext();
    UiContext(const UiContext&) = delete;
    UiContext& operator=(const UiContext&) = delete;

    // Creates the context and its font, with the characters of every text the menu bar shows.
    void create();
    // Starts ImGui's SDL backends on the window and its renderer.
    void start_backends(SDL_Window* window, SDL_Renderer* renderer);
    // Ends the backends and the context; before the renderer goes.
    void destroy();

    // Adds the characters of `texts` that the font lacks, and has its texture made anew.
    void ensure_font_has(const std::string& texts);

  private:
    ImGuiContext* context_ = nullptr;
    bool backends_started_ = false;
    std::unique_ptr<UiFont> font_;
};

}  // namespace mirune
