// Arbitrary bytes as the save file of a small game: read at start-up, then every slot restored
// in turn and played on for a few hundred passes of the main loop with clicks, and the load
// and save screens drawn over it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/game_modes.h"
#include "formats/script_source.h"
#include "formats/picture_files.h"
#include "formats/save_records.h"
#include "platform/headless/headless_platform.h"
#include "savedata/save_operations.h"
#include "shell/main_loop.h"
#include "shell/start_up.h"

using namespace mirune;

namespace {

// A story that uses what a slot restores: messages with a speaker, pictures in three layers,
// music, the question loop and its tables, flags and seen flags. "*NAME" lines are labels.
constexpr const char* story =
    "*101-10\n"
    "\"first message\n"
    "!\x83\x7e\x83\x8b\x83\x6c\"named message\n"
    "{\n"
    "CF0,bg\n"
    "CM100,20,2,0,ch\n"
    "CM400,20,2,1,ch\n"
    "}\n"
    "MP3\n"
    "?4,200\n"
    "QS3,1,1,2\n"
    "QPright,left,up\n"
    "QA1-1\n"
    "\"right\n"
    "FS4\n"
    "QE\n"
    "QA2-1\n"
    "\"left\n"
    "QE\n"
    "QA3-1\n"
    "\"up once\n"
    "QE\n"
    "QA3-2\n"
    "\"up twice\n"
    "QX200,1,1,2\n"
    "*200\n"
    "Z5\n"
    "CC1,0\n"
    "@large text\n"
    "EF3\n"
    "CFBLACK,2\n"
    "MS\n"
    "G101-10\n";

void write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void write_game(const std::filesystem::path& dir) {
    const Result<ScriptFiles> files = script_files(compile_script(story, SourceText::shift_jis));
    if (!files.ok()) std::abort();  // the fixed story always compiles
    write_file(dir / "scene00.bdt", files.value.scenario);
    write_file(dir / "indexw.dat", files.value.label_index);

    auto picture = [](int w, int h, std::uint8_t shade) {
        RgbImage image(w, h);
        for (std::size_t i = 0; i < image.rgb.size(); ++i) image.rgb[i] = static_cast<std::uint8_t>(shade + i % 7);
        return image;
    };
    write_file(dir / "p_meswin.BBM", write_bbm_picture(picture(520, 136, 40)));
    write_file(dir / "pmeswinl.BBM", write_bbm_picture(picture(80, 80, 90)));
    write_file(dir / "pvideop2.BBM", write_bbm_picture(picture(160, 120, 10)));
    write_file(dir / "bg.bmp", write_bmp_picture(picture(640, 480, 120)));
    write_file(dir / "ch.bmp", write_bmp_picture(picture(100, 200, 200)));
}

struct Setup {
    std::filesystem::path dir;
    HeadlessPlatform platform;
    std::unique_ptr<Engine> engine;
    Setup() {
        dir = std::filesystem::temp_directory_path() / ("mirune-fuzz-save-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        write_game(dir);
        engine = std::make_unique<Engine>(platform, dir);
        if (start_up(*engine) != StartUp::ready) std::abort();
    }
};

// Passes of the main loop, 20 ms of the clock each, with a click now and then.
void play(Setup& s, int passes) {
    for (int i = 0; i < passes && !s.engine->quit; ++i) {
        if (i % 8 == 7) s.platform.push_click(140 + (i % 3) * 2, 370 + (i % 4) * 22);
        s.platform.set_wait_limit(s.platform.now_ms());
        run_main_loop_pass(*s.engine);
        s.platform.advance(20);
    }
    s.platform.set_wait_limit(std::nullopt);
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
    play(s, 6);
    s.platform.push_click(100, 94 + 20 * row);
    play(s, 6);
    s.platform.push_click(450, 306);
    play(s, 20);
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
        // Every slot, used or not: restoring looks at nothing but the record.
        restore_slot(e, k);
        play(s, 30);
    }
    use_screen(s, mode::load_screen, data[0 % size] % 10);
    use_screen(s, mode::save_screen, size > 1 ? data[1] % 10 : 0);
    return 0;
}
