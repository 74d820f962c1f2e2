#pragma once
// A whole data file read, if it is a regular file: a FIFO in its place would block the reader,
// a folder fail half-way, a device never end.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "formats/result.h"

namespace mirune {

// The file's bytes; an error ("cannot open PATH: not a regular file", "cannot read PATH: ...")
// for anything else, or when it cannot be opened or read. It is opened without blocking and
// checked once open, so that nothing put in its place meanwhile is read.
Result<std::vector<std::uint8_t>> read_regular_file(const std::filesystem::path& path);

}  // namespace mirune
