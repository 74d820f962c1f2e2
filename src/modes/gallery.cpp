#include "modes/gallery.h"

namespace mirune {

Progress run_gallery(Engine& e) {
    (void)e;  // the screen is being built
    return Progress::idle;
}

}  // namespace mirune
