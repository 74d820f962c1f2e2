// Synthesises the demo game's music: CD tracks 2 and 3 as WAVE files in GAME_DIR/music, soft
// arpeggios over a few chords, a little under half a minute each.
//
//   mirune-demo-music GAME_DIR

#include <cmath>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

constexpr int rate = 22050;
constexpr double pi = 3.14159265358979323846;

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put_u16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

std::vector<std::uint8_t> wave_file(const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> out;
    const std::uint32_t data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    put_u32(out, 36 + data_bytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put_u32(out, 16);
    put_u16(out, 1);  // PCM
    put_u16(out, 1);  // mono
    put_u32(out, rate);
    put_u32(out, rate * 2);
    put_u16(out, 2);
    put_u16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put_u32(out, data_bytes);
    for (std::int16_t s : samples) put_u16(out, static_cast<std::uint16_t>(s));
    return out;
}

double note_hz(int semitones_from_a4) { return 440.0 * std::pow(2.0, semitones_from_a4 / 12.0); }

// Each chord is a root and two intervals; its notes are played as an arpeggio of eighths.
std::vector<std::int16_t> arpeggios(const std::vector<std::array<int, 3>>& chords, double tempo,
                                    int bars) {
    const double eighth = 60.0 / tempo / 2.0;
    const int per_note = static_cast<int>(eighth * rate);
    std::vector<std::int16_t> samples;
    const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
    for (int bar = 0; bar < bars; ++bar) {
        const auto& chord = chords[bar % chords.size()];
        for (int step = 0; step < 8; ++step) {
            const double f = note_hz(chord[pattern[step]]);
            const double bass = note_hz(chord[0] - 24);
            for (int i = 0; i < per_note; ++i) {
                const double t = double(i) / rate;
                const double envelope = std::exp(-3.0 * t / eighth);
                double v = 0.30 * envelope * std::sin(2 * pi * f * t) +
                           0.08 * envelope * std::sin(4 * pi * f * t) +
                           0.12 * std::sin(2 * pi * bass * (t + step * eighth));
                samples.push_back(static_cast<std::int16_t>(v * 32767 * 0.8));
            }
        }
    }
    return samples;
}

bool save(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mirune-demo-music GAME_DIR\n");
        return 2;
    }
    const std::filesystem::path music = std::filesystem::path(argv[1]) / "music";
    std::filesystem::create_directories(music);
    // Track 2: the room, gentle and warm (C, A minor, F, G). Track 3: the evening sky.
    const bool ok =
        save(music / "track02.wav", wave_file(arpeggios({{3, 7, 10}, {0, 3, 7}, {-4, 0, 3}, {-2, 2, 5}}, 84, 12))) &&
        save(music / "track03.wav", wave_file(arpeggios({{-2, 1, 5}, {-7, -3, 0}, {-5, -2, 2}, {-9, -5, -2}}, 72, 10)));
    if (!ok) {
        std::fprintf(stderr, "mirune-demo-music: cannot write into %s\n", music.c_str());
        return 1;
    }
    return 0;
}
