#pragma once
// The menu bar as the engine keeps it, built from menu resource 128 (resources/menu_resource.h):
// the check marks, the greyed titles, the changeable label and whether the bar is attached. It
// is data: the engine changes it and the platform layer draws it, so it lies below both.

#include <array>
#include <string>

namespace mirune {

// The backend draws the model and sends the chosen command back as a `command` message. Items
// are addressed by command number.
struct MenuModel {
    static constexpr int first_command = 40001;
    static constexpr int last_command = 40016;

    std::array<bool, last_command - first_command + 1> checked{};
    std::array<bool, 3> title_greyed{};  // "Message", "Config", "Option", by position
    std::string return_label = "Return Title";
    bool attached = false;

    bool is_checked(int command) const {
        return command >= first_command && command <= last_command &&
               checked[command - first_command];
    }
    void set_checked(int command, bool on) {
        if (command >= first_command && command <= last_command)
            checked[command - first_command] = on;
    }
};

}  // namespace mirune
