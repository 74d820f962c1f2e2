// Arbitrary bytes as the save file of a small game (save_slots_game.h): read at start-up, then
// every slot in use restored in turn and played on for a few passes of the main loop, and the
// load and save screens opened over it, a row clicked and the confirmation answered.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/game_modes.h"
#include "formats/save_records.h"
#include "platform/headless/headless_platform.h"
#include "save_slots_game.h"
#include "savedata/save_operations.h"
#include "shell/start_up.h"

using namespace mirune;
using namespace mirune::fuzz;

namespace {

// Passes after each restored slot: the restored story takes its next steps and draws them.
constexpr int passes_per_slot = 3;

struct Setup {
    std::filesystem::path dir;
    HeadlessPlatform platform;
    std::unique_ptr<Engine> engine;
    Setup() {
        dir = std::filesystem::temp_directory_path() /
              ("mirune-fuzz-save-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        write_save_slots_game(dir);
        engine = std::make_unique<Engine>(platform, dir);
        if (start_up(*engine) != StartUp::ready) std::abort();
    }
};

void play(Setup& s, int passes) {
    play_passes(*s.engine, s.platform, passes);
}

// A screen opened over whatever the slot left, a row clicked and the box's Yes answered.
void use_screen(Setup& s, std::int32_t screen, int row) {
    Engine& e = *s.engine;
    if (e.game_mode == mode::load_screen || e.game_mode == mode::save_screen ||
        e.game_mode == mode::confirm_box)
        return;
    e.previous_mode = e.game_mode;
    e.game_mode = screen;
    e.mode_step = 0;
    play(s, 3);
    s.platform.push_click(100, 94 + 20 * row);
    play(s, 3);
    s.platform.push_click(450, 306);
    play(s, 6);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup s;
    if (size == 0) return 0;
    Engine& e = *s.engine;
    std::vector<std::uint8_t> file(data, data + std::min(size, save_file_bytes));
    file.resize(save_file_bytes, 0);
    write_file(s.dir / "mirune.sav", file);
    // What the headless platform records would only grow over a long run.
    s.platform.boxes.clear();
    s.platform.transcript_lines.clear();
    s.platform.cd.commands.clear();
    s.platform.cd.waves.clear();

    e.save_image.fill(0);
    if (!read_save_file(e)) std::abort();
    for (int k = 0; k < save_slot_count; ++k) {
        // Only a slot in use can be loaded.
        if (!slot_used(e, k)) continue;
        restore_slot(e, k);
        play(s, passes_per_slot);
    }
    use_screen(s, mode::load_screen, data[0 % size] % 10);
    use_screen(s, mode::save_screen, size > 1 ? data[1] % 10 : 0);
    return 0;
}
