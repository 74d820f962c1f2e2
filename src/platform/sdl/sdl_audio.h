#pragma once
// The desktop's CD-audio device and sound output, over SDL2_mixer.
//
// Nobody has a CD drive any more: the disc's audio tracks are files in the game directory.
// Track t (2 to 19) is the first file found of "music/trackNN" and "trackNN" (NN = t in two
// digits) with the extension .ogg, .flac, .mp3 or .wav, names compared case-insensitively,
// that is a regular file no larger than a disc's raw audio (track_stream.h). A drive ("D:")
// exists when at least one such file does; without one, the terminal hears once which folder
// held none. The reader knows the drive by the name of the tracks' folder ("music"). Opening
// the device opens the audio output; without a sound device it fails, says why on standard
// error once, and everything here stays silent.
//
// It is the platform's CdDevice itself, and plays the platform's sounds. Everything runs on
// the caller's thread; SDL2_mixer mixes on its own.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/cd_device.h"
#include "platform/sdl/desktop_settings.h"

struct _Mix_Music;
struct Mix_Chunk;

namespace mirune {

class SdlAudio final : public CdDevice {
  public:
    static constexpr int first_track = 2;
    static constexpr int last_track = 19;

    explicit SdlAudio(std::filesystem::path game_dir);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // --- CdDevice -----------------------------------------------------------------------------
    // "D:" when the game directory holds at least one track file, else empty (and the first
    // time, a line on standard error names the music folder).
    std::string find_drive() override;
    // The name of the folder that holds the track files.
    std::string drive_name(std::string_view drive) override;
    // Opens the audio output (once) and the device; 0 when no audio output can be opened.
    std::uint32_t open(std::string_view drive) override;
    void set_time_format_tmsf(std::uint32_t device) override;
    // The decoded duration of the track's file as minutes | seconds << 8 | frames << 16
    // (75 frames a second), measured when first asked for; 0 for a missing file or one that
    // does not decode (within the decoder's read budget).
    std::uint32_t track_length(std::uint32_t device, int track) override;
    bool mode(std::uint32_t device, CdMode& answer) override;
    bool current_track(std::uint32_t device, int& track) override;
    // Plays one track file from the `from` position to the `to` position, or to the track's
    // end when `to` lies in a later track or past the end. A missing or undecodable track
    // plays nothing. The play stops by itself at its end, as the disc would.
    void play(std::uint32_t device, std::uint32_t from_tmsf, std::uint32_t to_tmsf) override;
    void stop(std::uint32_t device) override;
    void close(std::uint32_t device) override;

    // --- The platform's sounds ----------------------------------------------------------------

    // Plays a WAVE file image on a channel reserved for sounds, replacing the sound that is
    // playing there; never waits. Silently ignored without audio output.
    void play_wave(std::span<const std::uint8_t> wave);

    // True once after a play command completed (its end reached, or stopped or replaced):
    // the platform turns it into a cd_notify message. Call it from the message pump.
    bool take_notification();

    // Whether the audio output is open, and whether a sound plays on its channel now.
    bool output_open() const { return output_open_; }
    bool wave_playing() const;

    // The file that plays as track t, or empty when there is none (for tests and messages).
    std::filesystem::path track_file(int track) const;

    // Music and sounds silent (the window lost the focus) or back; the tracks go on in time.
    void set_muted(bool muted);
    // The reader's volumes: the master scales the music's and the sounds' (Music Off is the
    // game's, never a volume).
    void set_volumes(const Volumes& volumes);
    // The mixer's volumes of the music and of the sounds' channel, 0 to 128 (for tests).
    int music_volume() const;
    int sound_volume() const;

  private:
    bool open_output();
    std::string open_output_with_hint();
    void halt_music();
    void stop_at_end_position();
    bool device_ok(std::uint32_t device) const;
    std::uint32_t length_of(int track);
    void apply_volume();

    std::filesystem::path game_dir_;
    bool output_tried_ = false;
    bool output_open_ = false;
    bool device_open_ = false;
    std::array<std::filesystem::path, last_track + 1> track_files_{};
    std::array<std::optional<std::uint32_t>, last_track + 1> track_lengths_{};  // once measured
    _Mix_Music* music_ = nullptr;  // the track that plays (or last played)
    int current_track_ = 1;
    double stop_seconds_ = -1;  // where the play ends inside its track; < 0 at its end
    bool play_armed_ = false;   // a play command runs and will notify when it ends
    bool notification_due_ = false;
    Mix_Chunk* wave_chunk_ = nullptr;  // the sound on the reserved channel
    bool muted_ = false;
    Volumes volumes_;
    bool told_no_music_ = false;
};

}  // namespace mirune
