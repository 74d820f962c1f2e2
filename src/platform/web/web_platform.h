#pragma once
// The browser backend: the picture on the page's canvas, the page's HTML menu bar and dialogs,
// its keyboard, mouse and touches, SDL2_mixer (built for the browser) for the music tracks and
// sounds, and the game's data and save file in the browser's storage.
//
// The engine waits inside a pass (a transition paces its steps, a message box answers at
// once), which a browser's page cannot do: the program is built with Asyncify, and every wait
// here hands the browser its event loop until it is over. A busy main loop hands it over too,
// about every frame, so that the page draws and takes its events while the story runs.

#include <filesystem>
#include <memory>

#include "platform/platform.h"

namespace mirune {

struct WebOptions {
    std::filesystem::path game_dir;  // the folder of the game's files (its music/ among them)
};

std::unique_ptr<Platform> make_web_platform(const WebOptions& options);

}  // namespace mirune
