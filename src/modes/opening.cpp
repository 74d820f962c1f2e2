#include "modes/opening.h"

namespace mirune {

Progress run_opening(Engine& e) {
    (void)e;  // the screen is being built
    return Progress::idle;
}

}  // namespace mirune
