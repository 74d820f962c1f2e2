#include "memcpy_baseline.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

namespace mirune::bench {

namespace {

constexpr std::size_t page = 4096;

struct FreeAligned {
    void operator()(std::uint8_t* p) const { std::free(p); }
};
using Buffer = std::unique_ptr<std::uint8_t, FreeAligned>;

Buffer page_aligned(std::size_t bytes, std::uint8_t fill) {
    const std::size_t rounded = (bytes + page - 1) / page * page;
    Buffer b(static_cast<std::uint8_t*>(std::aligned_alloc(page, rounded)));
    std::memset(b.get(), fill, rounded);  // touched, so that no page fault is timed
    return b;
}

double measure(std::size_t bytes) {
    const Buffer from = page_aligned(bytes, 1), to = page_aligned(bytes, 0);
    // Rounds of about 5 ms each; the fastest round is the copy's own speed, free of whatever
    // else the machine did meanwhile.
    using clock = std::chrono::steady_clock;
    int copies = 1;
    double best = 1e9;
    for (int round = 0; round < 24; ++round) {
        const clock::time_point start = clock::now();
        for (int i = 0; i < copies; ++i) {
            std::memcpy(to.get(), from.get(), bytes);
            benchmark::ClobberMemory();
        }
        const double seconds = std::chrono::duration<double>(clock::now() - start).count();
        if (round >= 4) best = std::min(best, seconds / copies);  // the first rounds warm up
        if (seconds < 0.005) copies *= 2;
    }
    return best;
}

// The yardstick itself, at the sizes of a 24-bit and a 16-bit surface: "memcpys" near 1.
void BM_Memcpy(benchmark::State& state) {
    const std::size_t bytes = static_cast<std::size_t>(state.range(0));
    const Buffer from = page_aligned(bytes, 1), to = page_aligned(bytes, 0);
    const MemcpyRatio ratio(bytes);
    for (auto _ : state) {
        std::memcpy(to.get(), from.get(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
    ratio.report(state);
}
BENCHMARK(BM_Memcpy)->Arg(921600)->Arg(614400)->Unit(benchmark::kMicrosecond);

}  // namespace

double aligned_memcpy_seconds(std::size_t bytes) {
    static std::map<std::size_t, double> known;
    auto it = known.find(bytes);
    if (it == known.end()) it = known.emplace(bytes, measure(bytes)).first;
    return it->second;
}

MemcpyRatio::MemcpyRatio(std::size_t bytes, double units) : bytes_(bytes), units_(units) {
    aligned_memcpy_seconds(bytes);  // measured now, outside the timed loop
    start_ = std::chrono::steady_clock::now();
}

void MemcpyRatio::report(benchmark::State& state) const {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    const double per_unit = seconds / (double(state.iterations()) * units_);
    state.counters["memcpys"] = per_unit / aligned_memcpy_seconds(bytes_);
}

}  // namespace mirune::bench
