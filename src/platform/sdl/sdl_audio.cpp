#include "platform/sdl/sdl_audio.h"

#include "platform/cd_time.h"
#include "platform/sdl/track_stream.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

namespace mirune {

namespace {

constexpr int sound_channel = 0;        // reserved: music requests never take it
constexpr std::uint32_t device_id = 1;  // the one device this backend opens
constexpr const char* drive_string = "D:";
// The output: a CD's own rate and sample format, so that ripped tracks play unconverted.
constexpr int output_rate = 44100;
constexpr int output_channels = 2;
// Frames the mixer fills at a time, waking its thread once each: 2048 frames last 46 ms, so the
// thread wakes 21.5 times a second (1024 frames would be 43), and a sound asked for waits at
// most that long to be mixed into the next buffer. A device that queues one buffer more
// starts it up to 46 ms later still.
constexpr int mixer_frames = 2048;

// SDL's audio drivers in the order tried when the environment names none (SDL_AUDIODRIVER):
// both sound servers before ALSA, which, on a desktop whose server it is not told of, finds no
// card of its own and says so at length.
constexpr std::array<const char*, 5> audio_drivers = {"pulseaudio", "pipewire", "alsa", "sndio",
                                                      "dsp"};

bool has_audio_driver(std::string_view name) {
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i)
        if (name == SDL_GetAudioDriver(i)) return true;
    return false;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The files of one folder that may be track files, by name, so that the first match is the same
// every run.
std::vector<std::filesystem::path> files_in(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    std::filesystem::directory_iterator it(dir, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        if (could_be_track_file(*it)) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    return files;
}

std::filesystem::path find_track_file(const std::filesystem::path& game_dir, int track) {
    static constexpr std::array<const char*, 4> extensions = {".ogg", ".flac", ".mp3", ".wav"};
    std::string stem = "track";
    stem += static_cast<char>('0' + track / 10);
    stem += static_cast<char>('0' + track % 10);
    for (const auto& dir : {game_dir / "music", game_dir}) {
        const auto files = files_in(dir);
        for (const char* extension : extensions) {
            const std::string wanted = stem + extension;
            for (const auto& file : files)
                if (lower(file.filename().string()) == wanted) return file;
        }
    }
    return {};
}

// The decoder of a track file, chosen by its extension as SDL2_mixer chooses it for a file name.
Mix_MusicType music_type_of(const std::filesystem::path& file) {
    const std::string extension = lower(file.extension().string());
    if (extension == ".ogg") return MUS_OGG;
    if (extension == ".flac") return MUS_FLAC;
    if (extension == ".mp3") return MUS_MP3;
    return MUS_WAV;
}

// The music of a track file; null when it is no track file or does not decode (opening it within
// the read budget).
Mix_Music* load_track(const std::filesystem::path& file) {
    if (file.empty()) return nullptr;
    SDL_RWops* stream = open_track_stream(file);
    if (!stream) return nullptr;
    Mix_Music* music = Mix_LoadMUSType_RW(stream, music_type_of(file), /*freesrc=*/1);
    if (music) lift_read_budget(stream);
    return music;
}

// The decoded duration in the minutes-seconds-frames packing; 0 when the file does not decode.
std::uint32_t measure_length(const std::filesystem::path& file) {
    Mix_Music* music = load_track(file);
    if (!music) return 0;
    const double seconds = Mix_MusicDuration(music);  // negative when the decoder cannot tell
    Mix_FreeMusic(music);
    if (!(seconds > 0)) return 0;
    return frames_msf(static_cast<std::uint32_t>(std::llround(seconds * cd_frames_per_second)));
}

}  // namespace

SdlAudio::SdlAudio(std::filesystem::path game_dir) : game_dir_(std::move(game_dir)) {}

SdlAudio::~SdlAudio() {
    if (!output_open_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    if (wave_chunk_) Mix_FreeChunk(wave_chunk_);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Opens the output through the driver SDL's hint names; the reason when that fails.
std::string SdlAudio::open_output_with_hint() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_GetError();
    Mix_Init(MIX_INIT_OGG | MIX_INIT_FLAC |
             MIX_INIT_MP3);  // a missing decoder only loses its format
    if (Mix_OpenAudio(output_rate, AUDIO_S16SYS, output_channels, mixer_frames) != 0) {
        std::string reason = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return reason;
    }
    return {};
}

bool SdlAudio::open_output() {
    if (output_tried_) return output_open_;
    output_tried_ = true;
    std::string reasons;
    const char* asked = std::getenv("SDL_AUDIODRIVER");
    if (asked && *asked) {
        reasons = open_output_with_hint();
    } else {
        for (const char* driver : audio_drivers) {
            if (!has_audio_driver(driver)) continue;
            SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
            const std::string reason = open_output_with_hint();
            if (reason.empty()) {
                reasons.clear();
                break;
            }
            reasons += (reasons.empty() ? "" : "; ") + std::string(driver) + ": " + reason;
        }
    }
    if (!reasons.empty() || !SDL_WasInit(SDL_INIT_AUDIO)) {
        std::cerr << "mirune: no sound output (" << (reasons.empty() ? "no audio driver" : reasons)
                  << "); music and sounds stay silent\n";
        return false;
    }
    Mix_ReserveChannels(sound_channel + 1);
    output_open_ = true;
    apply_volume();
    return true;
}

void SdlAudio::set_muted(bool muted) {
    muted_ = muted;
    apply_volume();
}

void SdlAudio::set_volumes(const Volumes& volumes) {
    volumes_ = volumes;
    apply_volume();
}

void SdlAudio::apply_volume() {
    if (!output_open_) return;
    // Silent, not paused: the tracks go on in time, as the game's poll expects of the disc.
    // SDL2_mixer's master volume leaves the music alone: the master is multiplied in here.
    const auto mixer_volume = [this](int part) {
        if (muted_) return 0;
        constexpr int full = max_volume * max_volume;
        return (MIX_MAX_VOLUME * volumes_.master * part + full / 2) / full;
    };
    Mix_VolumeMusic(mixer_volume(volumes_.music));
    Mix_Volume(-1, mixer_volume(volumes_.effects));
}

int SdlAudio::music_volume() const {
    return output_open_ ? Mix_VolumeMusic(-1) : 0;
}

int SdlAudio::sound_volume() const {
    return output_open_ ? Mix_Volume(sound_channel, -1) : 0;
}

std::filesystem::path SdlAudio::track_file(int track) const {
    if (track < first_track || track > last_track) return {};
    return find_track_file(game_dir_, track);
}

std::string SdlAudio::find_drive() {
    for (int t = first_track; t <= last_track; ++t)
        if (!track_file(t).empty()) return drive_string;
    if (!told_no_music_) {
        // Music Off alone does not say why: the terminal hears where the tracks were looked for.
        std::cerr << "mirune: no music: " << (game_dir_ / "music").string()
                  << " holds no track files (track02.ogg to track19.ogg, or .flac, .mp3, .wav)\n";
        told_no_music_ = true;
    }
    return {};
}

std::string SdlAudio::drive_name(std::string_view drive) {
    for (int t = first_track; t <= last_track; ++t) {
        const std::filesystem::path file = track_file(t);
        if (file.empty()) continue;
        std::error_code ec;
        const std::filesystem::path folder =
            std::filesystem::absolute(file, ec).lexically_normal().parent_path();
        const std::string name = folder.filename().string();
        return name.empty() ? folder.string() : name;
    }
    return std::string(drive);
}

bool SdlAudio::device_ok(std::uint32_t device) const {
    return device_open_ && device == device_id;
}

std::uint32_t SdlAudio::open(std::string_view drive) {
    if (lower(std::string(drive)) != lower(drive_string)) return 0;
    if (!open_output()) return 0;
    // The disc is what the game directory holds now; it does not change while the device is open.
    // The tracks' lengths are measured when first asked for.
    for (int t = first_track; t <= last_track; ++t) {
        track_files_[t] = track_file(t);
        track_lengths_[t].reset();
    }
    device_open_ = true;
    current_track_ = 1;
    return device_id;
}

void SdlAudio::set_time_format_tmsf(std::uint32_t) {
    // Positions are always track-minutes-seconds-frames here: nothing to switch.
}

std::uint32_t SdlAudio::track_length(std::uint32_t device, int track) {
    if (!device_ok(device) || track < first_track || track > last_track) return 0;
    return length_of(track);
}

std::uint32_t SdlAudio::length_of(int track) {
    std::optional<std::uint32_t>& length = track_lengths_[track];
    if (!length) length = measure_length(track_files_[track]);
    return *length;
}

void SdlAudio::stop_at_end_position() {
    if (!music_ || stop_seconds_ < 0 || !Mix_PlayingMusic()) return;
    if (Mix_GetMusicPosition(music_) >= stop_seconds_) halt_music();
}

bool SdlAudio::mode(std::uint32_t device, CdMode& answer) {
    if (!device_ok(device)) return false;
    stop_at_end_position();
    answer = Mix_PlayingMusic() ? CdMode::playing : CdMode::stopped;
    return true;
}

bool SdlAudio::current_track(std::uint32_t device, int& track) {
    if (!device_ok(device)) return false;
    stop_at_end_position();
    track = current_track_;
    return true;
}

void SdlAudio::halt_music() {
    Mix_HaltMusic();
    if (play_armed_) notification_due_ = true;
    play_armed_ = false;
}

void SdlAudio::play(std::uint32_t device, std::uint32_t from_tmsf, std::uint32_t to_tmsf) {
    if (!device_ok(device)) return;
    const int track = tmsf_track(from_tmsf);
    const int to_track = tmsf_track(to_tmsf);
    if (track < first_track || track > last_track || to_track < track) return;
    if (track_files_[track].empty()) return;
    const std::uint32_t length = length_of(track);
    const std::uint32_t from = msf_frames(tmsf_msf(from_tmsf));
    // Each track is a file of its own: a play that reaches into a later track ends with this one.
    const bool to_end = to_track > track || msf_frames(tmsf_msf(to_tmsf)) >= msf_frames(length);
    const std::uint32_t to = to_end ? msf_frames(length) : msf_frames(tmsf_msf(to_tmsf));
    if (length == 0 || from >= to) return;  // nothing to play: the command fails quietly

    Mix_Music* music = load_track(track_files_[track]);
    if (!music) return;
    halt_music();
    if (music_) Mix_FreeMusic(music_);
    music_ = music;
    current_track_ = track;
    stop_seconds_ = to_end ? -1.0 : static_cast<double>(to) / cd_frames_per_second;
    if (Mix_PlayMusic(music_, 0) != 0) return;
    if (from > 0) Mix_SetMusicPosition(static_cast<double>(from) / cd_frames_per_second);
    play_armed_ = true;
}

void SdlAudio::stop(std::uint32_t device) {
    if (!device_ok(device)) return;
    halt_music();
}

void SdlAudio::close(std::uint32_t device) {
    if (!device_ok(device)) return;
    halt_music();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    device_open_ = false;
}

bool SdlAudio::take_notification() {
    stop_at_end_position();
    if (play_armed_ && !Mix_PlayingMusic()) {
        play_armed_ = false;
        notification_due_ = true;
    }
    const bool due = notification_due_;
    notification_due_ = false;
    return due;
}

void SdlAudio::play_wave(std::span<const std::uint8_t> wave) {
    if (wave.empty() || !open_output()) return;
    Mix_HaltChannel(sound_channel);
    if (wave_chunk_) Mix_FreeChunk(wave_chunk_);
    wave_chunk_ = Mix_LoadWAV_RW(SDL_RWFromConstMem(wave.data(), static_cast<int>(wave.size())), 1);
    if (wave_chunk_) Mix_PlayChannel(sound_channel, wave_chunk_, 0);
}

bool SdlAudio::wave_playing() const {
    return output_open_ && Mix_Playing(sound_channel) != 0;
}

}  // namespace mirune
