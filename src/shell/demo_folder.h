#pragma once
// The demo game that comes with the program, found from where the program itself lies, so that
// an installation moved to another prefix still plays its own demo.

#include <filesystem>

namespace mirune {

// The demo's folder for the program at `program`: PREFIX/share/mirune/demo when the program is
// PREFIX/bin/mirune (or PREFIX/games/mirune), else the demo a build made (demo/game of the build
// folder, beside src/ where the program is built). Only a folder that holds the game's script
// counts; empty when neither does.
std::filesystem::path find_demo_game(const std::filesystem::path& program);

// The running program's own file; empty when the system does not say.
std::filesystem::path running_program();

}  // namespace mirune
