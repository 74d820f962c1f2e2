#pragma once
// The yardstick of the benchmarks: one memcpy of as many bytes as a kernel covers, between two
// buffers that each start on a page boundary, so that the copy meets neither misalignment nor
// 4K aliasing. Each kernel reports its time in such copies as the counter "memcpys".

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>

namespace mirune::bench {

// The time of one aligned memcpy of `bytes`, in seconds: the fastest of several rounds of
// copies, measured on the first call for each size and kept.
double aligned_memcpy_seconds(std::size_t bytes);

// Started just before a benchmark's loop, it sets the counter "memcpys" when the loop is done:
// the time of one of `units` done per iteration (16 fade steps, 49 wave passes, ...) as a
// multiple of an aligned memcpy of `bytes`.
class MemcpyRatio {
  public:
    MemcpyRatio(std::size_t bytes, double units = 1);
    void report(benchmark::State& state) const;

  private:
    std::size_t bytes_;
    double units_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace mirune::bench
