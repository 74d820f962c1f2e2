#pragma once
// The end signals while the desktop runs: each one that arrives ends SDL's event wait, and the
// event pump asks here whether one came.

#include <memory>

#include "platform/end_signals.h"

namespace mirune {

class EndSignalWatch {
  public:
    // From now on, an end signal pushes an SDL event, which ends the event wait.
    void wake_event_waits();
    // True once after an end signal arrived.
    bool arrived() { return check_.arrived(); }

  private:
    EndSignalCheck check_;
    std::unique_ptr<EndSignalWakeup> wakeup_;
};

}  // namespace mirune
