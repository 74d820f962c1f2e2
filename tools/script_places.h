#pragma once
// Places in a script that outlive a change of it: a position as the label before it and the
// command's number after that label, found again in another version of the script.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/label_index.h"

namespace mirune::tool {

struct GameScript {
    std::string sjis;  // unmasked
    std::vector<Label> labels;
};

struct PlaceMove {
    std::optional<std::size_t> to;  // the position in the new script, when the place is there
    std::string label;              // the label the place is counted from ("" the script's start)
    std::size_t number = 0;         // the command's number after it, from 1
    std::string why;                // when there is no `to`: why not
    std::string nearest_label;      // and the nearest label of the new script it could go to
};

// Finds the command at `pos` of `old_script` in `new_script`. Within the label's stretch the two
// versions' commands are lined up, equal ones with equal ones, so that a command inserted or
// removed before the place moves it along; a changed command (a translated text) is taken for the
// one of the same kind at the same place among the changed ones.
PlaceMove move_place(const GameScript& old_script, const GameScript& new_script, std::size_t pos);

}  // namespace mirune::tool
