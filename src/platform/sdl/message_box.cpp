/*
 * Keeps one box's content, its button places and its answer between frames. Opening forgets the
 * previous answer, then a key or a clicked button sets the new one.
 */
#include "platform/sdl/message_box.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <utility>

#include "platform/sdl/message_box_view.h"
#include "platform/sdl/ui_font.h"

namespace mirune {

void MessageBox::open(MessageBoxContent content) {
    content_ = std::move(content);
    answer_.reset();
    // With the old places gone, placed() stays false until this box is drawn.
    layout_.buttons.clear();
}

void MessageBox::count_unshown_characters(const ImFontAtlas& fonts) {
    unshown_characters_ = UiFont::count_missing(content_->text + content_->caption, fonts);
}

void MessageBox::close() {
    content_.reset();
    layout_.buttons.clear();
    // ImGui keeps its own popup stack, so dropping the content alone would leave the modal open
    // there. ClosePopupToLevel needs a non-empty stack.
    if (ImGui::GetCurrentContext()->OpenPopupStack.Size > 0) ImGui::ClosePopupToLevel(0, false);
}

// Reads content_ unchecked, so a box must be on screen.
bool MessageBox::answer_key(int key, bool press) {
    if (press && (key == SDLK_RETURN || key == SDLK_KP_ENTER)) {
        answer_ = message_box_buttons(content_->buttons).front().answer;
        return true;
    }
    if (press && key == SDLK_ESCAPE) {
        answer_ = escape_answer(content_->buttons);
        return true;
    }
    return false;
}

void MessageBox::answer_least_change() {
    if (!content_) return;
    answer_ = content_->buttons == Buttons::ok          ? Answer::ok
              : content_->buttons == Buttons::ok_cancel ? Answer::cancel
                                                        : Answer::no;
}

void MessageBox::draw(float x, float y) {
    if (!content_) return;
    // Frames without a click return nothing and must not erase an answer already given.
    if (const std::optional<Answer> answer = draw_message_box(*content_, ImVec2(x, y), layout_))
        answer_ = answer;
}

}  // namespace mirune
