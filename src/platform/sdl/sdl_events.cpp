// The desktop backend's input: SDL events become the engine's messages, or go to the menu bar
// and the message box drawn with ImGui.

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/sdl/message_box_view.h"
#include "platform/sdl/sdl_backend.h"
#include "resources/menu_resource.h"

namespace mirune {

namespace {

// How long the UI keeps drawing frames after its last input: ImGui settles hover, popups and
// releases over a few frames.
constexpr std::uint32_t ui_settle_ms = 250;

Key key_of(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
            return Key::escape;
        case SDLK_END:
            return Key::end;
        case SDLK_F5:
            return Key::f5;
        case SDLK_F12:
            return Key::f12;
        default:
            return Key::other;
    }
}

// The button's slot in the hold flags: 0 left, 1 right, 2 middle; -1 for others.
int button_slot(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

void SdlPlatform::pump_events() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle_event(event);
    if (audio_.take_notification()) post_message(Message{.type = MessageType::cd_notify});
    end_on_signal();
}

void SdlPlatform::handle_event(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            handle_mouse(event);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            handle_key(event);
            break;
        case SDL_WINDOWEVENT:
            handle_window_event(event);
            break;
        default:
            // SDL_QUIT follows the window's close event, which is handled already; the end
            // signals' wake-up only ends the wait, and the pump looks at the signals.
            break;
    }
}

void SdlPlatform::feed_ui(const SDL_Event& event) {
    ImGui_ImplSDL2_ProcessEvent(&event);
    ui_busy_until_ = now_ms() + ui_settle_ms;
}

bool SdlPlatform::ui_wants_mouse(int window_y) const {
    return box_ || menu_open_ || (menu_.attached && window_y < bar_height_);
}

Point SdlPlatform::to_picture(int window_x, int window_y) const {
    const PictureLayout area = picture_layout();
    Point p = picture_pixel_at(area, window_x, window_y);
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const bool fitted =
        area.x == 0 && area.y == bar_height() && area.w == w && area.y + area.h == h;
    if (full_display_ || !fitted) {
        // The picture is the whole client area of a full display or of a resized window: the
        // black bands around it count as its edge. Only the bar above it gives negative y.
        p.x = std::clamp(p.x, 0, 639);
        p.y = std::min(p.y, 479);
        if (!(menu_.attached && window_y < bar_height_)) p.y = std::max(p.y, 0);
    }
    return p;
}

void SdlPlatform::handle_mouse(const SDL_Event& event) {
    if (handle_comfort_mouse(event)) return;
    if (event.type == SDL_MOUSEWHEEL) {
        if (box_ || menu_open_ || pointer_in_bar_) feed_ui(event);
        return;
    }
    if (event.type == SDL_MOUSEMOTION) {
        const bool in_bar = menu_.attached && event.motion.y < bar_height_;
        const bool ui_holds = std::find(ui_holds_button_.begin(), ui_holds_button_.end(), true) !=
                              ui_holds_button_.end();
        // Moves over the bar, and the one that leaves it, let the bar's hover follow.
        if (box_ || menu_open_ || in_bar || pointer_in_bar_ || ui_holds) feed_ui(event);
        pointer_in_bar_ = in_bar;
        if (box_ || menu_open_ || in_bar) return;  // not the client area's moves
        const Point p = to_picture(event.motion.x, event.motion.y);
        post_message(Message{.type = MessageType::mouse_move, .x = p.x, .y = p.y});
        return;
    }

    const int slot = button_slot(event.button.button);
    if (slot < 0) return;
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    if (down) alt_alone_ = false;  // Alt held for a click is not Alt alone
    if (down && menu_mode_title_ >= 0 && !box_ &&
        !(menu_.attached && event.button.y < bar_height_)) {
        // A click away from the bar ends menu mode, and that is all it does.
        end_menu_mode();
        ui_holds_button_[slot] = true;
        return;
    }
    if (down) {
        if (ui_wants_mouse(event.button.y)) {
            ui_holds_button_[slot] = true;
            feed_ui(event);
            return;
        }
        if (slot == 2) return;
        game_holds_button_[slot] = true;
        const Point p = to_picture(event.button.x, event.button.y);
        post_message(Message{.type = slot == 0 ? MessageType::left_down : MessageType::right_down,
                             .x = p.x,
                             .y = p.y});
        return;
    }
    // A release goes where its press went.
    if (ui_holds_button_[slot]) {
        ui_holds_button_[slot] = false;
        feed_ui(event);
        return;
    }
    if (slot == 2 || !game_holds_button_[slot]) return;
    game_holds_button_[slot] = false;
    const Point p = to_picture(event.button.x, event.button.y);
    post_message(Message{
        .type = slot == 0 ? MessageType::left_up : MessageType::right_up, .x = p.x, .y = p.y});
}

void SdlPlatform::handle_key(const SDL_Event& event) {
    const SDL_Keycode key = event.key.keysym.sym;
    const bool down = event.type == SDL_KEYDOWN;
    const bool alt_key = key == SDLK_LALT || key == SDLK_RALT;
    // Alt pressed alone: down over the picture (below), up with no other key or button between.
    const bool alt_alone = !down && alt_key && alt_alone_;
    if (!down && alt_key) alt_alone_ = false;
    if (down && !alt_key) alt_alone_ = false;
    if (handle_comfort_key(event)) return;
    if (box_) {
        // Enter takes the first button (OK or Yes), Esc the way out; only a fresh press
        // answers, not the repeats of a key held since before the box.
        const bool press = down && !event.key.repeat;
        if (press && (key == SDLK_RETURN || key == SDLK_KP_ENTER)) {
            box_answer_ = message_box_buttons(box_->buttons).front().answer;
        } else if (press && key == SDLK_ESCAPE) {
            box_answer_ = escape_answer(box_->buttons);
        } else {
            feed_ui(event);
        }
        return;
    }
    if (menu_open_) {
        if (down) handle_menu_key(key);
        return;
    }
    if (menu_mode_title_ >= 0) {
        if (down) handle_menu_mode_key(key);
        return;
    }
    if (!down) {
        ImGui_ImplSDL2_ProcessEvent(&event);  // keeps the UI's idea of held keys right
        // Alt let go with nothing pressed meanwhile opens the bar's first menu, as F10 does.
        if (alt_alone) open_first_menu();
        return;
    }
    if (alt_key && !event.key.repeat) alt_alone_ = true;
    if (key == SDLK_F10) {
        if (!event.key.repeat) open_first_menu();
        return;
    }
    if (event.key.keysym.mod & KMOD_ALT) {
        // Alt with a key is the system's, never the game's: Alt and Enter toggles the full
        // display as the menu's items do, Alt and a title's first letter drop that menu down.
        if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
            if (!event.key.repeat)
                post_message(Message{.type = MessageType::key_down, .key = Key::alt_enter});
            return;
        }
        if (const int menu = alt_menu(key); menu >= 0) open_menu_from_keyboard(menu);
        return;
    }
    post_message(Message{.type = MessageType::key_down, .key = key_of(key)});
}

int SdlPlatform::alt_menu(int key) const {
    if (!menu_.attached || key < 0 || key >= 128 || !std::isalpha(int(key))) return -1;
    for (int menu = 0; menu < int(menu_titles.size()); ++menu)
        if (std::tolower(menu_titles[menu][0]) == int(key) && !menu_.title_greyed[menu])
            return menu;
    return -1;
}

void SdlPlatform::open_first_menu() {
    if (!menu_.attached) return;
    for (int menu = 0; menu < int(menu_titles.size()); ++menu)
        if (!menu_.title_greyed[menu]) {
            open_menu_from_keyboard(menu);
            return;
        }
}

// The menu drops down on the next frame; until then it counts as open already, so that keys
// typed right behind Alt and the letter go to it.
void SdlPlatform::open_menu_from_keyboard(int menu) {
    menu_mode_title_ = -1;
    open_menu_request_ = menu;
    menu_cursor_ = menu_commands(menu).front();
    menu_open_ = true;
    ui_busy_until_ = now_ms() + ui_settle_ms;
}

void SdlPlatform::close_menu() {
    if (ImGui::GetCurrentContext()->OpenPopupStack.Size > 0) ImGui::ClosePopupToLevel(0, false);
    menu_open_ = false;
    open_menu_request_ = -1;
    menu_cursor_ = 0;
    menu_mode_title_ = -1;
    redraw_ = true;
}

void SdlPlatform::end_menu_mode() {
    menu_mode_title_ = -1;
    redraw_ = true;
}

// Menu mode, as desktop menus have it after Esc closed a menu: its title stays highlighted and
// the keys stay the bar's. Left and Right move along the titles, Down, Up, Enter and Space
// drop the highlighted one down, a title's letter (with Alt or without) drops that one down;
// Esc, Alt or F10 ends menu mode, and every other key reaches nothing.
void SdlPlatform::handle_menu_mode_key(int key) {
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
            for (int m = (menu_mode_title_ + step + menus) % menus; m != menu_mode_title_;
                 m = (m + step + menus) % menus)
                if (!menu_.title_greyed[m]) {
                    menu_mode_title_ = m;
                    redraw_ = true;
                    break;
                }
            break;
        }
        case SDLK_DOWN:
        case SDLK_UP:
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
            open_menu_from_keyboard(menu_mode_title_);
            break;
        default:
            if (const int menu = alt_menu(key); menu >= 0) open_menu_from_keyboard(menu);
            break;
    }
}

// The keys of a dropped-down menu, as desktop menus have them: Up and Down move through the
// items, Left and Right to the next menu, Enter or Space chooses, Esc closes.
void SdlPlatform::handle_menu_key(int key) {
    const int open = open_menu_request_ >= 0 ? open_menu_request_ : menu_layout_.open_menu;
    if (open < 0) return;
    ui_busy_until_ = now_ms() + ui_settle_ms;
    const std::vector<int> commands = menu_commands(open);
    const auto at = std::find(commands.begin(), commands.end(), menu_cursor_);
    const int index = at == commands.end() ? -1 : int(at - commands.begin());
    const int count = int(commands.size());
    switch (key) {
        case SDLK_ESCAPE:
            // The menu closes and its title stays highlighted: menu mode.
            close_menu();
            menu_mode_title_ = open;
            break;
        case SDLK_F10:
        case SDLK_LALT:
        case SDLK_RALT:
            close_menu();  // the way in is the way out, the whole bar at once
            break;
        case SDLK_DOWN:
            menu_cursor_ = commands[(index + 1) % count];
            break;
        case SDLK_UP:
            menu_cursor_ = commands[index < 0 ? count - 1 : (index + count - 1) % count];
            break;
        case SDLK_LEFT:
        case SDLK_RIGHT: {
            const int step = key == SDLK_RIGHT ? 1 : -1;
            const int menus = int(menu_titles.size());
            for (int m = (open + step + menus) % menus; m != open; m = (m + step + menus) % menus)
                if (!menu_.title_greyed[m]) {
                    open_menu_from_keyboard(m);
                    break;
                }
            break;
        }
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
            if (index >= 0) {
                post_message(Message{.type = MessageType::command, .command = menu_cursor_});
                close_menu();
            }
            break;
        default:
            // A title's letter moves to that menu.
            if (const int menu = alt_menu(key); menu >= 0 && menu != open)
                open_menu_from_keyboard(menu);
            break;
    }
}

void SdlPlatform::handle_window_event(const SDL_Event& event) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_EXPOSED: {
            redraw_ = true;
            const bool paint_waiting =
                std::any_of(queue_.begin(), queue_.end(),
                            [](const Message& m) { return m.type == MessageType::paint; });
            if (!paint_waiting) post_message(Message{.type = MessageType::paint});
            break;
        }
        case SDL_WINDOWEVENT_SHOWN:
            redraw_ = true;
            break;
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            redraw_ = true;
            // The picture fills whatever size the window takes: its client area is always
            // 640 picture pixels wide.
            post_message(Message{.type = MessageType::window_pos_changed, .width = 640});
            break;
        }
        case SDL_WINDOWEVENT_CLOSE:
            backlog_open_ = false;  // the quit question comes at once
            if (!box_) post_message(Message{.type = MessageType::close});
            break;
        case SDL_WINDOWEVENT_LEAVE:
            pointer_in_bar_ = false;
            feed_ui(event);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            alt_alone_ = false;  // Alt and Tab went to the desktop
            focus_changed(event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
            feed_ui(event);
            break;
        case SDL_WINDOWEVENT_ENTER:
            feed_ui(event);
            break;
        default:
            break;
    }
}

// An end signal takes the window down as the session's end would: an open message box takes the
// answer that changes least, the backlog closes, and the engine puts everything away.
void SdlPlatform::end_on_signal() {
    if (!end_signals_.arrived()) return;
    backlog_open_ = false;
    if (box_)
        box_answer_ = box_->buttons == Buttons::ok          ? Answer::ok
                      : box_->buttons == Buttons::ok_cancel ? Answer::cancel
                                                            : Answer::no;
    post_message(Message{.type = MessageType::destroy});
}

// --- Messages --------------------------------------------------------------------------------

bool SdlPlatform::peek_message(Message& message) {
    pump_events();
    run_backlog_if_asked();
    // A busy main loop takes messages all the time: present at most about 60 times a second
    // from here; the waits present whatever is left.
    if (static_cast<std::int32_t>(now_ms() - last_present_) >= 15) present_if_needed();
    if (queue_.empty()) return false;
    message = queue_.front();
    queue_.pop_front();
    return true;
}

void SdlPlatform::post_message(const Message& message) {
    queue_.push_back(message);
}

void SdlPlatform::discard_input() {
    // An Alt and Enter pressed during a transition toggles the display once it is over.
    std::erase_if(queue_, is_discarded_input);
}

Point SdlPlatform::pointer() {
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    return to_picture(x, y);
}

}  // namespace mirune
