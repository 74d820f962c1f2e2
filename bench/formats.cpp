// The SZDD writer and reader on a full 16-bit picture, and Shift-JIS decoding.

#include <benchmark/benchmark.h>

#include <string>

#include "formats/picture_files.h"
#include "formats/sjis.h"
#include "formats/szdd.h"

namespace {

// Times SZDD packing and unpacking of a synthetic 640x480 picture, and the decoding of one line of
// text. The picture mixes content that packs differently: a slow gradient, a flat value of 200
// over the top half, and 16-pixel blocks. Channel values wrap at 256, so the gradient's last
// pixel, 213 + 95 = 308, is stored as 52.
std::vector<std::uint8_t> full_bbm_picture() {
    mirune::RgbImage image(640, 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            std::uint8_t* p = image.pixel(x, y);
            p[0] = static_cast<std::uint8_t>(x / 3 + y / 5);
            p[1] = static_cast<std::uint8_t>(y < 240 ? 200 : (x * y) >> 6);
            p[2] = static_cast<std::uint8_t>((x ^ y) & 0xF0);
        }
    return mirune::write_bbm_picture(image);
}

void BM_write_szdd(benchmark::State& state) {
    const auto bbm = full_bbm_picture();
    std::size_t packed = 0;
    // Keeping the size gives the counter below its value; the input is fixed, so the last
    // iteration's size stands for the run.
    for (auto _ : state) packed = mirune::write_szdd(bbm).size();
    state.counters["packed_bytes"] = static_cast<double>(packed);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bbm.size()));
}
BENCHMARK(BM_write_szdd)->Unit(benchmark::kMillisecond);

void BM_read_szdd(benchmark::State& state) {
    // Packed once before the loop, so only the reading is timed.
    const auto packed = mirune::write_szdd(full_bbm_picture());
    for (auto _ : state)
        benchmark::DoNotOptimize(mirune::read_szdd(packed, mirune::max_16bit_file_bytes));
    // The rate counts unpacked bytes, as the writer's does, not the packed input.
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * mirune::max_16bit_file_bytes));
}
BENCHMARK(BM_read_szdd)->Unit(benchmark::kMillisecond);

void BM_sjis_to_utf32_message(benchmark::State& state) {
    // A 42-byte message line: 21 full-width characters.
    std::string line;
    for (int i = 0; i < 21; ++i) line += "\x82\xa0";
    for (auto _ : state) benchmark::DoNotOptimize(mirune::sjis_to_utf32(line));
}
BENCHMARK(BM_sjis_to_utf32_message);

}  // namespace
