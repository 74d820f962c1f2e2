// Synthesises the demo game's music: the CD tracks 2 to 19 as Ogg Vorbis files in
// GAME_DIR/music ("track02.ogg" ... "track19.ogg"). Each track is a short piece of its own (at
// least 30 seconds): a chord progression, an accompaniment figure, a melody made of phrases that
// come back (A A B A), a bass line and for some pieces drums, played by a few simple
// instruments. The piece is rendered as a loop: whatever sounds past its end (a note's release,
// the room's echo) is added to its beginning, so that a track that starts again joins itself.
//
//   mirune-demo-music GAME_DIR

#include <vorbis/vorbisenc.h>

#include "music_voices.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace demo::music;

// --- A piece -----------------------------------------------------------------------------------

enum class Figure {
    arpeggio8,   // broken chord in eighths
    arpeggio16,  // broken chord in sixteenths
    blocks,      // the chord on every beat
    waltz,       // bass on one, chord on two and three
    offbeat,     // the chord between the beats
    sustained,   // the chord held through the bar
};

struct Piece {
    const char* title;  // a comment for the reader of this file
    double tempo;       // beats a minute
    int beats;          // per bar
    int key;            // MIDI number of the key's tonic near middle C
    bool minor;
    std::vector<int> chords;  // scale degrees, 1 to 7, one a bar
    Voice lead, accompaniment;
    Figure figure;
    bool drums;
    bool pad;  // a sustained pad under everything
    std::uint32_t seed;
};

// The pieces by track, from track 2.
// clang-format off
const std::vector<Piece>& pieces() {
    static const std::vector<Piece> list = {
        {"opening: the wind of a first day", 132, 4, 62, false, {1, 5, 6, 4, 1, 5, 4, 5}, Voice::bell, Voice::piano, Figure::arpeggio16, true, true, 2},
        {"title: mirune", 84, 4, 65, false, {1, 6, 4, 5, 1, 3, 4, 5}, Voice::flute, Voice::piano, Figure::arpeggio8, false, true, 3},
        {"the classroom, every day", 104, 4, 67, false, {1, 4, 5, 1, 6, 2, 5, 1}, Voice::flute, Voice::epiano, Figure::offbeat, true, false, 4},
        {"the sports ground", 140, 4, 69, false, {1, 4, 1, 5, 1, 4, 5, 1}, Voice::square, Voice::piano, Figure::blocks, true, false, 5},
        {"the smell of paint (a waltz)", 96, 3, 63, false, {1, 6, 2, 5, 1, 4, 5, 1}, Voice::strings, Voice::piano, Figure::waltz, false, false, 6},
        {"under the microscope", 110, 4, 60, true, {1, 7, 6, 7, 1, 4, 5, 1}, Voice::bell, Voice::pluck, Figure::arpeggio16, false, true, 7},
        {"after school, the sunset", 76, 4, 70, false, {6, 4, 1, 5, 6, 4, 2, 5}, Voice::piano, Voice::pad, Figure::sustained, false, false, 8},
        {"a flutter in the chest", 120, 4, 64, true, {1, 6, 3, 7, 1, 6, 4, 5}, Voice::strings, Voice::pluck, Figure::arpeggio16, true, true, 9},
        {"after the rain", 66, 4, 69, true, {1, 4, 7, 3, 6, 2, 5, 1}, Voice::piano, Voice::strings, Figure::sustained, false, false, 10},
        {"a secret", 124, 4, 60, false, {1, 6, 2, 5, 1, 6, 4, 5}, Voice::bell, Voice::pluck, Figure::offbeat, true, false, 11},
        {"as many as the stars", 72, 4, 64, false, {1, 3, 6, 4, 1, 3, 4, 5}, Voice::music_box, Voice::bell, Figure::arpeggio8, false, true, 12},
        {"the sea breeze", 120, 3, 62, false, {1, 4, 1, 5, 6, 4, 5, 1}, Voice::flute, Voice::pluck, Figure::waltz, false, true, 13},
        {"see you tomorrow (an ending)", 80, 4, 67, false, {1, 5, 6, 3, 4, 1, 4, 5}, Voice::flute, Voice::piano, Figure::arpeggio8, false, true, 14},
        {"walking home alone (an ending)", 70, 4, 62, true, {1, 6, 3, 7, 4, 1, 2, 5}, Voice::piano, Voice::strings, Figure::sustained, false, false, 15},
        {"a page of memories", 84, 3, 65, false, {1, 3, 4, 5, 6, 4, 2, 5}, Voice::music_box, Voice::pad, Figure::waltz, false, false, 16},
        {"commotion", 150, 4, 65, false, {1, 1, 4, 5, 1, 6, 2, 5}, Voice::square, Voice::pluck, Figure::offbeat, true, false, 17},
        {"the sound of rain", 90, 4, 59, true, {1, 4, 6, 5, 1, 4, 5, 5}, Voice::epiano, Voice::pluck, Figure::arpeggio8, true, true, 18},
        {"the brightest smile", 128, 4, 60, false, {1, 5, 6, 4, 1, 5, 4, 1}, Voice::flute, Voice::piano, Figure::arpeggio16, true, true, 19},
    };
    return list;
}

// clang-format on
constexpr std::array<int, 7> major_scale = {0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> minor_scale = {0, 2, 3, 5, 7, 8, 10};

// The pitch of scale step `step` (0 the tonic, 7 the tonic an octave up, negative below).
int scale_pitch(const Piece& p, int step) {
    const auto& scale = p.minor ? minor_scale : major_scale;
    const int octave = step >= 0 ? step / 7 : -((-step + 6) / 7);
    const int within = step - 7 * octave;
    return p.key + 12 * octave + scale[std::size_t(within)];
}

// The three steps of the chord on `degree`.
std::array<int, 3> chord_steps(int degree) {
    return {degree - 1, degree + 1, degree + 3};
}

bool in_chord(int step, int degree) {
    const int s = ((step % 7) + 7) % 7;
    for (int c : chord_steps(degree))
        if (c % 7 == s) return true;
    return false;
}

// A phrase of four bars of melody, in scale steps, with durations in eighths.
struct MelodyNote {
    double at, length;  // in beats from the phrase's start
    int step;
};

std::vector<MelodyNote> make_phrase(const Piece& p, const std::vector<int>& degrees, Dice& dice) {
    // Rhythms of one bar in eighths; the set depends on the metre.
    static const std::vector<std::vector<int>> four = {
        {2, 2, 2, 2},    {3, 1, 2, 2}, {2, 1, 1, 2, 2}, {4, 2, 2},
        {1, 1, 2, 2, 2}, {2, 2, 4},    {3, 1, 4}};
    static const std::vector<std::vector<int>> three = {
        {2, 2, 2}, {4, 2}, {3, 1, 2}, {2, 1, 1, 2}, {6}};
    const auto& rhythms = p.beats == 3 ? three : four;
    std::vector<MelodyNote> out;
    int step =
        7 + chord_steps(degrees[0])[std::size_t(dice.below(3))] % 7;  // start in the upper octave
    for (std::size_t bar = 0; bar < degrees.size(); ++bar) {
        const bool last = bar + 1 == degrees.size();
        std::vector<int> rhythm = last ? std::vector<int>{p.beats * 2}
                                       : rhythms[std::size_t(dice.below(int(rhythms.size())))];
        if (last && dice.next() < 0.5 && p.beats == 4) rhythm = {2, 2, 4};
        double at = double(bar) * p.beats;
        for (std::size_t i = 0; i < rhythm.size(); ++i) {
            const bool strong = i == 0 || (last && i + 1 == rhythm.size());
            const int degree = degrees[bar];
            if (last && i + 1 == rhythm.size()) {
                // The phrase comes to rest on the nearest note of its chord.
                int best = step;
                for (int d = 0; d < 4; ++d) {
                    if (in_chord(step - d, degree)) {
                        best = step - d;
                        break;
                    }
                    if (in_chord(step + d, degree)) {
                        best = step + d;
                        break;
                    }
                }
                step = best;
            } else if (strong) {
                int best = step, distance = 99;
                for (int s = step - 3; s <= step + 3; ++s)
                    if (in_chord(s, degree) && std::abs(s - step) < distance &&
                        s != step + (dice.next() < 0.3 ? 0 : 100)) {
                        best = s;
                        distance = std::abs(s - step);
                    }
                step = best;
            } else {
                const int move =
                    dice.next() < 0.7 ? (dice.next() < 0.5 ? 1 : -1) : (dice.next() < 0.5 ? 2 : -2);
                step += move;
            }
            step = std::clamp(step, 4, 14);  // keep the tune in its own range
            out.push_back({at, rhythm[i] / 2.0, step});
            at += rhythm[i] / 2.0;
        }
    }
    return out;
}

struct Score {
    std::vector<Note> notes;
    double seconds = 0;
};

Score compose(const Piece& p) {
    Dice dice{p.seed * 2654435761u + 7};
    const double beat = 60.0 / p.tempo;
    const double bar = beat * p.beats;
    // At least 30 seconds, in whole phrases of four bars.
    int bars = std::max(16, 4 * int(std::ceil(30.0 / bar / 4.0)));
    if ((bars / 4) % 4 == 3) bars += 4;  // the piece ends with A, not with B
    Score score;
    score.seconds = bars * bar;

    // Three phrases, played in the order A A' B A: A and A' (A with another last bar) over the
    // first four chords, B over the last four. Every fourth phrase ends on the progression's
    // fourth chord, which leads back to the first when the track starts again.
    const char order[] = "AaBA";
    auto phrase_of_bar = [&](int b) { return order[(b / 4) % 4]; };
    auto degree_of = [&](int b) {
        return p.chords[(std::size_t(phrase_of_bar(b) == 'B' ? 4 : 0) + std::size_t(b % 4)) %
                        p.chords.size()];
    };
    std::vector<std::vector<MelodyNote>> phrases(3);
    for (int k : {0, 2}) {
        std::vector<int> degrees;
        for (int b = 0; b < 4; ++b) degrees.push_back(degree_of((k == 2 ? 8 : 0) + b));
        phrases[std::size_t(k)] = make_phrase(p, degrees, dice);
        if (k == 0) {
            const std::vector<MelodyNote> other = make_phrase(p, degrees, dice);
            for (const MelodyNote& m : phrases[0])
                if (m.at < 3 * p.beats) phrases[1].push_back(m);
            for (const MelodyNote& m : other)
                if (m.at >= 3 * p.beats) phrases[1].push_back(m);
        }
    }
    for (int phrase = 0; phrase < bars / 4; ++phrase) {
        const char id = phrase_of_bar(4 * phrase);
        const int which = id == 'A' ? 0 : id == 'a' ? 1 : 2;
        const double start = phrase * 4 * bar;
        for (const MelodyNote& m : phrases[std::size_t(which)]) {
            const double length = m.length * beat * (p.lead == Voice::square ? 0.8 : 0.95);
            score.notes.push_back(
                {start + m.at * beat, length, double(scale_pitch(p, m.step)), 0.42, 0.15, p.lead});
        }
    }

    for (int b = 0; b < bars; ++b) {
        const double t0 = b * bar;
        const int degree = degree_of(b);
        const auto steps = chord_steps(degree);
        std::array<int, 3> chord{};
        for (std::size_t i = 0; i < 3; ++i) chord[i] = scale_pitch(p, steps[i]);
        // The bass: the root, on the first beat and (in four) the third.
        const double root = scale_pitch(p, degree - 1) - 24 + (degree > 5 ? -12 : 0);
        score.notes.push_back({t0, beat * (p.beats == 3 ? 2.8 : 1.8), root, 0.5, 0, Voice::bass});
        if (p.beats == 4)
            score.notes.push_back(
                {t0 + 2 * beat, beat * 1.8, root + (b % 2 ? 7 : 0), 0.45, 0, Voice::bass});
        const Voice acc = p.accompaniment;
        const double soft = acc == Voice::pad || acc == Voice::strings ? 0.16 : 0.22;
        switch (p.figure) {
            case Figure::arpeggio8:
            case Figure::arpeggio16: {
                const int per_beat = p.figure == Figure::arpeggio8 ? 2 : 4;
                const int order8[] = {0, 1, 2, 1, 0, 2, 1, 2};
                for (int i = 0; i < p.beats * per_beat; ++i) {
                    const int tone = order8[i % 8];
                    const double pitch = chord[std::size_t(tone)] - 12 + (i % 8 == 5 ? 12 : 0);
                    score.notes.push_back({t0 + i * beat / per_beat, beat / per_beat * 1.5, pitch,
                                           soft * (i % per_beat ? 0.8 : 1.0), (tone - 1) * 0.4,
                                           acc});
                }
                break;
            }
            case Figure::blocks:
                for (int i = 0; i < p.beats; ++i)
                    for (std::size_t k = 0; k < 3; ++k)
                        score.notes.push_back({t0 + i * beat, beat * 0.5, double(chord[k] - 12),
                                               soft * 0.7, (int(k) - 1) * 0.4, acc});
                break;
            case Figure::waltz:
                for (int i = 1; i < 3; ++i)
                    for (std::size_t k = 0; k < 3; ++k)
                        score.notes.push_back({t0 + i * beat, beat * 0.7, double(chord[k] - 12),
                                               soft * 0.7, (int(k) - 1) * 0.4, acc});
                break;
            case Figure::offbeat:
                for (int i = 0; i < p.beats; ++i)
                    for (std::size_t k = 0; k < 3; ++k)
                        score.notes.push_back({t0 + (i + 0.5) * beat, beat * 0.35,
                                               double(chord[k] - 12), soft * 0.7,
                                               (int(k) - 1) * 0.4, acc});
                break;
            case Figure::sustained:
                for (std::size_t k = 0; k < 3; ++k)
                    score.notes.push_back(
                        {t0, bar * 0.98, double(chord[k] - 12), soft, (int(k) - 1) * 0.5, acc});
                break;
        }
        if (p.pad)
            for (std::size_t k = 0; k < 3; ++k)
                score.notes.push_back(
                    {t0, bar, double(chord[k] - 12), 0.08, (int(k) - 1) * 0.6, Voice::pad});
        if (p.drums) {
            for (int i = 0; i < p.beats; ++i) {
                if (i % 2 == 0)
                    score.notes.push_back({t0 + i * beat, 0.1, 36, 0.7, 0, Voice::kick});
                else
                    score.notes.push_back({t0 + i * beat, 0.1, 38, 0.35, 0.1, Voice::snare});
                for (int h = 0; h < 2; ++h)
                    score.notes.push_back(
                        {t0 + (i + 0.5 * h) * beat, 0.03, 90, h ? 0.12 : 0.18, -0.3, Voice::hat});
            }
            if (b % 4 == 3)  // a small fill at the end of every phrase
                score.notes.push_back(
                    {t0 + (p.beats - 0.5) * beat, 0.1, 38, 0.3, 0.1, Voice::snare});
        }
    }
    return score;
}

// Renders the score as a loop of exactly its length, stereo, and gives it a little room.
std::vector<float> perform(const Score& score, std::uint32_t seed) {
    const std::size_t frames = std::size_t(score.seconds * rate);
    std::vector<float> left(frames, 0.0f), right(frames, 0.0f);
    Dice dice{seed};
    for (const Note& n : score.notes) {
        const std::vector<float> sound = render_note(n, dice);
        const double l = n.loudness * std::sqrt(0.5 * (1 - n.pan)),
                     r = n.loudness * std::sqrt(0.5 * (1 + n.pan));
        const std::size_t first = std::size_t(n.start * rate);
        for (std::size_t i = 0; i < sound.size(); ++i) {
            const std::size_t at =
                (first + i) % frames;  // what sounds past the end joins the start
            left[at] += float(sound[i] * l);
            right[at] += float(sound[i] * r);
        }
    }
    // The room: a few feedback echoes, run twice round the loop so that the echo of its end is
    // heard at its beginning too.
    const std::array<int, 4> delays = {1557, 1617, 1491, 1422};
    std::vector<std::vector<float>> lines;
    for (int d : delays) lines.emplace_back(std::size_t(d), 0.0f);
    std::array<std::size_t, 4> pos{};
    std::vector<float> wet(frames, 0.0f);
    for (int round = 0; round < 2; ++round)
        for (std::size_t i = 0; i < frames; ++i) {
            const float in = 0.5f * (left[i] + right[i]);
            float sum = 0;
            for (std::size_t k = 0; k < lines.size(); ++k) {
                float& cell = lines[k][pos[k]];
                const float out = cell;
                cell = in + 0.78f * out;
                pos[k] = (pos[k] + 1) % lines[k].size();
                sum += out;
            }
            if (round == 1) wet[i] = sum * 0.06f;
        }
    std::vector<float> stereo(2 * frames);
    float peak = 1e-6f;
    for (std::size_t i = 0; i < frames; ++i) {
        stereo[2 * i] = left[i] + wet[i];
        stereo[2 * i + 1] = right[i] + wet[(i + 211) % frames];
        peak = std::max({peak, std::abs(stereo[2 * i]), std::abs(stereo[2 * i + 1])});
    }
    for (float& s : stereo) s *= 0.85f / peak;
    return stereo;
}

// --- Ogg Vorbis --------------------------------------------------------------------------------

bool write_ogg(const std::filesystem::path& path, const std::vector<float>& stereo,
               const std::string& title) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 2, rate, 0.3f) != 0) return false;
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", title.c_str());
    vorbis_comment_add_tag(&comment, "ARTIST", "mirune demo");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x6d69);
    ogg_page page;
    ogg_packet packet;
    auto write_page = [&] {
        out.write(reinterpret_cast<const char*>(page.header), page.header_len);
        out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    };
    {
        ogg_packet header, header_comment, header_code;
        vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
        ogg_stream_packetin(&stream, &header);
        ogg_stream_packetin(&stream, &header_comment);
        ogg_stream_packetin(&stream, &header_code);
        while (ogg_stream_flush(&stream, &page) != 0) write_page();
    }
    const std::size_t frames = stereo.size() / 2;
    const std::size_t chunk = 4096;
    for (std::size_t done = 0; done <= frames;) {
        const std::size_t n = std::min(chunk, frames - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, int(n));
            for (std::size_t i = 0; i < n; ++i) {
                buffer[0][i] = stereo[2 * (done + i)];
                buffer[1][i] = stereo[2 * (done + i) + 1];
            }
        }
        vorbis_analysis_wrote(&dsp, int(n));  // 0 ends the stream
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) write_page();
            }
        }
        if (n == 0) break;
        done += n;
    }
    while (ogg_stream_flush(&stream, &page) != 0) write_page();
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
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
    // The tracks are independent: each is made on a thread of its own.
    const std::vector<Piece>& list = pieces();
    std::vector<char> written(list.size(), 0);
    std::vector<std::thread> workers;
    for (std::size_t i = 0; i < list.size(); ++i)
        workers.emplace_back([&, i] {
            char name[32];
            std::snprintf(name, sizeof name, "track%02d.ogg", int(i) + 2);
            written[i] =
                write_ogg(music / name, perform(compose(list[i]), list[i].seed), list[i].title);
        });
    for (std::thread& w : workers) w.join();
    const bool ok = std::all_of(written.begin(), written.end(), [](char w) { return w != 0; });
    if (!ok) {
        std::fprintf(stderr, "mirune-demo-music: cannot write into %s\n", music.c_str());
        return 1;
    }
    return 0;
}
