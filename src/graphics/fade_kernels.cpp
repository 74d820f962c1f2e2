#include "graphics/fade_kernels.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#define MIRUNE_FADE_X86 1
#endif

namespace mirune {

namespace {

static_assert(std::endian::native == std::endian::little, "16-bit pixels are little-endian words");

using Byte = std::uint8_t;

// --- Portable form ----------------------------------------------------------------------------
// The kernels below do both applications of the channel rule at once in closed form, on
// fixed-size chunks with only vector-friendly operations (minimum, maximum, masks, additions that
// cannot overflow); the tail of a run is done one pixel at a time with the same functions.
constexpr int chunk = 32;

// 16-bit surfaces: a 5-bit channel is kept in place in its pixel (mask 0x1F, 0x3E0 or 0x7C00),
// where it is a non-negative 16-bit value; `two` is 2 in the channel's units.
template <int kind, int shift>
[[gnu::always_inline]] inline std::int16_t channel_step(std::int16_t p, std::int16_t q) {
    constexpr std::int16_t mask = std::int16_t(31 << shift), two = std::int16_t(2 << shift);
    const std::int16_t c = std::int16_t(p & mask), w = std::int16_t(q & mask);
    if constexpr (kind == 0) return std::max<std::int16_t>(std::int16_t(c - two), 0);
    if constexpr (kind == 1)
        return std::int16_t(c + std::min<std::int16_t>(std::int16_t(mask - c), two));
    if constexpr (kind == 2)
        return std::int16_t(c + std::clamp<std::int16_t>(std::int16_t(w - c), 0, two));
    return std::int16_t(c - std::clamp<std::int16_t>(std::int16_t(c - w), 0, two));
}

template <int kind>
[[gnu::always_inline]] inline std::int16_t pixel_step(std::int16_t p, std::int16_t q) {
    return std::int16_t(channel_step<kind, 0>(p, q) | channel_step<kind, 5>(p, q) |
                        channel_step<kind, 10>(p, q));  // bit 15 clear
}

// `count` pixels of a 16-bit surface, `work` the same pixels of the work surface.
template <int kind>
void portable_run16(Byte* screen, const Byte* work, Byte* shown, std::size_t count) {
    std::size_t i = 0;
    for (; i + chunk <= count; i += chunk) {
        std::int16_t p[chunk], q[chunk];
        std::memcpy(p, screen + 2 * i, sizeof p);
        std::memcpy(q, work + 2 * i, sizeof q);
        for (int k = 0; k < chunk; ++k) p[k] = pixel_step<kind>(p[k], q[k]);
        std::memcpy(screen + 2 * i, p, sizeof p);
        if (shown) std::memcpy(shown + 2 * i, p, sizeof p);
    }
    for (; i < count; ++i) {
        std::int16_t p, q;
        std::memcpy(&p, screen + 2 * i, 2);
        std::memcpy(&q, work + 2 * i, 2);
        p = pixel_step<kind>(p, q);
        std::memcpy(screen + 2 * i, &p, 2);
        if (shown) std::memcpy(shown + 2 * i, &p, 2);
    }
}

// 24-bit surfaces: byte channels, stepping by 8. Saturating byte arithmetic in the forms the
// compiler recognises:
[[gnu::always_inline]] inline Byte sub_floor0(Byte a, Byte b) {
    return Byte(std::max(a, b) - b);
}
[[gnu::always_inline]] inline Byte add_ceil255(Byte a, Byte b) {
    return Byte(std::min(a, Byte(~b)) + b);
}
// How far two steps of 8 go toward a target `d` away: 0, 8 or 16.
[[gnu::always_inline]] inline Byte two_steps(Byte d) {
    return Byte((std::min<Byte>(d, 9) + 7) & 0x18);
}

template <int kind>
[[gnu::always_inline]] inline Byte byte_step(Byte c, Byte w) {
    if constexpr (kind == 0) return Byte(c - std::min<Byte>(c & 0xF8, 16));  // c > 7: c - 8
    if constexpr (kind == 1)
        return Byte(c + std::min<Byte>(Byte(~c) & 0xF8, 16));                     // c < 248: c + 8
    if constexpr (kind == 2) return add_ceil255(c, two_steps(sub_floor0(w, c)));  // c < w: c + 8
    return sub_floor0(c, two_steps(sub_floor0(c, w)));                            // c > w: c - 8
}

template <int kind>
[[gnu::always_inline]] inline void portable_chunk24(Byte* __restrict screen,
                                                    const Byte* __restrict work) {
    for (int k = 0; k < chunk; ++k) screen[k] = byte_step<kind>(screen[k], work[k]);
}

// `count` bytes (channels) of a 24-bit surface.
template <int kind>
void portable_run24(Byte* screen, const Byte* work, Byte* shown, std::size_t count) {
    std::size_t i = 0;
    for (; i + chunk <= count; i += chunk) {
        portable_chunk24<kind>(screen + i, work + i);
        if (shown) std::memcpy(shown + i, screen + i, chunk);
    }
    for (; i < count; ++i) {
        screen[i] = byte_step<kind>(screen[i], work[i]);
        if (shown) shown[i] = screen[i];
    }
}

// The run of each kind, for 16-bit surfaces (counted in pixels) and 24-bit ones (in bytes).
using Run = void (*)(Byte* screen, const Byte* work, Byte* shown, std::size_t count);
struct Runs {
    std::array<Run, 4> of16, of24;
};
constexpr Runs portable_runs{
    {portable_run16<0>, portable_run16<1>, portable_run16<2>, portable_run16<3>},
    {portable_run24<0>, portable_run24<1>, portable_run24<2>, portable_run24<3>}};

// The value every channel of a 24-bit surface takes at the last step.
void last_step_run24(int kind, Byte* screen, const Byte* work, Byte* shown, std::size_t count) {
    if (kind == 0)
        std::memset(screen, 0, count);
    else if (kind == 1)
        std::memset(screen, 248, count);
    else
        std::memcpy(screen, work, count);
    if (shown) std::memcpy(shown, kind < 2 ? screen : work, count);
}

#if MIRUNE_FADE_X86
// --- SSE2 and AVX2 forms ----------------------------------------------------------------------
// Sixteen or thirty-two bytes at a time. On 16-bit pixels blue (bits 0 to 4) and red (bits 10
// to 14) lie in the low and the high byte of the word, where the byte operations step both at
// once; green (bits 5 to 9) straddles the two bytes and is stepped in the word. On 24-bit
// pixels every byte is a channel. The two forms are the same operations at two widths.

template <int kind>
struct Sse2Step16 {
    [[gnu::always_inline]] __m128i operator()(__m128i p, __m128i q) const {
        const __m128i blue_red = _mm_set1_epi16(0x7C1F), green = _mm_set1_epi16(0x03E0);
        const __m128i blue_red_two = _mm_set1_epi16(0x0802), green_two = _mm_set1_epi16(0x0040);
        const __m128i br = _mm_and_si128(p, blue_red), g = _mm_and_si128(p, green);
        __m128i br_out, g_out;
        if constexpr (kind == 0) {  // c - 2, not below 0
            br_out = _mm_subs_epu8(br, blue_red_two);
            g_out = _mm_subs_epu16(g, green_two);
        } else if constexpr (kind == 1) {  // c + 2, not above 31
            br_out = _mm_min_epu8(_mm_add_epi8(br, blue_red_two), blue_red);
            g_out = _mm_min_epi16(_mm_add_epi16(g, green_two), green);
        } else {
            const __m128i wbr = _mm_and_si128(q, blue_red), wg = _mm_and_si128(q, green);
            if constexpr (kind == 2) {  // up to w by at most 2, never down
                br_out = _mm_max_epu8(br, _mm_min_epu8(_mm_add_epi8(br, blue_red_two), wbr));
                g_out = _mm_max_epi16(g, _mm_min_epi16(_mm_add_epi16(g, green_two), wg));
            } else {  // down to w by at most 2, never up
                br_out = _mm_min_epu8(br, _mm_max_epu8(_mm_subs_epu8(br, blue_red_two), wbr));
                g_out = _mm_min_epi16(g, _mm_max_epi16(_mm_subs_epu16(g, green_two), wg));
            }
        }
        return _mm_or_si128(br_out, g_out);  // bit 15 clear
    }
};

template <int kind>
struct Sse2Step24 {
    [[gnu::always_inline]] __m128i operator()(__m128i c, __m128i w) const {
        const __m128i high5 = _mm_set1_epi8(std::int8_t(0xF8)), sixteen = _mm_set1_epi8(16);
        // How far two steps of 8 go toward a target `d` away: 0, 8 or 16.
        const auto two_steps = [](__m128i d) {
            return _mm_and_si128(_mm_add_epi8(_mm_min_epu8(d, _mm_set1_epi8(9)), _mm_set1_epi8(7)),
                                 _mm_set1_epi8(0x18));
        };
        if constexpr (kind == 0)
            return _mm_sub_epi8(c, _mm_min_epu8(_mm_and_si128(c, high5), sixteen));
        if constexpr (kind == 1)
            return _mm_add_epi8(c, _mm_min_epu8(_mm_andnot_si128(c, high5), sixteen));
        if constexpr (kind == 2) return _mm_adds_epu8(c, two_steps(_mm_subs_epu8(w, c)));
        return _mm_subs_epu8(c, two_steps(_mm_subs_epu8(c, w)));
    }
};

#define MIRUNE_AVX2 [[gnu::target("avx2"), gnu::always_inline]]

template <int kind>
struct Avx2Step16 {
    MIRUNE_AVX2 __m256i operator()(__m256i p, __m256i q) const {
        const __m256i blue_red = _mm256_set1_epi16(0x7C1F), green = _mm256_set1_epi16(0x03E0);
        const __m256i blue_red_two = _mm256_set1_epi16(0x0802),
                      green_two = _mm256_set1_epi16(0x0040);
        const __m256i br = _mm256_and_si256(p, blue_red), g = _mm256_and_si256(p, green);
        __m256i br_out, g_out;
        if constexpr (kind == 0) {
            br_out = _mm256_subs_epu8(br, blue_red_two);
            g_out = _mm256_subs_epu16(g, green_two);
        } else if constexpr (kind == 1) {
            br_out = _mm256_min_epu8(_mm256_add_epi8(br, blue_red_two), blue_red);
            g_out = _mm256_min_epi16(_mm256_add_epi16(g, green_two), green);
        } else {
            const __m256i wbr = _mm256_and_si256(q, blue_red), wg = _mm256_and_si256(q, green);
            if constexpr (kind == 2) {
                br_out =
                    _mm256_max_epu8(br, _mm256_min_epu8(_mm256_add_epi8(br, blue_red_two), wbr));
                g_out = _mm256_max_epi16(g, _mm256_min_epi16(_mm256_add_epi16(g, green_two), wg));
            } else {
                br_out =
                    _mm256_min_epu8(br, _mm256_max_epu8(_mm256_subs_epu8(br, blue_red_two), wbr));
                g_out = _mm256_min_epi16(g, _mm256_max_epi16(_mm256_subs_epu16(g, green_two), wg));
            }
        }
        return _mm256_or_si256(br_out, g_out);
    }
};

template <int kind>
struct Avx2Step24 {
    MIRUNE_AVX2 static __m256i two_steps(__m256i d) {
        return _mm256_and_si256(
            _mm256_add_epi8(_mm256_min_epu8(d, _mm256_set1_epi8(9)), _mm256_set1_epi8(7)),
            _mm256_set1_epi8(0x18));
    }
    MIRUNE_AVX2 __m256i operator()(__m256i c, __m256i w) const {
        const __m256i high5 = _mm256_set1_epi8(std::int8_t(0xF8)), sixteen = _mm256_set1_epi8(16);
        if constexpr (kind == 0)
            return _mm256_sub_epi8(c, _mm256_min_epu8(_mm256_and_si256(c, high5), sixteen));
        if constexpr (kind == 1)
            return _mm256_add_epi8(c, _mm256_min_epu8(_mm256_andnot_si256(c, high5), sixteen));
        if constexpr (kind == 2) return _mm256_adds_epu8(c, two_steps(_mm256_subs_epu8(w, c)));
        return _mm256_subs_epu8(c, two_steps(_mm256_subs_epu8(c, w)));
    }
};

// The whole blocks of a run of `bytes`; each returns how many bytes it did. The SSE2 form does
// two blocks a round, which leaves the processor fewer instructions of loop to run.
template <bool reads_work, bool writes_shown, class Step>
[[gnu::always_inline]] inline void sse2_block(Step step, Byte* screen, const Byte* work,
                                              Byte* shown, std::size_t at) {
    const __m128i w = reads_work ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(work + at))
                                 : _mm_setzero_si128();
    const __m128i out = step(_mm_loadu_si128(reinterpret_cast<const __m128i*>(screen + at)), w);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(screen + at), out);
    if (writes_shown) _mm_storeu_si128(reinterpret_cast<__m128i*>(shown + at), out);
}

template <bool reads_work, bool writes_shown, class Step>
std::size_t sse2_blocks(Step step, Byte* screen, const Byte* work, Byte* shown, std::size_t bytes) {
    std::size_t at = 0;
    for (; at + 32 <= bytes; at += 32) {
        sse2_block<reads_work, writes_shown>(step, screen, work, shown, at);
        sse2_block<reads_work, writes_shown>(step, screen, work, shown, at + 16);
    }
    if (at + 16 <= bytes) {
        sse2_block<reads_work, writes_shown>(step, screen, work, shown, at);
        at += 16;
    }
    return at;
}

template <bool reads_work, bool writes_shown, class Step>
[[gnu::target("avx2")]] std::size_t avx2_blocks(Step step, Byte* screen, const Byte* work,
                                                Byte* shown, std::size_t bytes) {
    std::size_t at = 0;
    for (; at + 32 <= bytes; at += 32) {
        const __m256i w = reads_work
                              ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(work + at))
                              : _mm256_setzero_si256();
        const __m256i out =
            step(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(screen + at)), w);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(screen + at), out);
        if (writes_shown) _mm256_storeu_si256(reinterpret_cast<__m256i*>(shown + at), out);
    }
    return at;
}

template <FadeKernel form, bool reads_work, class Sse2Step, class Avx2Step>
std::size_t vector_blocks(Byte* screen, const Byte* work, Byte* shown, std::size_t bytes) {
    if constexpr (form == FadeKernel::avx2) {
        return shown ? avx2_blocks<reads_work, true>(Avx2Step{}, screen, work, shown, bytes)
                     : avx2_blocks<reads_work, false>(Avx2Step{}, screen, work, shown, bytes);
    } else {
        return shown ? sse2_blocks<reads_work, true>(Sse2Step{}, screen, work, shown, bytes)
                     : sse2_blocks<reads_work, false>(Sse2Step{}, screen, work, shown, bytes);
    }
}

// A run in blocks of one form, its tail in the portable form.
template <FadeKernel form, int kind>
void vector_run16(Byte* screen, const Byte* work, Byte* shown, std::size_t pixels) {
    const std::size_t done = vector_blocks<form, (kind >= 2), Sse2Step16<kind>, Avx2Step16<kind>>(
        screen, work, shown, pixels * 2);
    portable_run16<kind>(screen + done, work + done, shown ? shown + done : nullptr,
                         pixels - done / 2);
}

template <FadeKernel form, int kind>
void vector_run24(Byte* screen, const Byte* work, Byte* shown, std::size_t count) {
    const std::size_t done = vector_blocks<form, (kind >= 2), Sse2Step24<kind>, Avx2Step24<kind>>(
        screen, work, shown, count);
    portable_run24<kind>(screen + done, work + done, shown ? shown + done : nullptr, count - done);
}

template <FadeKernel form>
constexpr Runs vector_runs{
    {vector_run16<form, 0>, vector_run16<form, 1>, vector_run16<form, 2>, vector_run16<form, 3>},
    {vector_run24<form, 0>, vector_run24<form, 1>, vector_run24<form, 2>, vector_run24<form, 3>}};
#endif

}  // namespace

std::span<const FadeKernel> fade_kernels() {
#if MIRUNE_FADE_X86
    static const bool has_avx2 = __builtin_cpu_supports("avx2");
    static constexpr std::array kernels{FadeKernel::portable, FadeKernel::sse2, FadeKernel::avx2};
    return std::span(kernels).first(has_avx2 ? 3 : 2);
#else
    static constexpr std::array kernels{FadeKernel::portable};
    return kernels;
#endif
}

void fade_run(FadeKernel kernel, int kind, int bits, bool last, std::uint8_t* screen,
              const std::uint8_t* work, std::uint8_t* shown, std::size_t pixels) {
    if (bits == 24 && last) {
        last_step_run24(kind, screen, work, shown, pixels * 3);
        return;
    }
    const Runs* runs = &portable_runs;
#if MIRUNE_FADE_X86
    if (kernel == FadeKernel::sse2) runs = &vector_runs<FadeKernel::sse2>;
    if (kernel == FadeKernel::avx2) runs = &vector_runs<FadeKernel::avx2>;
#else
    (void)kernel;  // the portable form is the only one
#endif
    if (bits == 16)
        runs->of16[kind](screen, work, shown, pixels);
    else
        runs->of24[kind](screen, work, shown, pixels * 3);
}

}  // namespace mirune
