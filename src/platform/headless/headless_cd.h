#pragma once
// The headless backend's CD-audio device and sound output: a simulated disc that plays in
// virtual time and records every command it receives, so that tests see exactly what reached
// the device. A track of length L plays for L (in milliseconds of the virtual clock) after its
// play command, then the device stops by itself.
//
// It is the platform's CdDevice itself, and plays the platform's sounds.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cd_device.h"

namespace mirune {

class HeadlessCd final : public CdDevice {
  public:
    static constexpr int first_track = 2;
    static constexpr int last_track = 19;
    static constexpr std::uint32_t device_id = 1;

    struct Command {
        std::uint32_t at_ms = 0;
        std::uint32_t device = 0;
        std::string text;  // "open D:", "set tmsf", "status length 3", "status mode",
                           // "status track", "play 3:0:0:0 -> 3:2:1:0", "stop", "close"
    };

    struct Wave {
        std::uint32_t at_ms = 0;
        std::vector<std::uint8_t> bytes;
    };

    // `clock` is the virtual millisecond counter the disc plays by.
    explicit HeadlessCd(std::function<std::uint32_t()> clock);

    // --- What tests configure ---------------------------------------------------------------
    // The disc: every track's length in the minutes-seconds-frames packing, 0 for a track the
    // disc lacks. Starts with tracks 2 to 19 of one minute each.
    std::array<std::uint32_t, last_track + 1> track_lengths{};
    void set_track_seconds(int track, double seconds);
    bool has_drive = true;      // false: find_cd_drive finds none
    std::string known_as;       // the drive's name for the reader; empty: its drive string
    bool audio_output = true;   // false: no sound device: opening fails, sounds are dropped
    bool queries_fail = false;  // true: status queries fail (the caller keeps its old value)

    // --- What tests read ----------------------------------------------------------------------
    std::vector<Command> commands;  // every command, in order
    std::vector<Wave> waves;        // every sound that played
    std::vector<std::string> command_texts() const;
    bool playing();         // a play command runs now
    int playing_track();    // its track; 0 when nothing plays
    int plays_started = 0;  // play commands that started a track

    // --- CdDevice -----------------------------------------------------------------------------
    std::string find_drive() override;
    std::string drive_name(std::string_view drive) override {
        return known_as.empty() ? std::string(drive) : known_as;
    }
    std::uint32_t open(std::string_view drive) override;
    void set_time_format_tmsf(std::uint32_t device) override;
    std::uint32_t track_length(std::uint32_t device, int track) override;
    bool mode(std::uint32_t device, CdMode& answer) override;
    bool current_track(std::uint32_t device, int& track) override;
    // Plays one track from the `from` position to the `to` position, or to the track's end
    // when `to` lies in a later track or past the end, like the desktop's track files.
    void play(std::uint32_t device, std::uint32_t from_tmsf, std::uint32_t to_tmsf) override;
    void stop(std::uint32_t device) override;
    void close(std::uint32_t device) override;

    // --- The platform's sounds ----------------------------------------------------------------
    void play_wave(std::span<const std::uint8_t> wave);

    // True once after a play command completed (its end reached, or stopped or replaced):
    // the platform turns it into a cd_notify message.
    bool take_notification();

  private:
    void record(std::uint32_t device, std::string text);
    bool device_ok(std::uint32_t device) const { return open_ && device == device_id; }
    void end_play_if_over();
    void end_play();

    std::function<std::uint32_t()> clock_;
    bool open_ = false;
    bool play_running_ = false;
    std::uint32_t play_end_ms_ = 0;
    int current_track_ = 1;
    bool notification_due_ = false;
};

}  // namespace mirune
