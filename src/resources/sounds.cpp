#include "resources/sounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "formats/little_endian.h"

namespace mirune {

namespace {

constexpr std::size_t wave_header_size = 44;

template <std::size_t Samples>
using WaveImage = std::array<std::uint8_t, wave_header_size + Samples>;

// A RIFF WAVE file of 8-bit mono PCM whose sample at time t (seconds) is synth(t), a value in
// -1 to 1 (8-bit PCM is unsigned: silence is 128).
template <std::size_t Samples, typename Synth>
WaveImage<Samples> make_wave(std::uint32_t rate, Synth synth) {
    WaveImage<Samples> w{};
    const auto n = static_cast<std::uint32_t>(Samples);
    std::copy_n("RIFF", 4, w.begin());
    write_u32(&w[4], 36 + n);
    std::copy_n("WAVEfmt ", 8, w.begin() + 8);
    write_u32(&w[16], 16);  // size of the format chunk
    write_u16(&w[20], 1);   // PCM
    write_u16(&w[22], 1);   // mono
    write_u32(&w[24], rate);
    write_u32(&w[28], rate);  // bytes a second
    write_u16(&w[32], 1);     // bytes a sample
    write_u16(&w[34], 8);     // bits a sample
    std::copy_n("data", 4, w.begin() + 36);
    write_u32(&w[40], n);
    for (std::uint32_t i = 0; i < n; ++i) {
        const double v = std::clamp(synth(static_cast<double>(i) / rate), -1.0, 1.0);
        w[wave_header_size + i] = static_cast<std::uint8_t>(std::lround(128 + 127 * v));
    }
    return w;
}

double tone(double hz, double t) {
    return std::sin(2 * std::numbers::pi * hz * t);
}

// Rises over `attack` seconds, then falls to silence at `length` along a cubic.
double envelope(double t, double attack, double length) {
    if (t < 0 || t >= length) return 0;
    if (t < attack) return t / attack;
    const double rest = 1 - (t - attack) / (length - attack);
    return rest * rest * rest;
}

// 110: a bright chime, G6 and C7 struck together.
WaveImage<7040> make_chime() {
    constexpr std::uint32_t rate = 22050;
    constexpr double length = 7040.0 / rate;
    return make_wave<7040>(rate, [](double t) {
        const double e = envelope(t, 0.004, length);
        return e * (0.30 * tone(1567.98, t) + 0.20 * tone(2093.00, t) + 0.06 * tone(4186.01, t));
    });
}

// 127: C5, E5, G5 and C6 entering a quarter of a second apart, each ringing to the end.
WaveImage<21312> make_arpeggio() {
    constexpr std::uint32_t rate = 11025;
    constexpr double length = 21312.0 / rate;
    constexpr std::array<double, 4> notes = {523.25, 659.26, 783.99, 1046.50};
    return make_wave<21312>(rate, [&](double t) {
        double v = 0;
        for (std::size_t k = 0; k < notes.size(); ++k) {
            const double start = 0.25 * static_cast<double>(k);
            v += 0.25 * envelope(t - start, 0.01, length - start) * tone(notes[k], t - start);
        }
        return v;
    });
}

}  // namespace

std::span<const std::uint8_t> wave_resource(int id) {
    // Made once, on first use; constant from then on.
    static const WaveImage<7040> chime = make_chime();
    static const WaveImage<21312> arpeggio = make_arpeggio();
    switch (id) {
        case 110:
            return chime;
        case 127:
            return arpeggio;
        default:
            return {};
    }
}

}  // namespace mirune
