/*
 * Simulates a disc without any timer: a play only stores its end time, and the queries that depend
 * on it first compare that time with the clock and finish the play if it is over. Finishing a
 * play, whether by time, stop, close or replacement, goes through end_play, which raises the
 * notification that take_notification hands out once. Commands are recorded before they are
 * checked, so refused ones appear in the list too.
 */
#include "platform/headless/headless_cd.h"

#include <cmath>
#include <utility>

#include "platform/cd_time.h"

namespace mirune {

namespace {

std::string tmsf_text(std::uint32_t tmsf) {
    return std::to_string(tmsf & 0xFF) + ":" + std::to_string(tmsf >> 8 & 0xFF) + ":" +
           std::to_string(tmsf >> 16 & 0xFF) + ":" + std::to_string(tmsf >> 24 & 0xFF);
}

}  // namespace

HeadlessCd::HeadlessCd(std::function<std::uint32_t()> clock) : clock_(std::move(clock)) {
    for (int t = first_track; t <= last_track; ++t) track_lengths[t] = make_msf(1, 0, 0);
}

void HeadlessCd::set_track_seconds(int track, double seconds) {
    if (track < 0 || track > last_track) return;
    // Lengths are rounded to whole frames: 2.5 seconds is 187.5 frames, rounded to 188 and stored
    // as 0:2:38.
    const double frames = std::round(seconds * cd_frames_per_second);
    track_lengths[track] = frames > 0 ? frames_msf(static_cast<std::uint32_t>(frames)) : 0;
}

void HeadlessCd::record(std::uint32_t device, std::string text) {
    commands.push_back(Command{clock_(), device, std::move(text)});
}

std::vector<std::string> HeadlessCd::command_texts() const {
    std::vector<std::string> texts;
    for (const auto& command : commands) texts.push_back(command.text);
    return texts;
}

void HeadlessCd::end_play() {
    // Only a running play raises the notification, so stopping an idle device reports nothing.
    if (play_running_) notification_due_ = true;
    play_running_ = false;
}

void HeadlessCd::end_play_if_over() {
    // The signed difference keeps this right when the counter wraps: with the end at 0x10 and the
    // clock at 0xFFFFFFF0 it is -32, so the play goes on. At exactly the end time it is 0 and the
    // play is over.
    if (play_running_ && static_cast<std::int32_t>(clock_() - play_end_ms_) >= 0) end_play();
}

bool HeadlessCd::playing() {
    end_play_if_over();
    return play_running_;
}

int HeadlessCd::playing_track() {
    return playing() ? current_track_ : 0;
}

std::string HeadlessCd::find_drive() {
    return has_drive ? "D:" : "";
}

std::uint32_t HeadlessCd::open(std::string_view drive) {
    // Recorded under device 0, as there is no identifier before the open succeeds.
    record(0, "open " + std::string(drive));
    if (!has_drive || !audio_output || drive != "D:") return 0;
    open_ = true;
    current_track_ = 1;
    return device_id;
}

void HeadlessCd::set_time_format_tmsf(std::uint32_t device) {
    record(device, "set tmsf");
}

std::uint32_t HeadlessCd::track_length(std::uint32_t device, int track) {
    record(device, "status length " + std::to_string(track));
    if (!device_ok(device) || track < first_track || track > last_track) return 0;
    return track_lengths[track];
}

bool HeadlessCd::mode(std::uint32_t device, CdMode& answer) {
    record(device, "status mode");
    if (!device_ok(device) || queries_fail) return false;
    answer = playing() ? CdMode::playing : CdMode::stopped;
    return true;
}

bool HeadlessCd::current_track(std::uint32_t device, int& track) {
    record(device, "status track");
    if (!device_ok(device) || queries_fail) return false;
    end_play_if_over();
    // After a play has ended this is still its track, unlike playing_track, which then gives 0.
    track = current_track_;
    return true;
}

void HeadlessCd::play(std::uint32_t device, std::uint32_t from_tmsf, std::uint32_t to_tmsf) {
    record(device, "play " + tmsf_text(from_tmsf) + " -> " + tmsf_text(to_tmsf));
    if (!device_ok(device)) return;
    const int track = tmsf_track(from_tmsf);
    const int to_track = tmsf_track(to_tmsf);
    if (track < first_track || track > last_track || to_track < track) return;
    const std::uint32_t length = msf_frames(track_lengths[track]);
    const std::uint32_t from = msf_frames(tmsf_msf(from_tmsf));
    std::uint32_t to = msf_frames(tmsf_msf(to_tmsf));
    if (to_track > track || to > length) to = length;     // one track a play, as with track files
    if (track_lengths[track] == 0 || from >= to) return;  // fails quietly
    // Comes after all the checks, so a refused play leaves the running one alone, while an
    // accepted one ends it and makes its notification due.
    end_play();
    play_running_ = true;
    // A full one-minute track is 4500 frames, which gives 60000 ms.
    play_end_ms_ = clock_() + frames_ms(to - from);
    current_track_ = track;
    ++plays_started;
}

void HeadlessCd::stop(std::uint32_t device) {
    record(device, "stop");
    if (device_ok(device)) end_play();
}

void HeadlessCd::close(std::uint32_t device) {
    record(device, "close");
    if (!device_ok(device)) return;
    end_play();
    open_ = false;
}

void HeadlessCd::play_wave(std::span<const std::uint8_t> wave) {
    if (!audio_output || wave.empty()) return;
    waves.push_back(Wave{clock_(), std::vector<std::uint8_t>(wave.begin(), wave.end())});
}

bool HeadlessCd::take_notification() {
    end_play_if_over();
    // One flag serves all plays, so several that end between two calls give a single notification.
    return std::exchange(notification_due_, false);
}

}  // namespace mirune
