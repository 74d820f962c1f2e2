// The pixel kernels of the graphics, each with its time in aligned memcpy's of as many bytes as
// it covers (the counter "memcpys"): a fade step of each kind, a phase of the ordered dissolve
// with its present, a pass of the diagonal wave, the dimmed text panel, the keyed message-window
// frame (a synthetic one and the demo game's, beside SDL's run-length colour-keyed blit of the
// same frames), the button bar's refresh and a line of text; and the copies between the engine's
// own surfaces, which should cost one memcpy.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_modes.h"
#include "formats/sjis.h"
#include "graphics/blits.h"
#include "graphics/fade_kernels.h"
#include "graphics/fades.h"
#include "graphics/message_window_layout.h"
#include "graphics/pattern_transitions.h"
#include "graphics/picture_loader.h"
#include "graphics/surfaces.h"
#include "graphics/text.h"
#include "memcpy_baseline.h"
#include "platform/headless/headless_platform.h"
#include "scenario/message_window.h"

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

// A phase of the ordered dissolve and the present that follows every phase of it.
void BM_DissolvePhase(benchmark::State& state) {
    Rig rig(int(state.range(0)));
    int phase = 0;
    const MemcpyRatio ratio(rig.surface_bytes());
    for (auto _ : state) {
        run_dissolve_phase(rig.e(), 0, 0, 640, 480, phase);
        present_screen(rig.e());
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

// The message window's frame, 520 by 136, in the surfaces' depth: 0 a synthetic one (an opaque
// border of 12 pixels round an inside with every seventh pixel or so opaque), 1 the demo game's
// "p_meswin" as the game keeps it (84 per cent of it transparent).
constexpr int frame_w = 520, frame_h = 136;

std::vector<std::uint8_t> synthetic_frame(int bpp) {
    std::vector<std::uint8_t> frame(std::size_t(frame_w) * frame_h * bpp, 0);
    for (int i = 0; i < frame_h; ++i)
        for (int k = 0; k < frame_w; ++k)
            if (i < 12 || i >= frame_h - 12 || k < 12 || k >= frame_w - 12 || (i * k) % 7 == 0)
                for (int b = 0; b < bpp; ++b)
                    frame[(std::size_t(i) * frame_w + k) * bpp + b] = std::uint8_t(i + k + b + 1);
    for (int b = 0; b < bpp; ++b) frame[std::size_t(b)] = 0;  // the key
    return frame;
}

// Empty when the demo game's frame cannot be loaded.
std::vector<std::uint8_t> game_frame(int depth) {
    HeadlessPlatform::Options o;
    o.desktop_depth = depth;
    HeadlessPlatform platform(o);
    const auto engine = std::make_unique<Engine>(platform, MIRUNE_DEMO_GAME);
    engine->display_bpp = depth;
    create_surfaces(*engine);
    load_picture(*engine, "p_meswin");
    const BitmapInfoHeader& h = engine->picture_header;
    if (h.width != frame_w || h.height != frame_h) return {};
    const auto pixels = engine->picture_buffer.begin() + 54;
    return {pixels, pixels + std::ptrdiff_t(frame_w) * frame_h * (depth / 8)};
}

std::vector<std::uint8_t> frame(benchmark::State& state, int depth) {
    auto pixels = state.range(1) == 0 ? synthetic_frame(depth / 8) : game_frame(depth);
    if (pixels.empty()) state.SkipWithError("the demo game's frame is not in the build");
    return pixels;
}

// The frame drawn as the message window draws its kept frame, whose version says that it has not
// changed: its runs are found at the first blit, before the loop. With a third argument of 1,
// as a block without a version, whose rows are compared with those the runs were found in.
void BM_FrameKeyedBlit(benchmark::State& state) {
    Rig rig(int(state.range(0)));
    const auto pixels = frame(state, int(state.range(0)));
    if (pixels.empty()) return;
    const std::uint64_t version = state.range(2) == 0 ? 1 : 0;
    const Rect whole{0, 0, 640, 480};
    keyed_blit_part(rig.e(), pixels, version, 1, 57, 330, frame_w, frame_h, whole);
    const MemcpyRatio ratio(rig.rect_bytes(frame_w, frame_h));
    for (auto _ : state) {
        keyed_blit_part(rig.e(), pixels, version, 1, 57, 330, frame_w, frame_h, whole);
        benchmark::ClobberMemory();
    }
    ratio.report(state);
}
BENCHMARK(BM_FrameKeyedBlit)->ArgsProduct({{16, 24}, {0, 1}, {0, 1}});

// The yardstick of the keyed blit: SDL's colour-keyed blit of the same frame, with its
// run-length encoding made once, onto a 640 by 480 surface of the same depth.
void BM_FrameSdlRleBlit(benchmark::State& state) {
    const int depth = int(state.range(0));
    const int bpp = depth / 8;
    auto pixels = frame(state, depth);
    if (pixels.empty()) return;
    const Uint32 format = depth == 16 ? SDL_PIXELFORMAT_RGB555 : SDL_PIXELFORMAT_BGR24;
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), frame_w, frame_h, depth,
                                                             frame_w * bpp, format);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, depth, format);
    if (!source || !target) {
        state.SkipWithError(SDL_GetError());
    } else {
        Uint32 key = 0;
        std::memcpy(&key, pixels.data(), std::size_t(bpp));  // little-endian, as SDL reads it
        SDL_SetColorKey(source, SDL_TRUE, key);
        SDL_SetSurfaceRLE(source, 1);
        SDL_Rect at{57, 330, frame_w, frame_h};
        SDL_BlitSurface(source, nullptr, target, &at);  // encodes the runs
        const MemcpyRatio ratio(std::size_t(frame_w) * frame_h * bpp);
        for (auto _ : state) {
            at = SDL_Rect{57, 330, frame_w, frame_h};
            SDL_BlitSurface(source, nullptr, target, &at);
            benchmark::ClobberMemory();
        }
        ratio.report(state);
    }
    SDL_FreeSurface(target);
    SDL_FreeSurface(source);
}
BENCHMARK(BM_FrameSdlRleBlit)->ArgsProduct({{16, 24}, {0, 1}});

// Passes of the button bar at a click wait over the demo game's frame, one every 101 ms of the
// headless clock, each with something to do: 0 the pointer going from the load button to the
// save button and back, so that each pass draws the frame over the bar's strip, lights a
// button and shows the strip (weighed against a memcpy of the strip); 1 the same after
// something beside the bar has drawn, so that the pass draws the whole frame (weighed against
// a memcpy of the window's rectangle, which every pass used to cover).
void BM_ButtonBarPass(benchmark::State& state) {
    const int depth = int(state.range(0));
    const bool whole_frame = state.range(1) == 1;
    Rig rig(depth);
    Engine& e = rig.e();
    e.game_dir = MIRUNE_DEMO_GAME;
    load_picture(e, "p_meswin");
    std::copy_n(e.picture_buffer.begin(), e.kept_frame.size(), e.kept_frame.begin());
    load_picture(e, "pmeswinl");
    std::copy_n(e.picture_buffer.begin(), e.kept_buttons.size(), e.kept_buttons.begin());
    if (e.picture_header.width != 160) {
        state.SkipWithError("the demo game's button sheet is not in the build");
        return;
    }
    ++e.kept_frame_version;
    e.game_mode = mode::click_wait;
    e.wait_kind = wait::click;
    const Rect& covered = whole_frame ? message_layout::window : message_layout::button_strip;
    const MemcpyRatio ratio(rig.rect_bytes(covered.w, covered.h));
    std::uint32_t now = 10000;
    bool on_load = false;
    for (auto _ : state) {
        now += 101;
        rig.platform.set_clock(now);
        on_load = !on_load;
        rig.platform.pointer_position = Point{on_load ? 80 : 110, 336};
        if (whole_frame) note_drawing_beside_bar(e);
        benchmark::DoNotOptimize(run_button_bar(e));
        benchmark::ClobberMemory();
    }
    ratio.report(state);
}
BENCHMARK(BM_ButtonBarPass)->ArgsProduct({{16, 24}, {0, 1}});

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
