#pragma once
// State of the CD-audio player, kept in the engine next to the shared register.

#include <cstdint>

#include "platform/platform.h"

namespace mirune {

struct MusicPlayerState {
    // The status record: what the device last answered to each status query. A query that
    // fails leaves it as it was, and the poll then goes on with that value.
    CdMode cd_status_mode = CdMode::not_ready;
    int cd_status_track = 0;
};

}  // namespace mirune
