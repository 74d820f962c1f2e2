#pragma once
// save --json: a save file's slots and settings as one JSON object, for scripts that read them.

#include <cstddef>
#include <string>

#include "formats/save_records.h"

namespace mirune::tool {

// The JSON text of a decoded save file read from `name`, `file_bytes` long.
std::string save_file_json(const std::string& name, std::size_t file_bytes, const SaveFile& file);

}  // namespace mirune::tool
