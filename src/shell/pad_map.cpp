/*
 * Gives each gamepad button its effect through one table that both functions walk. Buttons mapped
 * to a key go on to route_pointer_key, press and release alike; the others act on the press,
 * through the platform or the gallery's page step. The held skip does nothing there: pad_skip_held
 * reads it from the platform's button state.
 */
#include "shell/pad_map.h"

#include <array>

#include "shell/pointer_keys.h"

namespace mirune {

namespace {

enum class PadAction { key, skip_held, backlog, menu_mode, previous_page, next_page };

struct PadMapping {
    PadButton button;
    PadAction action;
    Key key = Key::other;  // for PadAction::key
};

constexpr std::array<PadMapping, 11> pad_map{{
    {PadButton::dpad_up, PadAction::key, Key::up},
    {PadButton::dpad_down, PadAction::key, Key::down},
    {PadButton::dpad_left, PadAction::key, Key::left},
    {PadButton::dpad_right, PadAction::key, Key::right},
    {PadButton::a, PadAction::key, Key::enter},
    {PadButton::b, PadAction::key, Key::backspace},
    {PadButton::x, PadAction::skip_held},
    {PadButton::y, PadAction::backlog},
    {PadButton::start, PadAction::menu_mode},
    {PadButton::left_shoulder, PadAction::previous_page},
    {PadButton::right_shoulder, PadAction::next_page},
}};

}  // namespace

void route_pad_button(Engine& e, PadButton button, bool pressed) {
    // The walk goes on after a match, so a button entered twice would do both things; a button
    // without an entry does nothing.
    for (const PadMapping& m : pad_map) {
        if (m.button != button) continue;
        if (m.action == PadAction::key) {
            route_pointer_key(e, m.key, pressed);  // A held is the button held
            continue;
        }
        if (!pressed) continue;  // the other buttons act on their press
        switch (m.action) {
            case PadAction::key:
                break;
            case PadAction::skip_held:  // looked at every pass, as Ctrl is
                break;
            case PadAction::backlog:
                e.platform.open_backlog();
                break;
            case PadAction::menu_mode:
                e.platform.enter_menu_mode();
                break;
            case PadAction::previous_page:
                // With page 2 shown this looks for the button of page 1; click_gallery_page_step
                // does nothing outside the gallery.
                click_gallery_page_step(e, -1);
                break;
            case PadAction::next_page:
                click_gallery_page_step(e, 1);
                break;
        }
    }
}

// One held button with a skip_held entry is enough.
bool pad_skip_held(Platform& p) {
    if (p.menu_in_use()) return false;
    for (const PadMapping& m : pad_map)
        if (m.action == PadAction::skip_held && p.pad_button_held(m.button)) return true;
    return false;
}

}  // namespace mirune
