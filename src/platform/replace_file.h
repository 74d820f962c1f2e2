#pragma once
// A small file replaced whole, so that a crash or a kill at any moment leaves either the old
// file or the new one, never a mix: the bytes go into a fresh temporary file beside it (created
// exclusively, so that nothing already lying at that name is followed or overwritten), reach
// the disk, and are renamed over the file; the folder follows to the disk. The new file is
// readable by its owner only, as the desktop's own files are.

#include <filesystem>
#include <string_view>

#include "formats/result.h"

namespace mirune {

// Writes `bytes` as `file`, making its folder when missing. On failure nothing is left but the
// file as it was, and the reason names the step and the path.
Status replace_file(const std::filesystem::path& file, std::string_view bytes);

}  // namespace mirune
