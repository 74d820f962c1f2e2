// mirune in a web browser: plays the demo game packed with the page, or the player's own copy
// of the game that the page keeps in the browser's storage.

#include <emscripten.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "engine/engine.h"
#include "platform/web/web_platform.h"
#include "shell/main_loop.h"
#include "shell/start_up.h"

// The folders the page prepares before the program starts (web/mirune.js): the demo packed
// with the page, and the browser's storage, where the player's own copy and the saves live.
EM_JS(int, page_plays_own_copy, (), { return MirunePage.playsOwnCopy() ? 1 : 0; });
EM_JS(void, page_game_ended, (int status), { MirunePage.gameEnded(status); });

namespace {

const std::filesystem::path demo_folder = "/demo";
const std::filesystem::path own_copy_folder = "/storage/game";
// The save file and the record of the messages read, one folder for each game.
const std::filesystem::path demo_saves = "/storage/saves/demo";
const std::filesystem::path own_copy_saves = "/storage/saves/own";

}  // namespace

int main() {
    const bool own_copy = page_plays_own_copy() != 0;
    const std::filesystem::path game_dir = own_copy ? own_copy_folder : demo_folder;
    const std::filesystem::path saves = own_copy ? own_copy_saves : demo_saves;
    std::error_code ec;
    std::filesystem::create_directories(saves, ec);
    if (ec) std::cerr << "mirune: " << saves.string() << ": " << ec.message() << "\n";

    std::unique_ptr<mirune::Platform> platform =
        mirune::make_web_platform(mirune::WebOptions{.game_dir = game_dir});
    auto engine = std::make_unique<mirune::Engine>(*platform, game_dir);
    engine->save_dir = saves;
    mirune::ReadingOptions reading;
    reading.read_record_dir = saves;

    const mirune::StartUp started = mirune::start_up(*engine);
    int status = mirune::run_main_loop(*engine, reading);
    if (started != mirune::StartUp::ready) status = EXIT_FAILURE;
    page_game_ended(status);
    return status;
}
