#pragma once
// The instruments of the demo's music: a note of the score rendered into samples by one of a
// few simple voices (additive, FM, plucked string, drums), all made from numbers that are the
// same on every machine.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace demo::music {

constexpr int rate = 32000;
constexpr double pi = 3.14159265358979323846;

// --- Numbers that are the same on every machine ----------------------------------------------

struct Dice {
    std::uint32_t state;
    double next() {  // 0 <= value < 1
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / 16777216.0;
    }
    int below(int n) { return std::min(n - 1, int(next() * n)); }
    double noise() { return 2.0 * next() - 1.0; }
};

inline double hz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// --- Instruments ---------------------------------------------------------------------------------

enum class Voice {
    piano,
    epiano,
    bell,
    music_box,
    pluck,
    pad,
    strings,
    flute,
    square,
    bass,
    kick,
    snare,
    hat
};

// A note of the score: when, how long it is held, its pitch (MIDI number), loudness and place
// between the left (-1) and the right (+1) speaker.
struct Note {
    double start, length, pitch, loudness, pan;
    Voice voice;
};

// The note as mono samples at `rate`, from its start to the end of its release.
std::vector<float> render_note(const Note& n, Dice& dice);

}  // namespace demo::music
