/*
 * Gives three menu and display calls empty bodies, so calling them changes nothing.
 */
#include "shell/menu.h"

namespace mirune {

void sync_menu(Engine&) {}

void update_menu_bar(Engine&) {}

void enter_full_display(Engine&) {}

}  // namespace mirune
