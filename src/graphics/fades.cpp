#include "graphics/fades.h"

namespace mirune {

void run_fade(Engine&, int, int, int, int, int) {}

}  // namespace mirune
