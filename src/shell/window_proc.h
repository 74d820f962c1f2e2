#pragma once
// The window procedure: turns the window system's messages into changes of the engine state. It
// routes the mouse to the rooms that decide what a press means (the confirmation box, the
// message window and its bar, the modes, the choice list) and keeps the window's own affairs:
// painting, closing, the fitted size, the keys and the menu commands.

#include "engine/engine.h"
#include "platform/platform.h"

namespace mirune {

void window_proc(Engine& e, const Message& message);

}  // namespace mirune
