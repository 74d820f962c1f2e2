#pragma once
// Timed steps. A step is due when now is greater than its stamp plus its interval, compared as
// unsigned 32-bit numbers as the millisecond counter's users always have. A step that is not
// yet due notes when it will be, so that an idle pass of the main loop can sleep until the
// earliest such time instead of spinning.

#include <cstdint>

#include "engine/engine.h"

namespace mirune {

inline void note_wake(Engine& e, std::uint32_t t) {
    const std::uint32_t now = e.platform.now_ms();
    if (!e.next_wake_set ||
        static_cast<std::int32_t>(t - now) < static_cast<std::int32_t>(e.next_wake - now)) {
        e.next_wake = t;
        e.next_wake_set = true;
    }
}

inline bool due(Engine& e, std::uint32_t stamp, std::uint32_t interval) {
    const std::uint32_t now = e.platform.now_ms();
    const std::uint32_t deadline = stamp + interval;
    if (now > deadline) {
        // A step that ran is mostly stamped anew and due again one interval from now.
        note_wake(e, now + interval + 1);
        return true;
    }
    note_wake(e, deadline + 1);
    return false;
}

}  // namespace mirune
