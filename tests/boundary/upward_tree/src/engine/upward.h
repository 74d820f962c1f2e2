#pragma once
// A header of the engine floor that includes one below it and one of the screens above it.

#include "formats/sjis.h"
#include "modes/title.h"
