#include "platform/sdl/menu_bar.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <SDL.h>

#include <algorithm>
#include <cctype>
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
    const std::array<Rect, 3> titles_before = layout.titles;
    layout = MenuBarLayout{};
    if (!ImGui::BeginMainMenuBar()) return 0;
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
        const bool enabled = !model.title_greyed[menu];
        // The same identifier as BeginMenu's own popup, so this opens exactly that menu.
        if (menu == open_request && enabled) ImGui::OpenPopup(title.c_str());
        if (ImGui::BeginMenu(title.c_str(), enabled)) {
            layout.open_menu = menu;
            if (const int command = draw_menu_items(menu, model, highlighted, layout))
                chosen = command;
            ImGui::EndMenu();  // the title is the last item again after this
        }
        layout.titles[menu] = last_item_rect();
    }
    // The desktop's own item, apart from the game's menus at the bar's other end.
    constexpr const char* settings_label = "Settings";
    const ImGuiStyle& style = ImGui::GetStyle();
    const float settings_width = ImGui::CalcTextSize(settings_label).x + style.ItemSpacing.x * 2;
    ImGui::SetCursorPosX(
        std::max(ImGui::GetCursorPosX(), ImGui::GetWindowWidth() - settings_width));
    if (ImGui::MenuItem(settings_label)) layout.settings_chosen = true;
    layout.settings = last_item_rect();
    ImGui::EndMainMenuBar();
    return chosen;
}

bool MenuBar::set_model(const MenuModel& model) {
    const bool attachment_changed = model.attached != model_.attached;
    model_ = model;
    if (!model_.attached) {
        open_ = false;
        mode_title_ = -1;
        pointer_in_bar_ = false;
        layout_ = MenuBarLayout{};
        if (ImGui::GetCurrentContext() && ImGui::GetCurrentContext()->OpenPopupStack.Size > 0)
            ImGui::ClosePopupToLevel(0, false);
    }
    return attachment_changed;
}

bool MenuBar::take_key(int key, bool down) {
    if (open_) {
        if (down) handle_open_menu_key(key);
        return true;
    }
    if (in_menu_mode()) {
        if (down) handle_menu_mode_key(key);
        return true;
    }
    return false;
}

int MenuBar::alt_menu(int key) const {
    if (!model_.attached || key < 0 || key >= 128 || !std::isalpha(int(key))) return -1;
    for (int menu = 0; menu < int(menu_titles.size()); ++menu)
        if (std::tolower(menu_titles[menu][0]) == int(key) && !model_.title_greyed[menu])
            return menu;
    return -1;
}

void MenuBar::open_first() {
    if (!model_.attached) return;
    for (int menu = 0; menu < int(menu_titles.size()); ++menu)
        if (!model_.title_greyed[menu]) {
            open_from_keyboard(menu);
            return;
        }
}

// The menu drops down on the next frame; until then it counts as open already, so that keys
// typed right behind Alt and the letter go to it.
void MenuBar::open_from_keyboard(int menu) {
    mode_title_ = -1;
    open_request_ = menu;
    cursor_ = menu_commands(menu).front();
    open_ = true;
    host_.keep_ui_busy(ui_settle_ms);
}

void MenuBar::close() {
    if (ImGui::GetCurrentContext()->OpenPopupStack.Size > 0) ImGui::ClosePopupToLevel(0, false);
    open_ = false;
    open_request_ = -1;
    cursor_ = 0;
    mode_title_ = -1;
    host_.redraw();
}

bool MenuBar::take_settings_request() {
    const bool asked = settings_asked_;
    settings_asked_ = false;
    return asked;
}

void MenuBar::end_menu_mode() {
    mode_title_ = -1;
    host_.redraw();
}

// Menu mode, as desktop menus have it after Esc closed a menu: its title stays highlighted and
// the keys stay the bar's. Left and Right move along the titles, Down, Up, Enter and Space
// drop the highlighted one down, a title's letter (with Alt or without) drops that one down;
// Esc, Alt or F10 ends menu mode, and every other key reaches nothing.
void MenuBar::handle_menu_mode_key(int key) {
    const int menus = int(menu_titles.size());
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_LALT:
        case SDLK_RALT:
        case SDLK_F10:
            end_menu_mode();
            break;
        case SDLK_LEFT:
        case SDLK_RIGHT: {
            const int step = key == SDLK_RIGHT ? 1 : -1;
            for (int m = (mode_title_ + step + menus) % menus; m != mode_title_;
                 m = (m + step + menus) % menus)
                if (!model_.title_greyed[m]) {
                    mode_title_ = m;
                    host_.redraw();
                    break;
                }
            break;
        }
        case SDLK_DOWN:
        case SDLK_UP:
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
            open_from_keyboard(mode_title_);
            break;
        default:
            if (const int menu = alt_menu(key); menu >= 0) open_from_keyboard(menu);
            break;
    }
}

// The keys of a dropped-down menu, as desktop menus have them: Up and Down move through the
// items, Left and Right to the next menu, Enter or Space chooses, Esc closes.
void MenuBar::handle_open_menu_key(int key) {
    const int open = open_request_ >= 0 ? open_request_ : layout_.open_menu;
    if (open < 0) return;
    host_.keep_ui_busy(ui_settle_ms);
    const std::vector<int> commands = menu_commands(open);
    const auto at = std::find(commands.begin(), commands.end(), cursor_);
    const int index = at == commands.end() ? -1 : int(at - commands.begin());
    const int count = int(commands.size());
    switch (key) {
        case SDLK_ESCAPE:
            // The menu closes and its title stays highlighted: menu mode.
            close();
            mode_title_ = open;
            break;
        case SDLK_F10:
        case SDLK_LALT:
        case SDLK_RALT:
            close();  // the way in is the way out, the whole bar at once
            break;
        case SDLK_DOWN:
            cursor_ = commands[(index + 1) % count];
            break;
        case SDLK_UP:
            cursor_ = commands[index < 0 ? count - 1 : (index + count - 1) % count];
            break;
        case SDLK_LEFT:
        case SDLK_RIGHT: {
            const int step = key == SDLK_RIGHT ? 1 : -1;
            const int menus = int(menu_titles.size());
            for (int m = (open + step + menus) % menus; m != open; m = (m + step + menus) % menus)
                if (!model_.title_greyed[m]) {
                    open_from_keyboard(m);
                    break;
                }
            break;
        }
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
            if (index >= 0) {
                host_.post_to_game(Message{.type = MessageType::command, .command = cursor_});
                close();
            }
            break;
        default:
            // A title's letter moves to that menu.
            if (const int menu = alt_menu(key); menu >= 0 && menu != open) open_from_keyboard(menu);
            break;
    }
}

void MenuBar::draw() {
    if (!model_.attached) {
        open_ = false;
        layout_ = MenuBarLayout{};
        return;
    }
    const int shown_before = layout_.open_menu;
    const int command = draw_menu_bar(model_, open_request_, cursor_, mode_title_, layout_);
    open_ = layout_.open_menu >= 0;
    if (open_) mode_title_ = -1;  // a menu dropped down ends menu mode
    // A menu the pointer opened has no keyboard place until the pointer or a key gives it one.
    if (open_request_ < 0 && layout_.open_menu != shown_before) cursor_ = 0;
    for (const MenuBarLayout::Item& item : layout_.items)
        if (item.hovered) cursor_ = item.command;
    open_request_ = -1;
    if (layout_.settings_chosen) settings_asked_ = true;
    if (command != 0) host_.post_to_game(Message{.type = MessageType::command, .command = command});
}

}  // namespace mirune
