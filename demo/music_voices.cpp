// The voices of the demo's music, sample by sample.

#include <array>
#include <cmath>

#include "music_voices.h"

namespace demo::music {

namespace {

// How long a voice goes on sounding after the note is released.
double release_of(Voice v) {
    // These are seconds: render_note adds them to the held length to size its buffer and divides
    // by them to shape the fade, so each must stay above zero.
    switch (v) {
        case Voice::piano:
        case Voice::epiano:
            return 1.2;
        case Voice::bell:
        case Voice::music_box:
            return 1.5;
        case Voice::pluck:
            return 0.8;
        case Voice::pad:
        case Voice::strings:
            return 0.6;
        case Voice::flute:
        case Voice::square:
            return 0.12;
        case Voice::bass:
            return 0.15;
        case Voice::kick:
        case Voice::snare:
            return 0.3;
        case Voice::hat:
            return 0.08;
    }
    // Reached only by a value outside the enum, since each named voice has its own case.
    return 0.2;
}

// One cycle of a waveform, looked up by phase (in cycles): a sine, a soft saw for the pad and
// the strings (seven harmonics falling off), and a hollow square (odd harmonics).
struct Wave {
    static constexpr int size = 4096;
    // The extra last entry repeats the start of the cycle, so interpolating from entry 4095 can
    // read its right-hand neighbour without wrapping.
    std::array<float, size + 1> table{};
    template <class F>
    explicit Wave(F shape) {
        for (int i = 0; i <= size; ++i) table[std::size_t(i)] = float(shape(2 * pi * i / size));
    }
    float operator()(double phase) const {
        // Subtracting the floor lets callers pass phases that grow without limit or dip below
        // zero, as the FM voices' do: 2.25 becomes 0.25, then position 1024, the sine's peak.
        const double x = (phase - std::floor(phase)) * size;
        const int i = int(x);
        const double t = x - i;
        return float(table[std::size_t(i)] * (1 - t) + table[std::size_t(i) + 1] * t);
    }
};

// The three tables are filled during static initialisation, so render_note must not be called from
// another source file's static initialiser.
const Wave sine([](double a) { return std::sin(a); });
const Wave soft_saw([](double a) {
    double v = 0;
    for (int k = 1; k <= 7; ++k) v += std::sin(k * a) / std::pow(k, 1.5);
    return v;
});
// The sum is not scaled to 1: its plateaus lie near pi/4, about 0.785.
const Wave hollow([](double a) {
    double v = 0;
    for (int k = 1; k <= 9; k += 2) v += std::sin(k * a) / k;
    return v;
});

}  // namespace

// Start, loudness and pan are not applied here. Pluck, flute, snare and hat draw from the shared
// dice, so changing the order in which notes are rendered, or a note's length, changes the noise
// of later ones. The drums ignore the pitch.
std::vector<float> render_note(const Note& n, Dice& dice) {
    const double total = n.length + release_of(n.voice);
    const int count = int(total * rate);
    std::vector<float> out(std::size_t(count), 0.0f);
    const double f = hz(n.pitch);
    const double step = f / rate;  // cycles a sample
    // The release: a smooth fade from the moment the note is let go.
    auto released = [&](double t) {
        // Full level while held, then a squared fade that reaches zero with no jump: a piano note
        // 0.6 s after release has r = 0.5 and a gain of 0.25.
        if (t < n.length) return 1.0;
        const double r = (t - n.length) / release_of(n.voice);
        return r >= 1.0 ? 0.0 : (1 - r) * (1 - r);
    };
    // Gives a factor to multiply in once per sample, so that one second leaves exp(-per_second):
    // decay(5.0) leaves about 0.7 percent.
    auto decay = [](double per_second) { return std::exp(-per_second / rate); };
    if (n.voice == Voice::pluck) {
        // A plucked string: a burst of noise circulating through a delay line that loses its
        // highs each round.
        const int period = std::max(2, int(rate / f + 0.5));
        // The line's length sets the pitch, rounded to whole samples: 440 Hz gives 32000 / 440 =
        // 72.7, so 73 samples. At least two are kept for very high notes.
        std::vector<double> line(static_cast<std::size_t>(period));
        for (double& v : line) v = dice.noise();
        double last = 0;
        for (int i = 0; i < count; ++i) {
            const std::size_t k = std::size_t(i % period);
            const double v = line[k];
            // Averaging with the neighbouring sample damps the highs, and 0.996 makes the whole
            // string die away. `last` must hold the value read, not the one stored, or the filter
            // would feed back on itself.
            line[k] = 0.996 * 0.5 * (v + last);
            last = v;
            out[std::size_t(i)] = float(0.6 * v * released(i / double(rate)));
        }
        return out;
    }
    // Phases and envelopes, advanced sample by sample.
    std::array<double, 4> phase{}, level{}, fall{};
    // Four piano partials start at about 1, 0.33, 0.17 and 0.11, and the higher ones also fade
    // faster.
    for (std::size_t k = 0; k < 4; ++k) {
        level[k] = 1.0 / std::pow(double(k + 1), 1.6);
        fall[k] = decay(1.2 + 0.9 * double(k + 1));
    }
    // `index` changes meaning with the voice: modulation depth for epiano and bell, overtone level
    // for music_box, extra hertz for kick. A fall of 1.0 leaves a value constant.
    double env = 1.0, index = 1.0, env_fall = 1.0, index_fall = 1.0, filtered = 0, sweep_phase = 0;
    switch (n.voice) {
        case Voice::epiano:
            env_fall = decay(1.6), index = 1.6, index_fall = decay(3.0);
            break;
        case Voice::bell:
            env_fall = decay(2.2), index = 2.4, index_fall = decay(4.0);
            break;
        case Voice::music_box:
            env_fall = decay(2.8), index = 0.35, index_fall = decay(8.0);
            break;
        case Voice::bass:
            env_fall = decay(5.0);
            break;
        case Voice::kick:
            env_fall = decay(9.0), index = 90, index_fall = decay(30.0);
            break;
        case Voice::snare:
            env_fall = decay(20.0);
            break;
        case Voice::hat:
            env_fall = decay(70.0);
            break;
        default:
            break;
    }
    // Relative detunings of three oscillators, which beat slowly against each other: at 440 Hz
    // they lie about 1.8 Hz below and 2 Hz above the middle one.
    const std::array<double, 3> detunes = {-0.004, 0.0, 0.0045};
    for (int i = 0; i < count; ++i) {
        const double t = i / double(rate);
        // A 5 ms ramp, 160 samples, keeps the struck voices from starting with a click.
        const double attack = std::min(1.0, t / 0.005);
        double v = 0;
        switch (n.voice) {
            case Voice::piano:
                for (std::size_t k = 0; k < 4; ++k) {
                    v += sine(phase[k]) * level[k];
                    // Partials are stretched slightly, as on a stiff string: the fourth runs at
                    // 4.0064 times the base, not 4.
                    phase[k] += step * double(k + 1) * (1 + 0.0004 * double(k + 1));
                    level[k] *= fall[k];
                }
                v *= attack;
                break;
            case Voice::epiano:
            case Voice::bell: {
                const double ratio = n.voice == Voice::bell ? 3.5 : 1.0;
                // The modulation index is in radians while Wave takes cycles, hence the division
                // by 2 pi. A ratio of 3.5 puts the bell's side tones off the harmonic series.
                v = sine(phase[0] + index / (2 * pi) * sine(phase[1])) * env * attack;
                phase[0] += step;
                phase[1] += step * ratio;
                break;
            }
            case Voice::music_box:
                v = (sine(phase[0]) + index * sine(phase[1])) * env * attack;
                phase[0] += step;
                phase[1] += 4 * step;
                break;
            case Voice::pad:
            case Voice::strings: {
                const double rise = std::min(1.0, t / (n.voice == Voice::pad ? 0.35 : 0.12));
                // Vibrato grows in over 0.4 s. It scales the phase step rather than the phase, so
                // the waveform stays continuous.
                const double vibrato = n.voice == Voice::strings
                                           ? 1 + 0.003 * sine(5.2 * t) * std::min(1.0, t / 0.4)
                                           : 1;
                for (std::size_t k = 0; k < 3; ++k) {
                    v += soft_saw(phase[k] + 0.3 * double(k));
                    phase[k] += step * (1 + detunes[k]) * vibrato;
                }
                v *= 0.28 * rise;
                break;
            }
            case Voice::flute: {
                const double vibrato = 1 + 0.004 * sine(5.0 * t) * std::min(1.0, t / 0.3);
                const double rise = std::min(1.0, t / 0.05);
                v = (sine(phase[0]) + 0.22 * sine(2 * phase[0]) + 0.08 * sine(3 * phase[0]) +
                     0.03 * dice.noise()) *
                    rise;
                phase[0] += step * vibrato;
                break;
            }
            case Voice::square:
                v = 0.8 * hollow(phase[0]) * std::min(1.0, t / 0.01) * (0.7 + 0.3 * env);
                phase[0] += step;
                // Square lowers its envelope here, which is why the shared step after the switch
                // leaves it out.
                env *= decay(6.0);
                break;
            case Voice::bass:
                v = (sine(phase[0]) + 0.35 * sine(2 * phase[0]) + 0.1 * sine(3 * phase[0])) *
                    (0.55 + 0.45 * env) * std::min(1.0, t / 0.008);
                phase[0] += step;
                break;
            case Voice::kick:
                v = sine(sweep_phase) * env;
                // Starts at 45 + 90 = 135 Hz and sinks towards 45; after 0.1 s it is near 50.
                sweep_phase += (45 + index) / rate;  // the pitch falls quickly
                break;
            case Voice::snare:
                v = 0.7 * dice.noise() * env + 0.5 * sine(phase[0]) * env;
                phase[0] += 190.0 / rate;
                break;
            case Voice::hat: {
                const double white = dice.noise();
                v = (white - filtered) * env;  // the difference keeps only the highs
                filtered = white;
                break;
            }
            default:
                break;
        }
        if (n.voice != Voice::square) env *= env_fall;
        index *= index_fall;
        out[std::size_t(i)] = float(v * released(t));
    }
    return out;
}

}  // namespace demo::music
