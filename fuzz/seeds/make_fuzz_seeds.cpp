// Makes the seeds of the fuzz targets, each target's in OUT_DIR/NAME, and the longest input each
// target takes in OUT_DIR/NAME.max_len (scripts/fuzz passes it on as -max_len):
//   save_slots, save_records  a save file of the save-slot target's own game, played and saved
//                             into all ten slots by the engine's save operation;
//   interpreter               the demo's script in pieces, each behind a first byte and the
//                             reader's moves, and the save-slot game's story;
//   label_index               the demo's label index and the start of its script;
//   picture_loader            the demo's pictures that fit, in each form and for each depth;
//   szdd                      the demo's compressed pictures that fit, and the script packed.
//
// usage: mirune-fuzz-seeds OUT_DIR DEMO_SCRIPT DEMO_PICTURES_DIR
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "formats/picture_files.h"
#include "formats/save_records.h"
#include "formats/script_source.h"
#include "formats/szdd.h"
#include "platform/headless/headless_platform.h"
#include "save_slots_game.h"
#include "savedata/save_operations.h"
#include "shell/start_up.h"

using namespace mirune;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The longest input of each target: the whole format where it is small, else room for the
// demo's pieces without making every input slow.
constexpr std::size_t save_max_len = save_file_bytes;
constexpr std::size_t interpreter_max_len = 4096;  // a first byte, 16 moves and the script
constexpr std::size_t interpreter_header = 1 + 16;
constexpr std::size_t label_index_max_len = 16384;  // a first byte, the index, the script
constexpr std::size_t picture_max_len = 65536;      // a first byte and the picture file
constexpr std::size_t szdd_max_len = 65536;

Bytes read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class Seeds {
  public:
    explicit Seeds(fs::path out) : out_(std::move(out)) {}

    void target(const std::string& name, std::size_t max_len) {
        fs::create_directories(out_ / name);
        std::ofstream(out_ / (name + ".max_len")) << max_len << "\n";
        limits_.push_back({name, max_len});
    }
    void add(const std::string& target, const std::string& name, const Bytes& bytes) {
        for (const auto& [t, max_len] : limits_)
            if (t == target && bytes.size() > max_len) return;  // it would be cut short
        fuzz::write_file(out_ / target / name, bytes);
        ++count_;
    }
    int count() const { return count_; }

  private:
    fs::path out_;
    std::vector<std::pair<std::string, std::size_t>> limits_;
    int count_ = 0;
};

// The save-slot game played on the headless backend, saved into slot k after 20 + 17 k more
// passes: messages, the choice, the large text and the return to the start in turn.
Bytes played_save_file(const fs::path& dir) {
    fs::create_directories(dir);
    fuzz::write_save_slots_game(dir);
    HeadlessPlatform platform;
    auto engine = std::make_unique<Engine>(platform, dir);
    Engine& e = *engine;
    if (start_up(e) != StartUp::ready) return {};
    for (int k = 0; k < save_slot_count; ++k) {
        fuzz::play_passes(e, platform, 20 + 17 * k);
        if (!write_slot(e, k, save_stamp_now(e))) return {};
    }
    write_system_record(e, true);
    return read_file(dir / "mirune.sav");
}

// The script in pieces of whole lines, none longer than `limit` bytes.
std::vector<std::string> pieces_of(const ScriptSource& script, std::size_t limit) {
    std::vector<std::string> pieces;
    std::size_t start = 0, end = 0;
    for (std::size_t i = 1; i <= script.lines.size(); ++i) {
        const std::size_t next =
            i < script.lines.size() ? script.lines[i].offset : script.sjis.size();
        if (next - start > limit && end > start) {
            pieces.push_back(script.sjis.substr(start, std::min(end - start, limit)));
            start = end;
        }
        end = next;
    }
    if (end > start) pieces.push_back(script.sjis.substr(start, std::min(end - start, limit)));
    return pieces;
}

// An interpreter input: the first byte (depth, place of the script, settings), the reader's
// 16 moves, the script.
Bytes interpreter_input(std::uint8_t first, std::uint8_t moves_seed, const std::string& script) {
    Bytes input{first};
    for (int i = 0; i < 16; ++i) input.push_back(std::uint8_t(moves_seed * 37 + i * 53));
    input.insert(input.end(), script.begin(), script.end());
    return input;
}

void script_seeds(Seeds& seeds, const fs::path& demo_script) {
    const Bytes text = read_file(demo_script);
    const ScriptSource demo =
        compile_script(std::string(text.begin(), text.end()), SourceText::utf8);
    const std::vector<std::string> pieces =
        pieces_of(demo, interpreter_max_len - interpreter_header);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // Both depths, the script at the start of the image and at its end.
        seeds.add("interpreter", "demo-" + std::to_string(i),
                  interpreter_input(std::uint8_t(i % 4), std::uint8_t(i), pieces[i]));
    }
    const ScriptSource game = compile_script(fuzz::save_slots_story, SourceText::shift_jis);
    seeds.add("interpreter", "save-slots-story", interpreter_input(0, 0, game.sjis));

    // The label index: its first byte counts blocks of 64 bytes (four entries).
    const Result<ScriptFiles> files = script_files(demo);
    if (files.ok()) {
        const Bytes& index = files.value.label_index;
        const std::size_t blocks = std::min<std::size_t>(index.size() / 64, 255);
        Bytes input{std::uint8_t(blocks)};
        input.insert(input.end(), index.begin(), index.begin() + std::ptrdiff_t(blocks * 64));
        const std::string start = pieces.empty() ? std::string() : pieces[0].substr(0, 2048);
        input.insert(input.end(), start.begin(), start.end());
        seeds.add("label_index", "demo", input);
    }
    const std::string packed_script = pieces.empty() ? std::string() : pieces[0];
    seeds.add("szdd", "script", write_szdd(Bytes(packed_script.begin(), packed_script.end())));
}

void picture_seeds(Seeds& seeds, const fs::path& pictures) {
    // The target's first byte: the form (0 ".bmp", 1 ".zbm", 2 ".BBM") plus 3 for a 16-bit depth.
    const PictureForm forms[] = {PictureForm::bmp, PictureForm::zbm, PictureForm::bbm};
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(pictures))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
        const std::optional<PictureForm> form = picture_form_of(path.filename().string());
        if (!form) continue;
        const Bytes file = read_file(path);
        if (*form == PictureForm::zbm) seeds.add("szdd", path.filename().string(), file);
        const Result<RgbImage> image = read_picture(file, *form);
        if (!image.ok()) continue;
        for (int f = 0; f < 3; ++f) {
            Bytes input = write_picture(image.value, forms[f]);
            for (const int depth : {0, 1}) {
                input.insert(input.begin(), std::uint8_t(f + 3 * depth));
                seeds.add("picture_loader",
                          path.stem().string() + "-" + std::to_string(f + 3 * depth), input);
                input.erase(input.begin());
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: mirune-fuzz-seeds OUT_DIR DEMO_SCRIPT DEMO_PICTURES_DIR\n");
        return 2;
    }
    Seeds seeds(argv[1]);
    seeds.target("save_slots", save_max_len);
    seeds.target("save_records", save_max_len);
    seeds.target("interpreter", interpreter_max_len);
    seeds.target("label_index", label_index_max_len);
    seeds.target("picture_loader", picture_max_len);
    seeds.target("szdd", szdd_max_len);

    const fs::path game = fs::path(argv[1]) / "save-slots-game";
    const Bytes save = played_save_file(game);
    fs::remove_all(game);
    if (save.size() != save_file_bytes) {
        std::fprintf(stderr, "mirune-fuzz-seeds: the save-slot game did not save\n");
        return 1;
    }
    seeds.add("save_slots", "played.sav", save);
    seeds.add("save_records", "played.sav", save);
    script_seeds(seeds, argv[2]);
    picture_seeds(seeds, argv[3]);
    std::printf("mirune-fuzz-seeds: %d seeds in %s\n", seeds.count(), argv[1]);
    return 0;
}
