#include "modes/mode_machine.h"

namespace mirune {

void run_mode_step(Engine&) {}

}  // namespace mirune
