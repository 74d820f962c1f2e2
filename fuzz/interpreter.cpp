// The interpreter on arbitrary script bytes: a few thousand steps on a started engine (24-bit
// or 16-bit surfaces), with the reader's clicks and choices fed in from the input, and waits,
// screens and transitions ended as the reader and the main loop end them.
//
// Input: byte 0 chooses the depth, where the script lies (at the start of the image or at its
// very end) and a few settings; bytes 1 to 16 are the reader's moves, used in turn; the rest is
// the script. Three labels point into the script and one beyond the image.
//
// Run with its dictionary:
//   build-fuzz/fuzz/fuzz_interpreter -dict=fuzz/interpreter.dict -max_len=4096 CORPUS_DIR
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/game_modes.h"
#include "engine/music_requests.h"
#include "formats/label_index.h"
#include "formats/picture_files.h"
#include "formats/scramble.h"
#include "platform/headless/headless_platform.h"
#include "scenario/interpreter.h"
#include "scenario/questions.h"
#include "shell/start_up.h"

using namespace mirune;

namespace {

constexpr int steps_per_input = 3000;
// Messages, choice lists, transitions and picture commands draw whole pictures: an input ends
// after this many of them, so that inputs that loop over them stay quick.
constexpr int waits_per_input = 16;
constexpr std::size_t moves_size = 16;

void save(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

RgbImage picture(int w, int h, std::uint8_t shade) {
    RgbImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = image.pixel(x, y);
            p[0] = shade;
            p[1] = std::uint8_t(x);
            p[2] = std::uint8_t(y);
        }
    return image;
}

// A game directory with the kept pictures, a few pictures the script may name, and a minimal
// scenario so that start-up succeeds. The background is smaller than the screen: it is drawn
// as any picture of its size is, and each of the many inputs that show it costs less.
std::filesystem::path make_game_dir() {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("mirune-fuzz-interpreter-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    struct Picture {
        const char* name;
        int w;
        int h;
    };
    for (Picture p : {Picture{"p_meswin", 520, 136}, Picture{"pmeswinl", 128, 27},
                      Picture{"pvideop2", 160, 120}, Picture{"bg", 160, 120}, Picture{"ch", 50, 40},
                      Picture{"wide", 700, 20}, Picture{"PE_07", 320, 480}}) {
        const RgbImage image = picture(p.w, p.h, std::uint8_t(p.w));
        save(dir / (std::string(p.name) + ".bmp"), write_bmp_picture(image));
        save(dir / (std::string(p.name) + ".BBM"), write_bbm_picture(image));
    }
    std::vector<std::uint8_t> script{0};
    scramble(script);
    save(dir / "scene00.bdt", script);
    const std::vector<Label> labels{{"101-10", 0}};
    save(dir / "indexw.dat", write_label_index(labels).value);
    return dir;
}

struct Game {
    explicit Game(int depth)
        : platform(options(depth)), engine(std::make_unique<Engine>(platform, dir())) {
        if (start_up(*engine) != StartUp::ready) std::abort();  // the fixed game always starts
    }
    static HeadlessPlatform::Options options(int depth) {
        HeadlessPlatform::Options o;
        o.desktop_depth = depth;
        return o;
    }
    static const std::filesystem::path& dir() {
        static const std::filesystem::path d = make_game_dir();
        return d;
    }
    HeadlessPlatform platform;
    std::unique_ptr<Engine> engine;
};

void put_label(Engine& e, int entry, const char* name, std::uint32_t position) {
    auto& slot = e.label_index[static_cast<std::size_t>(entry)];
    slot.fill(0);
    std::memcpy(slot.data(), name, std::strlen(name));
    slot[8] = std::uint8_t(position);
    slot[9] = std::uint8_t(position >> 8);
    slot[10] = std::uint8_t(position >> 16);
    slot[11] = std::uint8_t(position >> 24);
}

// The story state back to a new game's, so that every input starts alike.
void reset_story(Engine& e) {
    reset_engine_state(e);
    for (auto& name : e.layer_names) name.fill(0);
    e.layer_x = {};
    e.layer_y = {};
    e.question_set = e.question_pos = e.question_resume = 0;
    for (auto& row : e.choice_limits) row.fill(0);
    for (auto& row : e.choice_counts) row.fill(0);
    for (auto& text : e.choice_texts) text.fill(0);
    for (auto& preset : e.name_presets) preset.fill(0);
    e.hovered_choice = 0;
    e.recollection_on = 0;
    e.batch_on = 0;
    e.cg_seen.fill(0);
    e.music_track = 0;
    e.music_request = music_request::none;
    e.staff_x = 0;
}

// Picture commands load and draw whole pictures; they count like waits.
bool draws_pictures(const Engine& e) {
    if (e.script_pos < 0 || e.script_pos + 1 >= static_cast<std::int32_t>(script_image_size))
        return false;
    const auto c = e.script_image[static_cast<std::size_t>(e.script_pos)];
    const auto next = e.script_image[static_cast<std::size_t>(e.script_pos) + 1];
    return (c == 'C' && (next == 'F' || next == 'C' || next == 'M')) || (c == 'E' && next == 'F') ||
           (c == 'S' && next == 'R');
}

// The story is left to wait only for what a reader or the main loop ends at once. Counts in
// `waits` what it ended.
bool end_waits(Engine& e, HeadlessPlatform& platform, std::uint8_t move, int& waits) {
    if (e.wait_kind != wait::none || e.game_mode != mode::story ||
        (e.pending_effect != 0 && e.batch_on == 0))
        ++waits;
    if (e.wait_kind == wait::choice) {  // a choice: the pointer goes to a line, a click takes it
        platform.pointer_position = Point{137 + move % 64, 360 + (move >> 2) % 80};
        track_choice_hover(e);
        if (e.hovered_choice == 0) {
            for (int row = 1; row <= 4 && e.hovered_choice == 0; ++row) {
                platform.pointer_position = Point{140, 370 + 22 * (row - 1)};
                track_choice_hover(e);
            }
        }
        if (e.hovered_choice == 0) return false;  // nothing to take: the story waits for good
        e.wait_kind = wait::none;
        e.click_latch = 0;
    }
    if (e.wait_kind != wait::none) {  // a click after text
        e.wait_kind = wait::none;
        e.speaker_name.fill(0);
    }
    if (e.game_mode != mode::story) {  // a reveal, a wait, a screen: the story is resumed
        e.game_mode = mode::story;
        e.mode_step = 0;
    }
    if (e.pending_effect != 0 && e.batch_on == 0) {  // the transition ran
        e.pending_effect = 0;
        e.effect_code = 0;
    }
    return true;
}

// What must hold whatever the script: the results stay inside their buffers and tables.
void check(const Engine& e) {
    if (e.hovered_choice < 0 || e.hovered_choice > 4) __builtin_trap();
    if (strnlen(e.speaker_name.data(), e.speaker_name.size()) >= e.speaker_name.size())
        __builtin_trap();
    for (const auto& text : e.choice_texts)
        if (strnlen(text.data(), text.size()) >= text.size()) __builtin_trap();
    for (const auto& line : e.message_text)
        if (line[message_line_size - 1] != 0) __builtin_trap();
}

Game* games[2];

}  // namespace

// The engines start once, before the inputs: the font library keeps its configuration for the
// life of the process, which is no leak of an input's run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    games[0] = new Game(24);
    games[1] = new Game(16);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 + moves_size) return 0;
    const std::uint8_t mode = data[0];
    Game& game = *games[mode & 1];
    Engine& e = *game.engine;
    const std::uint8_t* moves = data + 1;
    const std::uint8_t* script = data + 1 + moves_size;
    const std::size_t script_size = std::min(size - 1 - moves_size, script_image_size);

    reset_story(e);
    // What the headless platform records would only grow over a long run.
    game.platform.transcript_lines.clear();
    game.platform.cd.commands.clear();
    game.platform.cd.waves.clear();
    e.script_image.fill(0);
    const std::size_t at = (mode & 2) ? script_image_size - script_size : 0;
    std::memcpy(e.script_image.data() + at, script, script_size);
    e.skip_kind = (mode >> 2) & 1;
    e.skip_on = (mode >> 3) & 1;
    e.recollection_on = (mode >> 4) & 1;
    if (mode & 0x20) std::memcpy(e.name_presets[0].data(), "Name", 5);
    for (auto& entry : e.label_index) entry.fill(0);
    put_label(e, 0, "101-10", std::uint32_t(at));
    put_label(e, 1, "a", std::uint32_t(at + moves[0] * script_size / 256));
    put_label(e, 2, "b", std::uint32_t(at + moves[1] * script_size / 256));
    put_label(e, 3, "far", 700'000);
    e.script_pos = static_cast<std::int32_t>(at);

    std::int32_t last_pos = -1;
    int still = 0;
    int waits = 0;
    for (int step = 0; step < steps_per_input && waits < waits_per_input; ++step) {
        if (!end_waits(e, game.platform, moves[step % moves_size], waits)) break;
        if (draws_pictures(e)) ++waits;
        (void)run_script_step(e);
        check(e);
        Message message;
        while (game.platform.peek_message(message)) {
        }
        game.platform.boxes.clear();
        // A story that stands still (a zero byte, the end of the image) is done.
        const bool standing =
            e.script_pos == last_pos && e.wait_kind == wait::none && e.game_mode == mode::story;
        still = standing ? still + 1 : 0;
        if (still > 8) break;
        last_pos = e.script_pos;
    }
    return 0;
}
