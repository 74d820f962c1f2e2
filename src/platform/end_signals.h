#pragma once
// The signals that end the program from outside: SIGTERM (the session's logout, `kill`),
// SIGHUP (the terminal or the session went away) and SIGINT (Ctrl+C). Once caught, each one
// becomes the window's destruction, which the backends post: the program ends as when its
// window is destroyed, writing the settings and picture-seen flags on the way out, and asks
// nothing. A second signal of the same kind ends the program at once, should that way out hang.

#include <functional>
#include <thread>

namespace mirune {

// Installs the handlers, except for a signal that is ignored (as nohup ignores SIGHUP); again
// after a signal, whose own handler then went back to the default.
void catch_end_signals();

// How many end signals have arrived since the program started.
int end_signals_caught();

// The end signals a backend has taken notice of: each backend reacts to those that arrive
// while it runs, not to earlier ones.
class EndSignalCheck {
  public:
    EndSignalCheck() : seen_(end_signals_caught()) {}
    // True once after an end signal arrived.
    bool arrived();

  private:
    int seen_;
};

// Calls `wake` on a thread of its own each time an end signal arrives, for a backend whose
// waits a signal does not cut short (SDL's event wait); `wake` must be callable from any
// thread. One at a time: two would share the arrivals.
class EndSignalWakeup {
  public:
    explicit EndSignalWakeup(std::function<void()> wake);
    ~EndSignalWakeup();
    EndSignalWakeup(const EndSignalWakeup&) = delete;
    EndSignalWakeup& operator=(const EndSignalWakeup&) = delete;

  private:
    void watch();

    std::function<void()> wake_;
    int stop_[2] = {-1, -1};  // a pipe: a byte in it ends the watch
    std::thread thread_;
};

}  // namespace mirune
