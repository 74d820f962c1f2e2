#pragma once
// The window procedure: turns the window system's messages into changes of the engine state.

#include "engine/engine.h"
#include "platform/platform.h"

namespace mirune {

void window_proc(Engine& e, const Message& message);

}  // namespace mirune
