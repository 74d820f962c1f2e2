/*
 * Shows the desktop's settings in an ImGui window and holds an edited copy of them for the backend
 * to fetch. Opening copies the current values in, each frame's widgets write straight into that
 * copy, and a flag records that something moved. The backend takes that flag after the frame and
 * then reads the copy. Requests to open and clicks on auto mode travel the same way, as flags that
 * reading clears, so nothing here applies a setting itself.
 */
#include "platform/sdl/settings_window.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>

namespace mirune {

namespace {

// The window's width in font heights: room for the labels and sliders of a line.
constexpr float window_width_in_lines = 30;

// ImGui answers for the item submitted last, so this must directly follow the widget it measures.
// Fractions of a pixel are cut off.
Rect last_item_rect() {
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    return Rect{int(min.x), int(min.y), int(max.x - min.x), int(max.y - min.y)};
}

// A slider of 0 to 100; true when moved.
bool volume_slider(const char* label, int& volume, Rect& rect) {
    // A slider also takes a typed number after Ctrl and click; AlwaysClamp holds that to the range
    // too.
    const bool moved =
        ImGui::SliderInt(label, &volume, 0, max_volume, "%d", ImGuiSliderFlags_AlwaysClamp);
    rect = last_item_rect();
    return moved;
}

}  // namespace

// Reading clears the request, so one F1 opens the window at most once.
bool SettingsWindow::take_request() {
    const bool asked = asked_;
    asked_ = false;
    return asked;
}

void SettingsWindow::open(const DesktopSettings& current, int largest_scale, bool auto_mode) {
    edited_ = current;
    // At least 1, so that the list always offers 1x beside "What fits".
    largest_scale_ = std::max(1, largest_scale);
    // A change or click left over from an earlier opening must not be reported against the new
    // copy.
    changed_ = false;
    auto_mode_ = auto_mode;
    auto_mode_toggled_ = false;
    const std::string folder = current.screenshots.string();
    // std::string::copy writes no terminator; the zero fill supplies it, as at most size - 1 bytes
    // are copied. A longer path is cut in the field only: the edited settings keep it whole until
    // the field is typed in.
    screenshots_text_.fill('\0');
    folder.copy(screenshots_text_.data(), screenshots_text_.size() - 1);
    open_ = true;
    host_.redraw();
    host_.keep_ui_busy(ui_settle_ms);
}

bool SettingsWindow::take_key(int key, bool down, bool repeat, bool desktop_busy) {
    if (!open_) {
        // Repeats are refused because F1 also closes the window: holding it down would otherwise
        // ask for the window again at once.
        if (key != SDLK_F1 || !down || repeat || desktop_busy) return false;
        ask();
        return true;
    }
    if (down && (key == SDLK_ESCAPE || key == SDLK_F1)) {
        open_ = false;
        host_.redraw();
    }
    // Releases and unrelated keys count as taken too, which keeps them from the game while the
    // window is open.
    return true;
}

bool SettingsWindow::take_auto_mode_toggle() {
    const bool toggled = auto_mode_toggled_;
    auto_mode_toggled_ = false;
    return toggled;
}

// The backend asks after every frame it draws, so a slider takes effect while it is still being
// dragged.
bool SettingsWindow::take_change() {
    const bool changed = changed_;
    changed_ = false;
    return changed;
}

void SettingsWindow::draw(float x, float y, float w, float h) {
    if (!open_) return;
    // With a 16 pixel font this is 480 pixels, or the whole picture's width where that is
    // narrower.
    const float width = std::min(w, ImGui::GetFontSize() * window_width_in_lines);
    // The pivot of one half puts the window's middle, not its corner, on the picture's middle. The
    // height of 0 below lets ImGui fit it to the contents.
    ImGui::SetNextWindowPos(ImVec2(x + w / 2, y + h / 2), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(width, 0), ImGuiCond_Always);
    bool stays_open = true;
    if (!ImGui::Begin("Settings", &stays_open,
                      ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoMove |
                          ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoSavedSettings)) {
        // ImGui wants End for each Begin, even one that returned false.
        ImGui::End();
        return;
    }
    bool changed = false;
    ImGui::PushItemWidth(width * 0.55f);

    ImGui::TextUnformatted("Volume");
    // The widget calls stand on the right of |= so that each runs every frame; a short-circuiting
    // || would leave out the widgets after a changed one.
    changed |= volume_slider("Master", edited_.volumes.master, layout_.master);
    changed |= volume_slider("Music", edited_.volumes.music, layout_.music);
    changed |= volume_slider("Sound effects", edited_.volumes.effects, layout_.effects);
    ImGui::Separator();

    ImGui::TextUnformatted("Picture");
    constexpr std::array filters = {PictureFilter::automatic, PictureFilter::nearest,
                                    PictureFilter::sharp, PictureFilter::smooth};
    // Paired with the filters by index, so both lists must keep the same order.
    constexpr std::array<const char*, filters.size()> filter_labels = {"Automatic", "Nearest",
                                                                       "Sharp", "Smooth"};
    for (std::size_t i = 0; i < filters.size(); ++i) {
        if (i > 0) ImGui::SameLine();
        if (ImGui::RadioButton(filter_labels[i], edited_.filter == filters[i])) {
            // A click on the button already chosen also returns true, so the comparison has to
            // come before the assignment.
            changed |= edited_.filter != filters[i];
            edited_.filter = filters[i];
        }
    }
    const std::string scale_label =
        edited_.scale == 0 ? std::string("What fits") : std::to_string(edited_.scale) + "x";
    if (ImGui::BeginCombo("Window scale", scale_label.c_str())) {
        // A largest scale of 3 lists "What fits", 1x, 2x and 3x. A larger scale already set still
        // shows as the label, with no entry marked.
        for (int scale = 0; scale <= largest_scale_; ++scale) {
            const std::string label = scale == 0 ? "What fits" : std::to_string(scale) + "x";
            if (ImGui::Selectable(label.c_str(), edited_.scale == scale)) {
                changed |= edited_.scale != scale;
                edited_.scale = scale;
            }
        }
        ImGui::EndCombo();
    }
    changed |= ImGui::Checkbox("Full display: a real 640x480 mode where there is one",
                               &edited_.display_mode);
    ImGui::Separator();

    changed |= ImGui::Checkbox("Keep the sound without the focus", &edited_.keep_sound_unfocused);
    // Taken as typed (the folder is made only when a screenshot is written); blank is the
    // desktop's pictures folder.
    if (ImGui::InputText("Screenshots folder", screenshots_text_.data(),
                         screenshots_text_.size())) {
        edited_.screenshots = std::filesystem::path(screenshots_text_.data());
        changed = true;
    }
    layout_.screenshots = last_item_rect();
    ImGui::Separator();

    ImGui::TextUnformatted("Reading");
    if (ImGui::Checkbox("Auto mode (A)", &auto_mode_)) {
        // Kept apart from the change flag, as auto mode is no part of the edited settings; the
        // backend turns this into a press of A.
        auto_mode_toggled_ = true;
        host_.redraw();
    }
    layout_.auto_mode = last_item_rect();
    changed |= ImGui::SliderInt("Auto mode's wait", &edited_.auto_base_ms, 0, max_auto_base_ms,
                                "%d ms", ImGuiSliderFlags_AlwaysClamp);
    layout_.auto_base = last_item_rect();
    changed |= ImGui::SliderInt("and per character", &edited_.auto_per_character_ms, 0,
                                max_auto_per_character_ms, "%d ms", ImGuiSliderFlags_AlwaysClamp);
    layout_.auto_per_character = last_item_rect();
    changed |= ImGui::Checkbox("Skipping runs on through unread text", &edited_.skip_unread);
    layout_.skip_unread = last_item_rect();
    ImGui::Separator();
    ImGui::TextDisabled("F1 or Esc closes");

    ImGui::PopItemWidth();
    // Position and size are those of the current window, so they are read before End.
    layout_.window = Rect{int(ImGui::GetWindowPos().x), int(ImGui::GetWindowPos().y),
                          int(ImGui::GetWindowSize().x), int(ImGui::GetWindowSize().y)};
    ImGui::End();

    if (changed) {
        // Only ever raised here, so a change not yet taken survives a frame without one.
        changed_ = true;
        host_.redraw();
    }
    // The title bar's close button was clicked. Edits of the same frame are already flagged above
    // and can still be taken.
    if (!stays_open) {
        open_ = false;
        host_.redraw();
    }
}

}  // namespace mirune
