#include "scenario/message_window.h"

namespace mirune {

void run_button_bar(Engine&) {}

}  // namespace mirune
