#include "savedata/save_operations.h"

namespace mirune {

int read_save_file(Engine&) { return 1; }

void write_system_record(Engine&, int) {}

}  // namespace mirune
