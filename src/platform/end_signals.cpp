#include "platform/end_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>

namespace mirune {

namespace {

constexpr std::array<int, 3> end_signals = {SIGTERM, SIGHUP, SIGINT};

// Touched by the handler: lock-free atomics are safe there.
static_assert(std::atomic<int>::is_always_lock_free);
std::atomic<int> signals_caught{0};
std::atomic<int> wake_write_end{-1};

// The handler writes a byte into this pipe, which wakes whoever polls its read end. Both ends
// never block: a full pipe wakes its reader all the same.
struct WakePipe {
    int read_end = -1;
    int write_end = -1;
};

const WakePipe& wake_pipe() {
    static const WakePipe pipe = [] {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return WakePipe{};
        return WakePipe{ends[0], ends[1]};
    }();
    return pipe;
}

void on_end_signal(int) {
    const int saved_errno = errno;
    signals_caught.fetch_add(1, std::memory_order_relaxed);
    const int fd = wake_write_end.load(std::memory_order_relaxed);
    if (fd >= 0) {
        const char byte = 1;
        const ssize_t written = ::write(fd, &byte, 1);
        (void)written;
    }
    errno = saved_errno;
}

}  // namespace

void catch_end_signals() {
    wake_write_end.store(wake_pipe().write_end);
    struct sigaction action {};
    action.sa_handler = on_end_signal;
    sigemptyset(&action.sa_mask);
    // The first signal of a kind is caught, the second takes its default course.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (int signal : end_signals) {
        // A signal ignored from the start stays ignored: nohup's SIGHUP, a background job's SIGINT.
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &action, nullptr);
    }
}

int end_signals_caught() {
    return signals_caught.load(std::memory_order_relaxed);
}

bool EndSignalCheck::arrived() {
    const int caught = end_signals_caught();
    if (caught == seen_) return false;
    seen_ = caught;
    return true;
}

EndSignalWakeup::EndSignalWakeup(std::function<void()> wake) : wake_(std::move(wake)) {
    if (::pipe2(stop_, O_CLOEXEC) != 0) return;  // no watch: the waits end as they would
    thread_ = std::thread(&EndSignalWakeup::watch, this);
}

EndSignalWakeup::~EndSignalWakeup() {
    if (thread_.joinable()) {
        const char byte = 1;
        const ssize_t written = ::write(stop_[1], &byte, 1);
        (void)written;
        thread_.join();
    }
    for (int fd : stop_)
        if (fd >= 0) ::close(fd);
}

void EndSignalWakeup::watch() {
    std::array<pollfd, 2> fds{{{wake_pipe().read_end, POLLIN, 0}, {stop_[0], POLLIN, 0}}};
    for (;;) {
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[1].revents != 0 || (fds[0].revents & ~POLLIN) != 0) return;
        if (fds[0].revents & POLLIN) {
            std::array<char, 64> bytes;
            while (::read(fds[0].fd, bytes.data(), bytes.size()) > 0) {
            }
            wake_();
        }
    }
}

}  // namespace mirune
