#pragma once
// Whole files of the game directory, read in one go.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/engine.h"

namespace mirune {

// A file name that stays inside the game directory: no folder part, no "..", nothing absolute.
bool is_plain_file_name(std::string_view name);

// Up to `max_bytes` of the file `name` in the game directory, or nothing when it cannot be
// opened (or its name could leave the game directory).
std::optional<std::vector<std::uint8_t>> read_game_file(const Engine& e, std::string_view name,
                                                        std::size_t max_bytes);

}  // namespace mirune
