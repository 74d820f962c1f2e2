#pragma once
// The engine played by the input-file driver of the headless backend
// (platform/headless/input_file.h), for the program's --headless mode and the tests. The run of
// a whole input file has the desktop's reading comforts too, as `options` choose them;
// `after_start_up` is called once start-up is over, before the main loop's first pass.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <vector>

#include "engine/engine.h"
#include "platform/headless/input_file.h"
#include "shell/reading_comforts.h"

namespace mirune {

void run_headless_until(Engine& e, HeadlessPlatform& platform, std::uint32_t limit);
void run_headless_messages(Engine& e, HeadlessPlatform& platform);
// Plays the lines; a line that does not hold is told to `report`, and the run ends with 1.
int run_input_file(Engine& e, HeadlessPlatform& platform, const std::vector<InputLine>& lines,
                   const std::filesystem::path& shots_dir, std::ostream& out,
                   const ReadingOptions& options = {}, std::ostream& report = std::cerr,
                   std::function<void()> after_start_up = {});

}  // namespace mirune
