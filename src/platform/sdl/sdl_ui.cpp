// The desktop backend's UI frame: the menu bar, the backlog and the message box drawn with
// ImGui over the picture, each by its component, over the mark of auto mode.

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include "platform/sdl/sdl_backend.h"

namespace mirune {

void SdlPlatform::draw_ui() {
    // While detached the bar has no menu open and no layout to forget.
    if (!menu_bar_.attached() && !box_.on_screen() && !backlog_.is_open() && !settings_.is_open() &&
        !auto_mark_.on())
        return;
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // The backend's global pointer position goes stale under synthetic input (XWarpPointer
    // makes no raw input events); the window's own position follows every motion event.
    if (SDL_GetMouseFocus() == window_) {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        io.MousePos = ImVec2(float(x), float(y));
    }
    io.KeyAlt = false;  // Alt is ours (Alt and a letter); ImGui's own Alt handling stays out
    ImGui::NewFrame();

    if (auto_mark_.on()) {
        const PictureArea area = picture_area();
        auto_mark_.draw(area.x, area.y, area.w);
    }
    menu_bar_.draw();
    if (backlog_.is_open()) {
        const PictureArea area = picture_area();
        backlog_.draw(area.x, area.y, area.w, area.h);
    }
    if (settings_.is_open()) {
        const PictureArea area = picture_area();
        settings_.draw(area.x, area.y, area.w, area.h);
    }
    if (box_.on_screen()) {
        const PictureArea area = picture_area();
        box_.draw(area.x + area.w / 2, area.y + area.h / 2);
    }

    ImGui::Render();
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
    if (settings_.take_change()) apply_settings(settings_.edited());
    // Text input, and an input method with it, only while a field of the Settings window is
    // typed in: the game's keys never start it.
    const bool wants_text = settings_.is_open() && ImGui::GetIO().WantTextInput;
    if (wants_text != bool(SDL_IsTextInputActive()))
        wants_text ? SDL_StartTextInput() : SDL_StopTextInput();
    // Auto mode is the shell's: the check box stands for the key A, handed on as its press and
    // release once the Settings window lets the game go on.
    if (settings_.take_auto_mode_toggle()) {
        post_message(Message{.type = MessageType::key_down, .key = Key::a});
        post_message(Message{.type = MessageType::key_up, .key = Key::a});
    }
}

}  // namespace mirune
