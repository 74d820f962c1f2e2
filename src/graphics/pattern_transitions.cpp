#include "graphics/pattern_transitions.h"

namespace mirune {

void run_pattern_transition(Engine&, int) {}

}  // namespace mirune
