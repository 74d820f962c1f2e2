#pragma once
// The pixel work of one step of a simple fade: the channel rule of its kind, applied twice, over
// a run of pixels that lie next to each other in memory. Its forms give the same bytes: a
// portable one; on x86-64 also SSE2, which every such processor has, and AVX2 where the
// processor has it. The fades use the fastest one the machine has.

#include <cstddef>
#include <cstdint>
#include <span>

namespace mirune {

enum class FadeKernel { portable, sse2, avx2 };

// The forms this build and this processor have, the fastest last.
std::span<const FadeKernel> fade_kernels();

// One step of a fade of `kind` (0 to 3) over `pixels` pixels of a surface of `bits` (16 or 24)
// bits per pixel: `screen` is changed in place, `work` holds the same pixels of the work surface
// (read by kinds 2 and 3), and `shown`, unless null, receives a copy of the new screen pixels
// (the window's). `last` marks step 15, which on 24-bit surfaces sets every channel to its end.
void fade_run(FadeKernel kernel, int kind, int bits, bool last, std::uint8_t* screen,
              const std::uint8_t* work, std::uint8_t* shown, std::size_t pixels);

}  // namespace mirune
