// The pixel kernels of the graphics, each with its time in aligned memcpy's of as many bytes as
// it covers (the counter "memcpys"): a fade step of each kind, a phase of the ordered dissolve,
// a pass of the diagonal wave, the dimmed text panel, the keyed message-window frame and a line
// of text; and the copies between the engine's own surfaces, which should cost one memcpy.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "formats/sjis.h"
#include "graphics/blits.h"
#include "graphics/fade_kernels.h"
#include "graphics/fades.h"
#include "graphics/pattern_transitions.h"
#include "graphics/surfaces.h"
#include "graphics/text.h"
#include "memcpy_baseline.h"
#include "platform/headless/headless_platform.h"

using namespace mirune;
using bench::MemcpyRatio;

namespace {

struct Rig {
    HeadlessPlatform platform;
    std::unique_ptr<Engine> engine;

    explicit Rig(int depth) : platform(options(depth)), engine(std::make_unique<Engine>(platform)) {
        engine->display_bpp = depth;
        create_surfaces(*engine);
        for (std::size_t i = 0; i < Surface::max_bytes; ++i) {
            engine->screen_surface.pixels[i] = std::uint8_t(i * 7 + (i >> 9));
            engine->work_surface.pixels[i] = std::uint8_t(i * 13 + (i >> 11));
        }
    }
    static HeadlessPlatform::Options options(int depth) {
        HeadlessPlatform::Options o;
        o.desktop_depth = depth;
        return o;
    }
    Engine& e() { return *engine; }
    std::size_t surface_bytes() const { return engine->screen_surface.byte_size(); }
    std::size_t rect_bytes(int w, int h) const {
        return std::size_t(w) * h * engine->screen_surface.bytes_per_pixel();
    }
};

// Time per unit when one iteration does `units` of them.
benchmark::Counter per(double units) {
    return benchmark::Counter(
        units, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One whole-surface memcpy from the screen surface to the window surface, as they lie in the
// engine, and the engine's own copy of the screen onto the window (by rows).
void BM_SurfaceMemcpy(benchmark::State& state) {
    Rig rig(int(state.range(0)));
    const MemcpyRatio ratio(rig.surface_bytes());
    for (auto _ : state) {
        std::memcpy(rig.e().window_surface.pixels.data(), rig.e().screen_surface.pixels.data(),
                    rig.surface_bytes());
        benchmark::ClobberMemory();
    }
    ratio.report(state);
}
BENCHMARK(BM_SurfaceMemcpy)->Arg(16)->Arg(24);

void BM_PresentScreen(benchmark::State& state) {
    Rig rig(int(state.range(0)));
    const MemcpyRatio ratio(rig.surface_bytes());
    for (auto _ : state) {
        present_screen(rig.e());
        benchmark::ClobberMemory();
    }
    ratio.report(state);
}
BENCHMARK(BM_PresentScreen)->Arg(16)->Arg(24);

// A whole normal fade of 16 steps, each with its presentation on the window; "memcpys" is the
// time of one step.
void BM_FadeStep(benchmark::State& state) {
    Rig rig(int(state.range(0)));
    const int kind = int(state.range(1));
    const MemcpyRatio ratio(rig.surface_bytes(), 16);
    for (auto _ : state) {
        run_fade(rig.e(), 0, 0, 640, 480, kind);
        benchmark::ClobberMemory();
    }
    state.counters["step"] = per(16);
    ratio.report(state);
}
BENCHMARK(BM_FadeStep)->ArgsProduct({{16, 24}, {0, 1, 2, 3}});

// One fade step with its copy to the window in each form of the kernel this machine has
// (0 portable, 1 SSE2, 2 AVX2); the fades use the fastest.
void BM_FadeKernel(benchmark::State& state) {
    const auto forms = fade_kernels();
    const auto form = std::size_t(state.range(0));
    if (form >= forms.size()) {
        state.SkipWithError("not on this processor");
        return;
    }
    Rig rig(int(state.range(1)));
    Engine& e = rig.e();
    const int kind = int(state.range(2));
    const MemcpyRatio ratio(rig.surface_bytes());
    for (auto _ : state) {
        fade_run(forms[form], kind, e.screen_surface.bits_per_pixel, false,
                 e.screen_surface.pixels.data(), e.work_surface.pixels.data(),
                 e.window_surface.pixels.data(), 640 * 480);
        benchmark::ClobberMemory();
    }
    ratio.report(state);
}
BENCHMARK(BM_FadeKernel)->ArgsProduct({{0, 1, 2}, {16, 24}, {0, 1, 2, 3}});

void BM_DissolvePhase(benchmark::State& state) {
    Rig rig(int(state.range(0)));
    int phase = 0;
    const MemcpyRatio ratio(rig.surface_bytes());
    for (auto _ : state) {
        run_dissolve_phase(rig.e(), 0, 0, 640, 480, phase);
        phase = (phase + 1) & 15;
        benchmark::ClobberMemory();
    }
    ratio.report(state);
}
BENCHMARK(BM_DissolvePhase)->Arg(16)->Arg(24);

// The whole diagonal wave of 49 passes; `pass` is the time of one.
void BM_WavePass(benchmark::State& state) {
    Rig rig(int(state.range(0)));
    const MemcpyRatio ratio(rig.surface_bytes(), 49);
    for (auto _ : state) {
        run_pattern_transition(rig.e(), 14);
        benchmark::ClobberMemory();
    }
    state.counters["pass"] = per(49);
    ratio.report(state);
}
BENCHMARK(BM_WavePass)->Arg(16)->Arg(24);

void BM_TextPanelBrightness(benchmark::State& state) {
    Rig rig(int(state.range(0)));
    const MemcpyRatio ratio(rig.rect_bytes(454, 98));
    for (auto _ : state) {
        set_brightness(rig.e(), 93, 354, 454, 98, 60);
        benchmark::ClobberMemory();
    }
    ratio.report(state);
}
BENCHMARK(BM_TextPanelBrightness)->Arg(16)->Arg(24);

// The message-window frame: an opaque border around a transparent inside.
void BM_FrameKeyedBlit(benchmark::State& state) {
    Rig rig(int(state.range(0)));
    const int bpp = rig.e().screen_surface.bytes_per_pixel();
    const int w = 520, h = 136;
    std::vector<std::uint8_t> frame(std::size_t(w) * h * bpp, 0);
    for (int i = 0; i < h; ++i)
        for (int k = 0; k < w; ++k)
            if (i < 12 || i >= h - 12 || k < 12 || k >= w - 12 || (i * k) % 7 == 0)
                for (int b = 0; b < bpp; ++b)
                    frame[(std::size_t(i) * w + k) * bpp + b] = std::uint8_t(i + k + b + 1);
    frame[0] = 0;
    frame[1] = 0;
    if (bpp == 3) frame[2] = 0;
    const MemcpyRatio ratio(rig.rect_bytes(w, h));
    for (auto _ : state) {
        keyed_blit(rig.e(), frame, 1, 57, 330, w, h);
        benchmark::ClobberMemory();
    }
    ratio.report(state);
}
BENCHMARK(BM_FrameKeyedBlit)->Arg(16)->Arg(24);

// A full message line of 42 bytes: 21 full-width characters.
void BM_DrawTextLine(benchmark::State& state) {
    Rig rig(int(state.range(0)));
    make_text_font(rig.e());
    const std::string line = utf8_to_sjis("彼女はそう言って、窓の外を眺めた。雨は止む").value;
    // The line's cells: 8 pixels a byte, 16 rows.
    const MemcpyRatio ratio(rig.rect_bytes(int(line.size()) * 8, 16));
    for (auto _ : state) {
        draw_text(rig.e(), 96, 358, rgb(255, 255, 255), line);
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::to_string(line.size()) + " bytes");
    ratio.report(state);
}
BENCHMARK(BM_DrawTextLine)->Arg(16)->Arg(24);

}  // namespace
