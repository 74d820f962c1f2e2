/*
 * Draws a message box as an ImGui modal popup and reports the button clicked. The box's kind
 * decides its buttons in one place, which serves the drawing, the collecting of texts for the font
 * and, through the order of the list, the layout. The popup lives in ImGui between frames, so the
 * caller repeats the draw call in each frame until it returns an answer. Each call also refills
 * the layout with the button rectangles.
 */
#include "platform/sdl/message_box_view.h"

#include <algorithm>

namespace mirune {

namespace {

constexpr float icon_size = 32;
constexpr float button_width = 88;
// ImGui builds a window's ID only from "###" onwards, so the title with any caption in front still
// names this same popup.
constexpr const char* popup_id = "###message_box";

// The icon inside the square at `at`.
void draw_icon(ImDrawList* draw, ImVec2 at, Icon icon) {
    // Shapes go to the draw list in painter's order: the filled ground must come before the marks
    // on it. The radius is 15, one pixel inside the square's edge.
    const ImVec2 centre(at.x + icon_size / 2, at.y + icon_size / 2);
    const float radius = icon_size / 2 - 1;
    const ImU32 white = IM_COL32(255, 255, 255, 255);
    const ImU32 black = IM_COL32(0, 0, 0, 255);
    switch (icon) {
        case Icon::error: {
            draw->AddCircleFilled(centre, radius, IM_COL32(200, 30, 30, 255), 32);
            const float d = radius * 0.45f;
            draw->AddLine(ImVec2(centre.x - d, centre.y - d), ImVec2(centre.x + d, centre.y + d),
                          white, 3.5f);
            draw->AddLine(ImVec2(centre.x - d, centre.y + d), ImVec2(centre.x + d, centre.y - d),
                          white, 3.5f);
            break;
        }
        case Icon::warning: {
            const ImVec2 top(centre.x, at.y + 1), left(at.x + 1, at.y + icon_size - 2),
                right(at.x + icon_size - 1, at.y + icon_size - 2);
            draw->AddTriangleFilled(top, left, right, IM_COL32(250, 200, 20, 255));
            draw->AddTriangle(top, left, right, IM_COL32(120, 90, 0, 255), 1.5f);
            draw->AddLine(ImVec2(centre.x, at.y + 10), ImVec2(centre.x, at.y + 21), black, 3.5f);
            draw->AddCircleFilled(ImVec2(centre.x, at.y + 26), 2.2f, black, 12);
            break;
        }
        case Icon::information: {
            draw->AddCircleFilled(centre, radius, IM_COL32(30, 90, 200, 255), 32);
            draw->AddCircleFilled(ImVec2(centre.x, at.y + 9), 2.5f, white, 12);
            draw->AddLine(ImVec2(centre.x, at.y + 14), ImVec2(centre.x, at.y + 25), white, 4.0f);
            break;
        }
        case Icon::question: {
            draw->AddCircleFilled(centre, radius, IM_COL32(30, 90, 200, 255), 32);
            ImFont* font = ImGui::GetFont();
            const float size = icon_size * 0.8f;
            // The huge width limit and the zero wrap width keep the mark on one line; its measured
            // size then centres it.
            const ImVec2 mark = font->CalcTextSizeA(size, 1e6f, 0, "?");
            draw->AddText(font, size, ImVec2(centre.x - mark.x / 2, centre.y - mark.y / 2), white,
                          "?");
            break;
        }
        case Icon::none:
            break;
    }
}

// Reads ImGui's last submitted item, so it must be called directly after that item.
Rect last_item_rect() {
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    return Rect{int(min.x), int(min.y), int(max.x - min.x), int(max.y - min.y)};
}

}  // namespace

// Never returns an empty list: a lone OK is also the fallback, and the width sum in
// draw_message_box subtracts one from the count.
std::vector<MessageBoxButton> message_box_buttons(Buttons buttons) {
    switch (buttons) {
        case Buttons::ok_cancel:
            return {{"OK", Answer::ok}, {"キャンセル", Answer::cancel}};
        case Buttons::yes_no:
            return {{"はい", Answer::yes}, {"いいえ", Answer::no}};
        case Buttons::ok:
            break;
    }
    return {{"OK", Answer::ok}};
}

Answer escape_answer(Buttons buttons) {
    switch (buttons) {
        case Buttons::ok_cancel:
            return Answer::cancel;
        case Buttons::yes_no:
            return Answer::no;
        case Buttons::ok:
            break;
    }
    return Answer::ok;
}

std::string message_box_texts(const MessageBoxContent& box) {
    // The question mark is added because draw_icon takes that sign from the font.
    std::string texts = box.text + box.caption + "?";
    for (const MessageBoxButton& button : message_box_buttons(box.buttons)) texts += button.label;
    return texts;
}

std::optional<Answer> draw_message_box(const MessageBoxContent& box, ImVec2 centre,
                                       MessageBoxLayout& layout) {
    // A call after the answer would open the box again, as the popup is closed by then.
    if (!ImGui::IsPopupOpen(popup_id)) ImGui::OpenPopup(popup_id);
    // The pivot of one half puts the window's middle on `centre`, again in each frame, so it stays
    // centred when its size changes.
    ImGui::SetNextWindowPos(centre, ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    const std::string title = box.caption + popup_id;
    std::optional<Answer> answer;
    // Cleared before the early return, so no rectangles of an earlier frame remain when the popup
    // is not drawn.
    layout.buttons.clear();
    if (!ImGui::BeginPopupModal(title.c_str(), nullptr,
                                ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove |
                                    ImGuiWindowFlags_NoSavedSettings))
        return answer;

    const ImGuiStyle& style = ImGui::GetStyle();
    const ImVec2 text_size = ImGui::CalcTextSize(box.text.c_str());
    const std::vector<MessageBoxButton> buttons = message_box_buttons(box.buttons);
    // With a spacing of 8, two buttons take 2 * 88 + 8 = 184, so a short text leaves the content
    // at its minimum of 200.
    const float buttons_width =
        buttons.size() * button_width + (buttons.size() - 1) * style.ItemSpacing.x;
    const float icon_width = box.icon == Icon::none ? 0 : icon_size + style.ItemSpacing.x * 2;
    const float content_width = std::max({icon_width + text_size.x, buttons_width, 200.0f});

    ImGui::Dummy(ImVec2(0, 4));
    if (box.icon != Icon::none) {
        // The position is read before Dummy moves the cursor; Dummy reserves the space, which draw
        // list shapes do not do.
        const ImVec2 at = ImGui::GetCursorScreenPos();
        ImGui::Dummy(ImVec2(icon_size, icon_size));
        draw_icon(ImGui::GetWindowDrawList(), at, box.icon);
        ImGui::SameLine(0, style.ItemSpacing.x * 2);
    }
    // A short text sits level with the middle of the icon.
    if (box.icon != Icon::none && text_size.y < icon_size)
        ImGui::SetCursorPosY(ImGui::GetCursorPosY() + (icon_size - text_size.y) / 2);
    ImGui::TextUnformatted(box.text.c_str());
    // This spacer holds the auto-sized window at the content width, on which the centring of the
    // buttons relies.
    ImGui::Dummy(ImVec2(content_width, 8));

    // For 184 in 200 the row starts 8 pixels in.
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (content_width - buttons_width) / 2);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (i > 0) ImGui::SameLine();
        if (ImGui::Button(buttons[i].label, ImVec2(button_width, 0))) answer = buttons[i].answer;
        layout.buttons.push_back(last_item_rect());
    }
    // Must come before EndPopup, as it closes the popup being drawn.
    if (answer) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
    return answer;
}

}  // namespace mirune
