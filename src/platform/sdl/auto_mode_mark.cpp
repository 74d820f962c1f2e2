/*
 * Draws a translucent box with white text into ImGui's background list, sized from the measured
 * text and anchored at its right edge.
 */
#include "platform/sdl/auto_mode_mark.h"

#include <imgui.h>

namespace mirune {

namespace {

constexpr const char* mark_text = "AUTO";
constexpr float margin = 6;   // from the picture's edges
constexpr float padding = 4;  // round the text

}  // namespace

void AutoModeMark::draw(float x, float y, float w) const {
    if (!on_) return;
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    const ImVec2 text = ImGui::CalcTextSize(mark_text);
    // With x 0, w 640 and text 28 wide, the box runs from 598 to 634.
    const ImVec2 max(x + w - margin, y + margin + text.y + 2 * padding);
    const ImVec2 min(max.x - text.x - 2 * padding, y + margin);
    list->AddRectFilled(min, max, IM_COL32(0, 0, 0, 160), 3);
    list->AddText(ImVec2(min.x + padding, min.y + padding), IM_COL32(255, 255, 255, 255),
                  mark_text);
}

}  // namespace mirune
