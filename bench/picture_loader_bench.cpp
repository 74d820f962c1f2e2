// load_picture of a full-screen picture in each form on 24-bit surfaces, and the 16-to-24
// conversion alone, each with its time in aligned memcpy's of the 921,600 bytes it produces;
// the compressed picture's expansion alone, ours and libmspack's, in memcpy's of the 614,454
// bytes it gives.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <unistd.h>

#include "formats/picture_files.h"
#include "formats/szdd.h"
#include "formats/szdd_libmspack.h"
#include "graphics/picture_loader.h"
#include "graphics/surfaces.h"
#include "memcpy_baseline.h"
#include "platform/headless/headless_platform.h"

using namespace mirune;
using bench::MemcpyRatio;

namespace {

// One 640 by 480 picture stored in three forms in a temporary directory, and an engine that has
// this directory as its game directory. The benchmarks share the one instance, and with it the
// engine's staging and picture buffers, so each starts from whatever bytes the one before left
// there.
struct Game {
    std::filesystem::path dir;
    HeadlessPlatform platform;
    std::unique_ptr<Engine> engine;
    std::vector<std::uint8_t> zbm;

    Game() {
        // The process id keeps two runs at the same time out of each other's files.
        dir = std::filesystem::temp_directory_path() / ("mirune-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        RgbImage image(640, 480);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                std::uint8_t* p = image.pixel(x, y);
                // The casts keep the low eight bits, so the values wrap: at x = 600, y = 3 the
                // second byte is 1803 mod 256 = 11.
                p[0] = std::uint8_t(x ^ y);
                p[1] = std::uint8_t(x * 3 + y);
                p[2] = std::uint8_t((x * y) >> 4);
            }
        save(dir / "b24.bmp", write_bmp_picture(image));
        save(dir / "b16.BBM", write_bbm_picture(image));
        // Kept in memory as well as on disk, so that the expansion benchmarks can time the decoder
        // without reading a file.
        zbm = write_zbm_picture(image);
        save(dir / "bz.zbm", zbm);
        engine = std::make_unique<Engine>(platform, dir);
        // The depth has to be set before the surfaces are made from it.
        engine->display_bpp = 24;
        create_surfaces(*engine);
    }
    ~Game() { std::filesystem::remove_all(dir); }

    static void save(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before a load opens it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
};

// Built at the first call and destroyed at program exit, which removes the directory.
Game& game() {
    static Game g;
    return g;
}

// 640 * 480 pixels of 3 bytes.
constexpr std::size_t picture_bytes = 921600;

void load(benchmark::State& state, const char* name) {
    // Fetched before the ratio is made, whose constructor starts the clock: writing the pictures
    // is then not timed.
    Engine& e = *game().engine;
    const MemcpyRatio ratio(picture_bytes);
    for (auto _ : state) {
        load_picture(e, name);
        benchmark::DoNotOptimize(e.picture_buffer.data());
    }
    ratio.report(state);
}

void BM_LoadPicture24(benchmark::State& s) {
    load(s, "b24");
}
void BM_LoadPicture16(benchmark::State& s) {
    load(s, "b16");
}
void BM_LoadPictureCompressed(benchmark::State& s) {
    load(s, "bz");
}

void BM_Convert16To24(benchmark::State& state) {
    Engine& e = *game().engine;
    const MemcpyRatio ratio(picture_bytes);
    for (auto _ : state) {
        // Both pointers skip the 54 bytes of bitmap headers. Nothing is loaded here; the source is
        // the staging buffer as it stands.
        convert_16_to_24(e.staging_buffer.data() + 54, e.picture_buffer.data() + 54);
        benchmark::ClobberMemory();
    }
    // Counts the bytes written, not the 614,400 read.
    state.SetBytesProcessed(state.iterations() * std::int64_t{picture_bytes});
    ratio.report(state);
}

// The headers and 2 bytes a pixel: 54 + 614,400 = 614,454.
constexpr std::size_t expanded_bytes = 54 + 640 * 480 * 2;

void BM_ExpandCompressed(benchmark::State& state) {
    Engine& e = *game().engine;
    const MemcpyRatio ratio(expanded_bytes);
    for (auto _ : state) {
        benchmark::DoNotOptimize(expand_szdd(game().zbm, e.staging_buffer).value);
        benchmark::ClobberMemory();
    }
    ratio.report(state);
}

// The result is a temporary of each iteration, so making and destroying it is part of the time.
void BM_ExpandCompressedLibmspack(benchmark::State& state) {
    const MemcpyRatio ratio(expanded_bytes);
    for (auto _ : state)
        benchmark::DoNotOptimize(read_szdd_with_libmspack(game().zbm, staging_buffer_size));
    ratio.report(state);
}

}  // namespace

BENCHMARK(BM_LoadPicture24)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadPicture16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadPictureCompressed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Convert16To24)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExpandCompressed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExpandCompressedLibmspack)->Unit(benchmark::kMicrosecond);
