// run_script_step over a long script of messages, bytes that begin no command and picture
// commands with effect 2 (shown at once, so no transition runs), in commands per second; next
// to it a loop that only reads the same bytes, for the ratio. A second script without the
// picture commands shows what the text costs, a third of skipped bytes and comments alone what
// the dispatch itself costs.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/game_modes.h"
#include "formats/label_index.h"
#include "formats/picture_files.h"
#include "formats/scramble.h"
#include "formats/sjis.h"
#include "platform/headless/headless_platform.h"
#include "scenario/interpreter.h"
#include "shell/start_up.h"

using namespace mirune;

namespace {

void save(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

RgbImage picture(int w, int h) {
    RgbImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = image.pixel(x, y);
            p[0] = std::uint8_t(x);
            p[1] = std::uint8_t(y);
            p[2] = std::uint8_t(x ^ y);
        }
    return image;
}

// One stretch of story: a named message, a line of text outside any command (skipped byte by
// byte), a comment, a music request and, when asked, a background and a character shown at once.
enum class Kind { pictures, messages, skipped };

std::string story_block(Kind kind) {
    if (kind == Kind::skipped) return "the reader never sees this line\r\n$a comment\r\nMW\r\n";
    const bool pictures = kind == Kind::pictures;
    const std::string text =
        utf8_to_sjis("今日はいい天気だね。公園まで歩いてみようか、それとも図書館に行こうか。")
            .value;
    std::string block = "!Mina\"" + text + "\r\n" + "\"" + text + "\r\n" +
                        "the reader never sees this line\r\n" + "$a comment\r\n" + "MP3\r\n";
    if (pictures) block += "CF2,bg\r\nCM100,50,2,0,ch\r\n";
    return block;
}

struct Game {
    std::filesystem::path dir;
    HeadlessPlatform platform;
    std::unique_ptr<Engine> engine;
    std::vector<std::uint8_t> script;

    explicit Game(Kind kind) {
        dir = std::filesystem::temp_directory_path() /
              ("mirune-bench-interpreter-" + std::to_string(getpid()) + "-" +
               std::to_string(int(kind)));
        std::filesystem::create_directories(dir);
        struct Picture {
            const char* name;
            int w;
            int h;
        };
        for (Picture p :
             {Picture{"p_meswin", 520, 136}, Picture{"pmeswinl", 128, 27},
              Picture{"pvideop2", 160, 120}, Picture{"bg", 640, 480}, Picture{"ch", 200, 300}}) {
            save(dir / (std::string(p.name) + ".bmp"), write_bmp_picture(picture(p.w, p.h)));
        }
        std::string text;
        for (int i = 0; i < 200; ++i) text += story_block(kind);
        script.assign(text.begin(), text.end());
        script.push_back(0);  // the story stops here; the benchmark starts it again
        std::vector<std::uint8_t> stored = script;
        scramble(stored);
        save(dir / "scene00.bdt", stored);
        const std::vector<Label> labels{{"101-10", 0}};
        save(dir / "indexw.dat", write_label_index(labels).value);
        engine = std::make_unique<Engine>(platform, dir);
        if (start_up(*engine) != StartUp::ready) std::abort();  // the fixed game always starts
    }
    ~Game() { std::filesystem::remove_all(dir); }
};

Game& game(Kind kind) {
    static Game pictures(Kind::pictures);
    static Game messages(Kind::messages);
    static Game skipped(Kind::skipped);
    return kind == Kind::pictures ? pictures : kind == Kind::messages ? messages : skipped;
}

// The whole script once per iteration; a click ends every message wait at once.
void interpret(benchmark::State& state, Kind kind) {
    Game& g = game(kind);
    Engine& e = *g.engine;
    const auto end = static_cast<std::int32_t>(g.script.size() - 1);
    std::int64_t commands = 0;
    for (auto _ : state) {
        e.script_pos = 0;
        while (e.script_pos != end) {
            (void)run_script_step(e);
            ++commands;
            if (e.wait_kind != wait::none) {
                e.wait_kind = wait::none;
                e.game_mode = mode::story;
                e.speaker_name[0] = 0;
            }
        }
        Message message;
        while (g.platform.peek_message(message)) {
        }
    }
    state.counters["commands/s"] =
        benchmark::Counter(double(commands), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(state.iterations() * std::int64_t(end));
}

// The same bytes of the script image, each read once.
void read_bytes(benchmark::State& state, Kind kind) {
    Game& g = game(kind);
    const Engine& e = *g.engine;
    const std::size_t end = g.script.size() - 1;
    for (auto _ : state) {
        unsigned sum = 0;
        for (std::size_t i = 0; i < end; ++i) {
            sum += e.script_image[i];
            benchmark::DoNotOptimize(sum);
        }
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(end));
}

void BM_RunScriptStep_MessagesAndPictures(benchmark::State& s) {
    interpret(s, Kind::pictures);
}
void BM_ReadScriptBytes_MessagesAndPictures(benchmark::State& s) {
    read_bytes(s, Kind::pictures);
}
void BM_RunScriptStep_MessagesOnly(benchmark::State& s) {
    interpret(s, Kind::messages);
}
void BM_ReadScriptBytes_MessagesOnly(benchmark::State& s) {
    read_bytes(s, Kind::messages);
}
void BM_RunScriptStep_SkippedBytesOnly(benchmark::State& s) {
    interpret(s, Kind::skipped);
}
void BM_ReadScriptBytes_SkippedBytesOnly(benchmark::State& s) {
    read_bytes(s, Kind::skipped);
}

}  // namespace

BENCHMARK(BM_RunScriptStep_MessagesAndPictures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadScriptBytes_MessagesAndPictures)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunScriptStep_MessagesOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadScriptBytes_MessagesOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunScriptStep_SkippedBytesOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadScriptBytes_SkippedBytesOnly)->Unit(benchmark::kMicrosecond);
