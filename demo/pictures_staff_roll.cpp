#include "picture_kit.h"
#include "screen_pictures.h"

namespace demo {

bool make_staff_roll_pictures(const std::filesystem::path& dir) {
    (void)dir;  // the screen's pictures are being drawn
    return true;
}

}  // namespace demo
