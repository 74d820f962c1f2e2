/*
 * Draws the menu bar and its open menu anew each frame and returns the command chosen in that
 * frame, or 0. The layout is both input and output: the title rectangles of the previous frame
 * place the highlight, then everything is recorded afresh, so the caller should pass the same
 * layout each time. The model is only read; acting on the command is left to the caller.
 */
#include "platform/sdl/menu_bar.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <string>

#include "resources/menu_resource.h"

namespace mirune {

namespace {

// Must directly follow the item it measures, since ImGui remembers just the last one. Fractions
// are cut off.
Rect last_item_rect() {
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    return Rect{int(min.x), int(min.y), int(max.x - min.x), int(max.y - min.y)};
}

std::string label_of(const MenuEntry& entry, const MenuModel& model) {
    if (entry.command == menu_command::return_title) return model.return_label;
    return std::string(entry.label);
}

// The items of one dropped-down menu; the check mark sits in a column left of the labels as
// desktop menus draw it.
int draw_menu_items(int menu, const MenuModel& model, int highlighted, MenuBarLayout& layout) {
    const float check_column = ImGui::GetFontSize() * 1.4f;
    // The widest label is measured first so that all rows get the same width. With a font size of
    // 20 and a widest label of 100, the row is 28 + 100 + 40 = 168 wide.
    float label_width = 0;
    for (const MenuEntry& entry : menu_entries)
        if (entry.menu == menu && !entry.separator)
            label_width =
                std::max(label_width, ImGui::CalcTextSize(label_of(entry, model).c_str()).x);
    const float item_width = check_column + label_width + ImGui::GetFontSize() * 2;

    int chosen = 0;
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImU32 text_colour = ImGui::GetColorU32(ImGuiCol_Text);
    for (const MenuEntry& entry : menu_entries) {
        if (entry.menu != menu) continue;
        if (entry.separator) {
            ImGui::Separator();
            continue;
        }
        // All rows share the hidden label "##item", so the command number is what tells them apart
        // for ImGui.
        ImGui::PushID(entry.command);
        // Taken before the Selectable moves the cursor on; the check mark and the label are both
        // placed from this point.
        const ImVec2 at = ImGui::GetCursorScreenPos();
        const bool clicked =
            ImGui::Selectable("##item", entry.command == highlighted,
                              ImGuiSelectableFlags_SelectOnRelease, ImVec2(item_width, 0));
        // Recorded before anything else becomes the last item. The mark and the text below go
        // straight to the draw list and add no items.
        layout.items.push_back({entry.command, last_item_rect(), ImGui::IsItemHovered()});
        if (model.is_checked(entry.command)) {
            const float size = ImGui::GetFontSize() * 0.7f;
            // Centred in its column: at font size 20 the mark is 14 wide, which puts it 7 from the
            // left and 3 from the top.
            ImGui::RenderCheckMark(
                draw,
                ImVec2(at.x + (check_column - size) / 2, at.y + (ImGui::GetFontSize() - size) / 2),
                text_colour, size);
        }
        const std::string label = label_of(entry, model);
        draw->AddText(ImVec2(at.x + check_column, at.y), text_colour, label.c_str());
        if (clicked) chosen = entry.command;
        ImGui::PopID();
    }
    return chosen;
}

}  // namespace

int menu_bar_height() {
    return int(ImGui::GetFrameHeight());
}

// The commands come in table order without separators; a menu number that no entry has gives an
// empty list.
std::vector<int> menu_commands(int menu) {
    std::vector<int> commands;
    for (const MenuEntry& entry : menu_entries)
        if (entry.menu == menu && !entry.separator) commands.push_back(entry.command);
    return commands;
}

int draw_menu_bar(const MenuModel& model, int open_request, int highlighted, int highlighted_title,
                  MenuBarLayout& layout) {
    // Copied before the reset, because the highlight has to be drawn before this frame's titles
    // have been placed.
    const std::array<Rect, 3> titles_before = layout.titles;
    layout = MenuBarLayout{};
    if (!ImGui::BeginMainMenuBar()) return 0;
    // An index outside the titles, such as -1, means no highlight.
    if (highlighted_title >= 0 && highlighted_title < int(titles_before.size())) {
        // Behind the title, which the bar draws where it drew it before.
        const Rect& r = titles_before[highlighted_title];
        ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(float(r.x), float(r.y)),
                                                  ImVec2(float(r.x + r.w), float(r.y + r.h)),
                                                  ImGui::GetColorU32(ImGuiCol_HeaderHovered));
        layout.highlighted_title = highlighted_title;
    }
    int chosen = 0;
    for (int menu = 0; menu < int(menu_titles.size()); ++menu) {
        const std::string title(menu_titles[menu]);
        // A greyed title ignores a request to open it. The same index serves the titles, the
        // greyed flags and the layout, so their order must agree.
        const bool enabled = !model.title_greyed[menu];
        // The same identifier as BeginMenu's own popup, so this opens exactly that menu.
        if (menu == open_request && enabled) ImGui::OpenPopup(title.c_str());
        if (ImGui::BeginMenu(title.c_str(), enabled)) {
            layout.open_menu = menu;
            // Zero stands for no choice, so `chosen` is set only by a real command.
            if (const int command = draw_menu_items(menu, model, highlighted, layout))
                chosen = command;
            ImGui::EndMenu();  // the title is the last item again after this
        }
        layout.titles[menu] = last_item_rect();
    }
    ImGui::EndMainMenuBar();
    return chosen;
}

}  // namespace mirune
