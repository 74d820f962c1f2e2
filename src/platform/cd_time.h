#pragma once
// The CD-audio device's time values. A minutes-seconds-frames value (MSF) packs
// minutes | seconds << 8 | frames << 16; a track-minutes-seconds-frames value (TMSF) packs
// track | minutes << 8 | seconds << 16 | frames << 24. A second has 75 frames.

#include <cstdint>

namespace mirune {

constexpr std::uint32_t cd_frames_per_second = 75;

constexpr std::uint32_t make_msf(std::uint32_t minutes, std::uint32_t seconds,
                                 std::uint32_t frames) {
    return (minutes & 0xFF) | (seconds & 0xFF) << 8 | (frames & 0xFF) << 16;
}

constexpr std::uint32_t make_tmsf(std::uint32_t track, std::uint32_t msf) {
    return (track & 0xFF) | (msf & 0xFFFFFF) << 8;
}

constexpr int tmsf_track(std::uint32_t tmsf) {
    return static_cast<int>(tmsf & 0xFF);
}
constexpr std::uint32_t tmsf_msf(std::uint32_t tmsf) {
    return tmsf >> 8;
}

// An MSF value as a count of frames.
constexpr std::uint32_t msf_frames(std::uint32_t msf) {
    return ((msf & 0xFF) * 60 + (msf >> 8 & 0xFF)) * cd_frames_per_second + (msf >> 16 & 0xFF);
}

// A count of frames as an MSF value; minutes beyond 255 do not fit and stay at 255.
constexpr std::uint32_t frames_msf(std::uint32_t frames) {
    const std::uint32_t minutes = frames / (cd_frames_per_second * 60);
    return make_msf(minutes > 255 ? 255 : minutes, frames / cd_frames_per_second % 60,
                    frames % cd_frames_per_second);
}

constexpr std::uint32_t frames_ms(std::uint32_t frames) {
    return static_cast<std::uint32_t>(std::uint64_t{frames} * 1000 / cd_frames_per_second);
}

}  // namespace mirune
