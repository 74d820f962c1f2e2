#include "scenario/interpreter.h"

namespace mirune {

void run_script_step(Engine&) {}

}  // namespace mirune
