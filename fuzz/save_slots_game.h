#pragma once
// The small game of the save-slot fuzz target, shared with the seed maker, which plays it and
// saves into its slots: a story that uses what a slot restores (messages with a speaker,
// pictures in three layers, music, the question loop and its tables, flags and seen flags),
// small pictures, and the passes of the main loop with the reader's clicks.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "formats/picture_files.h"
#include "formats/script_source.h"
#include "platform/headless/headless_platform.h"
#include "shell/main_loop.h"

namespace mirune::fuzz {

// "*NAME" lines are labels.
constexpr const char* save_slots_story =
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

inline void write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// The game's files in `dir`. The pictures are small: what a slot restores does not depend on
// their size, and every pass that draws them costs less.
inline void write_save_slots_game(const std::filesystem::path& dir) {
    const Result<ScriptFiles> files =
        script_files(compile_script(save_slots_story, SourceText::shift_jis));
    if (!files.ok()) std::abort();  // the fixed story always compiles
    write_file(dir / "scene00.bdt", files.value.scenario);
    write_file(dir / "indexw.dat", files.value.label_index);

    auto picture = [](int w, int h, std::uint8_t shade) {
        RgbImage image(w, h);
        for (std::size_t i = 0; i < image.rgb.size(); ++i)
            image.rgb[i] = static_cast<std::uint8_t>(shade + i % 7);
        return image;
    };
    write_file(dir / "p_meswin.BBM", write_bbm_picture(picture(520, 136, 40)));
    write_file(dir / "pmeswinl.BBM", write_bbm_picture(picture(80, 80, 90)));
    write_file(dir / "pvideop2.BBM", write_bbm_picture(picture(160, 120, 10)));
    write_file(dir / "bg.bmp", write_bmp_picture(picture(160, 120, 120)));
    write_file(dir / "ch.bmp", write_bmp_picture(picture(40, 80, 200)));
}

// Passes of the main loop, 20 ms of the clock each, with a click now and then.
inline void play_passes(Engine& e, HeadlessPlatform& platform, int passes) {
    for (int i = 0; i < passes && !e.quit; ++i) {
        if (i % 8 == 7) platform.push_click(140 + (i % 3) * 2, 370 + (i % 4) * 22);
        platform.set_wait_limit(platform.now_ms());
        run_main_loop_pass(e);
        platform.advance(20);
    }
    platform.set_wait_limit(std::nullopt);
}

}  // namespace mirune::fuzz
