#pragma once
// Shift-JIS text from UTF-8, for the scripts and expectations of the tests.

#include <stdexcept>
#include <string>
#include <string_view>

#include "formats/sjis.h"

namespace mirune::test {

// The Shift-JIS bytes of a UTF-8 text; a text without them stops the test.
inline std::string sjis(std::string_view utf8) {
    auto converted = utf8_to_sjis(utf8);
    if (!converted.ok()) throw std::runtime_error(converted.error);
    return converted.value;
}

}  // namespace mirune::test
