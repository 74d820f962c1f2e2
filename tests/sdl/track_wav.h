#pragma once
// Track files for the tests of the desktop's audio.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "formats/little_endian.h"

namespace mirune::test {

// A track file: 16-bit stereo PCM at 44,100 Hz, a quiet 440 Hz tone of `seconds`.
inline std::vector<std::uint8_t> track_wav(double seconds) {
    const std::uint32_t rate = 44100;
    const auto frames = static_cast<std::uint32_t>(std::lround(seconds * rate));
    const std::uint32_t data = frames * 4;
    std::vector<std::uint8_t> w(44 + data);
    std::copy_n("RIFF", 4, w.begin());
    write_u32(&w[4], 36 + data);
    std::copy_n("WAVEfmt ", 8, w.begin() + 8);
    write_u32(&w[16], 16);
    write_u16(&w[20], 1);
    write_u16(&w[22], 2);
    write_u32(&w[24], rate);
    write_u32(&w[28], rate * 4);
    write_u16(&w[32], 4);
    write_u16(&w[34], 16);
    std::copy_n("data", 4, w.begin() + 36);
    write_u32(&w[40], data);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const auto s = static_cast<std::int16_t>(3000 * std::sin(2 * M_PI * 440.0 * i / rate));
        for (int c = 0; c < 2; ++c)
            write_u16(&w[44 + i * 4 + c * 2], static_cast<std::uint16_t>(s));
    }
    return w;
}

}  // namespace mirune::test
