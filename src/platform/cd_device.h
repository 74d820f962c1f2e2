#pragma once
// The CD-audio device, which the platform hands out to the music player: the operations a
// media control interface's "cdaudio" device offers, in the engine's terms. The desktop plays
// the disc's tracks from files, the headless backend simulates a disc in virtual time; the
// music player drives either through this interface alone.
//
// Positions use the device's packings: a minutes-seconds-frames value is minutes |
// seconds << 8 | frames << 16 (75 frames a second), a track-minutes-seconds-frames value is
// track | minutes << 8 | seconds << 16 | frames << 24.

#include <cstdint>
#include <string>
#include <string_view>

namespace mirune {

// The mode of the device as its status query reports it.
enum class CdMode { not_ready, stopped, playing, paused, other };

class CdDevice {
  public:
    virtual ~CdDevice() = default;

    // The drive string of the CD-audio drive ("D:"), or empty when there is none.
    virtual std::string find_drive() = 0;
    // The drive as the reader knows it, for the messages about it: the drive string itself
    // where the disc is in a drive.
    virtual std::string drive_name(std::string_view drive) { return std::string(drive); }
    // Opens the device on the drive; 0 on failure, else a device identifier.
    virtual std::uint32_t open(std::string_view drive) = 0;
    virtual void set_time_format_tmsf(std::uint32_t device) = 0;
    // A track's length in minutes-seconds-frames; 0 for a track the disc lacks.
    virtual std::uint32_t track_length(std::uint32_t device, int track) = 0;
    // Status queries; false when the query failed (the caller keeps its previous value).
    virtual bool mode(std::uint32_t device, CdMode& answer) = 0;
    virtual bool current_track(std::uint32_t device, int& track) = 0;
    // Plays from and to track-minutes-seconds-frames positions and notifies the window (a
    // cd_notify message) when the play completes.
    virtual void play(std::uint32_t device, std::uint32_t from_tmsf, std::uint32_t to_tmsf) = 0;
    virtual void stop(std::uint32_t device) = 0;
    virtual void close(std::uint32_t device) = 0;
};

}  // namespace mirune
