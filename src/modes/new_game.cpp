#include "modes/new_game.h"

namespace mirune {

Progress run_new_game(Engine& e) {
    (void)e;  // the screen is being built
    return Progress::idle;
}

}  // namespace mirune
