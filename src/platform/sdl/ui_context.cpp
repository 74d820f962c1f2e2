#include "platform/sdl/ui_context.h"

#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <string_view>

#include "platform/sdl/ui_font.h"
#include "resources/menu_resource.h"

namespace mirune {

namespace {

// Every text the menu bar can show, so that its characters are in the font from the start.
std::string menu_texts() {
    std::string texts = "Return Menu";
    for (std::string_view title : menu_titles) texts += title;
    for (const MenuEntry& entry : menu_entries) texts += entry.label;
    return texts;
}

void style_ui() {
    ImGui::StyleColorsLight();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 0;
    style.PopupRounding = 0;
    style.FrameRounding = 0;
    style.DisplaySafeAreaPadding = ImVec2(0, 0);  // the bar starts at the window's very top
    style.WindowBorderSize = 1;
    style.PopupBorderSize = 1;
    style.Colors[ImGuiCol_ModalWindowDimBg] = ImVec4(0, 0, 0, 0);  // a box does not dim the picture
}

}  // namespace

UiContext::UiContext() = default;

UiContext::~UiContext() {
    destroy();
}

void UiContext::create() {
    IMGUI_CHECKVERSION();
    context_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    style_ui();
    font_ = std::make_unique<UiFont>(find_japanese_font_file(), font_pixels);
    font_->add_text(menu_texts());
    font_->build(*io.Fonts);
}

void UiContext::start_backends(SDL_Window* window, SDL_Renderer* renderer) {
    ImGui_ImplSDL2_InitForSDLRenderer(window);
    ImGui_ImplSDLRenderer_Init(renderer);
    backends_started_ = true;
}

void UiContext::destroy() {
    if (!context_) return;
    if (backends_started_) {
        ImGui_ImplSDLRenderer_Shutdown();
        ImGui_ImplSDL2_Shutdown();
    }
    ImGui::DestroyContext(context_);
    context_ = nullptr;
    backends_started_ = false;
}

void UiContext::ensure_font_has(const std::string& texts) {
    if (!font_ || !font_->add_text(texts)) return;
    font_->build(*ImGui::GetIO().Fonts);
    // The renderer makes the atlas's texture anew on the next frame.
    if (backends_started_) ImGui_ImplSDLRenderer_DestroyFontsTexture();
}

}  // namespace mirune
