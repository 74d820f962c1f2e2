/*
 * Runs CD music with all of its state in Engine. Start-up stores the drive, the device identifier
 * and the track lengths, and play_track later turns a stored length into the end position of a
 * play. Other code leaves a request behind. A poll first brings the music state in line with the
 * device and only then consumes the request, so the request is compared with the track last
 * reported.
 */
#include "music/cd_audio.h"

#include "engine/music_requests.h"
#include "engine/music_states.h"
#include "engine/timing.h"
#include "platform/cd_time.h"

namespace mirune {

namespace {

constexpr int no_drive = 99;
constexpr int first_track = 2;
constexpr int last_track = 19;
static_assert(last_track < track_count);

// "A:" to "Z:", indexed like `cd_drive`.
std::string drive_string(int drive) {
    // The index must be 0 to 25: 3 gives "D:", while no_drive would give no letter at all.
    return std::string{static_cast<char>('A' + drive), ':'};
}

// The index of a drive string, or `no_drive` when it names none.
int drive_index(const std::string& drive) {
    // The empty string that find_drive returns for no drive ends here, while "D:" and "d:" both go
    // on to give 3.
    if (drive.size() != 2 || drive[1] != ':') return no_drive;
    const char letter = drive[0];
    if (letter >= 'A' && letter <= 'Z') return letter - 'A';
    if (letter >= 'a' && letter <= 'z') return letter - 'a';
    return no_drive;
}

}  // namespace

bool music_available(const Engine& e) {
    return e.cd_drive != no_drive && e.cd_device_id != 0;
}

void find_cd_drive(Engine& e) {
    e.cd_drive = drive_index(e.platform.cd_device().find_drive());
    if (e.cd_drive != no_drive)
        open_cd_audio(e);
    else
        e.music_state = music_state::unavailable;  // no tracks to play on this machine
}

void open_cd_audio(Engine& e) {
    e.music_track = 0;
    e.music_request = music_request::none;
    const std::string drive = drive_string(e.cd_drive);
    CdDevice& cd = e.platform.cd_device();
    const std::uint32_t device = cd.open(drive);
    // This path returns before the identifier is stored, so cd_device_id keeps its earlier value
    // and no track lengths are read.
    if (device == 0) {
        e.platform.message_box(cd_open_failed_text, cd.drive_name(drive), Buttons::ok, Icon::none);
        e.music_state = music_state::unavailable;
        return;
    }
    e.cd_device_id = device;
    cd.set_time_format_tmsf(device);
    for (int t = first_track; t <= last_track; ++t) e.track_lengths[t] = cd.track_length(device, t);
    cd.set_time_format_tmsf(device);
}

void play_track(Engine& e) {
    if (e.cd_drive == no_drive || e.music_state == music_state::unavailable ||
        e.music_state == music_state::off)
        return;
    // A track number from a damaged script or save file plays nothing.
    if (e.music_track < first_track || e.music_track > last_track) return;
    const auto track = static_cast<std::uint32_t>(e.music_track);
    // Both positions carry the same track number, so the play ends with the track: track 3 of
    // length 2:1:0 plays from 3:0:0:0 to 3:2:1:0.
    e.platform.cd_device().play(e.cd_device_id, make_tmsf(track, make_msf(0, 0, 0)),
                                make_tmsf(track, e.track_lengths[track]));
}

void poll_music(Engine& e) {
    CdMode mode = e.cd_status_mode;
    CdDevice& cd = e.platform.cd_device();
    if (cd.mode(e.cd_device_id, mode)) e.cd_status_mode = mode;
    // No playable track is numbered 0, so a valid play request that arrives while nothing sounds
    // differs from this and starts its track.
    int current = 0;
    if (e.music_state != music_state::unavailable) {
        if (e.cd_status_mode == CdMode::playing) {
            // Music switched off stays off even while the device still reports a play.
            if (e.music_state != music_state::off) e.music_state = music_state::playing;
            int track = e.cd_status_track;
            if (cd.current_track(e.cd_device_id, track)) e.cd_status_track = track;
            current = e.cd_status_track;
        } else {
            if (e.music_state == music_state::playing) e.music_state = music_state::on;
            if (e.music_loop == 1) play_track(e);  // a repeating track has ended: again
        }
    }

    if (e.music_request == music_request::none) return;
    if (e.music_state == music_state::unavailable) {
        e.music_request = music_request::none;
        return;
    }
    switch (e.music_request) {
        case music_request::play_once:
            // If the same track is already sounding it plays on without a break, and only the
            // repeat setting changes.
            if (current != e.music_track) play_track(e);
            e.music_loop = 0;
            break;
        case music_request::play_repeating:
            if (current != e.music_track) play_track(e);
            e.music_loop = 1;
            break;
        case music_request::restart:
            // Starts from the beginning even when this track is sounding, and leaves music_loop as
            // it was.
            play_track(e);
            break;
        case music_request::stop:
            cd.stop(e.cd_device_id);
            // If this stayed 1, the next poll to find the disc stopped would start the track
            // again.
            e.music_loop = 0;
            break;
        default:
            break;  // not a request: discarded
    }
    e.music_request = music_request::none;
}

Progress poll_music_when_due(Engine& e) {
    if (!due(e, e.music_clock, 200)) return Progress::idle;
    e.music_clock = e.platform.now_ms();
    poll_music(e);
    return Progress::made;
}

void close_cd_audio(Engine& e) {
    CdDevice& cd = e.platform.cd_device();
    cd.stop(e.cd_device_id);
    cd.close(e.cd_device_id);
}

void restore_music_state(Engine& e, int stored) {
    if (!music_available(e))
        e.music_state = music_state::unavailable;
    else
        e.music_state = stored == music_state::unavailable ? music_state::on : stored;
}

}  // namespace mirune
