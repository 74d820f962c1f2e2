#include "modes/staff_roll.h"

namespace mirune {

Progress run_staff_roll(Engine& e) {
    (void)e;  // the screen is being built
    return Progress::idle;
}

}  // namespace mirune
