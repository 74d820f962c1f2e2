#include "graphics/text.h"

namespace mirune {

void make_text_font(Engine&) {}

}  // namespace mirune
