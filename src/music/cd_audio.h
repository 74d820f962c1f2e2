#pragma once
// The CD-audio player. Nothing else plays music: code sets `music_track` and `music_request`
// (engine/music_requests.h) and the poll, run by the main loop every 200 ms, carries the
// request out, notes whether the disc is playing and starts a repeating track again when it
// has ended. `music_state` (engine/music_states.h) is unavailable where there is no drive or
// the device did not open.

#include <string_view>

#include "engine/engine.h"

#include "engine/progress.h"

namespace mirune {

// Shown (caption: the drive as the reader knows it) when the CD-audio device cannot be opened.
inline constexpr std::string_view cd_open_failed_text =
    "音楽を再生できません。\n音楽なしで続けます。";

// Start-up: finds the drive and opens the device on it. Without a drive, `cd_drive` is 99 and
// music is unavailable.
void find_cd_drive(Engine& e);
// Opens the device on `cd_drive`'s drive and reads every track's length.
void open_cd_audio(Engine& e);
// Carries out `music_request` and restarts a repeating track that has ended.
void poll_music(Engine& e);
// Plays `music_track` from its start to its end (nothing while music is off or unavailable).
void play_track(Engine& e);
// Window destruction: stops and then closes the device.
void close_cd_audio(Engine& e);

// The main loop's music step: polls when more than 200 ms have passed since the last poll.
Progress poll_music_when_due(Engine& e);

// True when the device opened at start-up: music can play if the reader wants it.
bool music_available(const Engine& e);

// Sets `music_state` from a stored value (the save file's settings or a slot). Availability is
// this machine's, not the stored run's: a stored unavailable means music on where the device
// opened, and any stored value means unavailable where it did not.
void restore_music_state(Engine& e, int stored);

}  // namespace mirune
