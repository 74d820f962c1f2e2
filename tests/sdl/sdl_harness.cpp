/*
 * Drives a window on a real X display from outside, through shell tools, and reads back the
 * result. The input helpers run xdotool at screen positions, which tests work out from the
 * window's facts. The messages this input causes are collected by run_until, which run_for wraps,
 * so an input call needs pumping after it. Screenshots and frame extents come back the other way,
 * parsed from a tool's file or output. Setup failures are reported to gtest rather than thrown, so
 * callers still check what they got.
 */
#include "sdl/sdl_harness.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace mirune::test {

namespace {

bool run_shell(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

}  // namespace

std::unique_ptr<SdlPlatform> open_window(SdlOptions options) {
    Result<std::unique_ptr<SdlPlatform>> opened = SdlPlatform::open(options);
    if (!opened.ok()) {
        ADD_FAILURE() << "the window did not open: " << opened.error;
        return nullptr;
    }
    std::unique_ptr<SdlPlatform> platform = std::move(opened.value);
    platform->show_window();
    platform->fit_window();
    // The messages taken during these 200 ms are dropped, so a test does not find them among its
    // own.
    run_for(*platform, 200);
    return platform;
}

// The exit status is discarded: a command that fails gives whatever it had written, often an empty
// string.
std::string command_output(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[256];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    pclose(pipe);
    return output;
}

namespace {

bool window_manager_named_on_root() {
    return command_output("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null").find("window id") !=
           std::string::npos;
}

// Waits up to about five seconds for `done`.
template <class Done>
bool within_seconds(Done done) {
    for (int i = 0; i < 100; ++i) {
        if (done()) return true;
        usleep(50'000);
    }
    // One more look after the last sleep, so a change during those 50 ms still counts.
    return done();
}

}  // namespace

WindowManager::WindowManager() {
    // With a manager already there, pid_ stays -1 and the destructor leaves that manager running.
    if (window_manager_named_on_root()) {
        running_ = true;
        return;
    }
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    // Arrays rather than literals, because argv takes pointers to non-const char.
    char openbox[] = "openbox", no_session[] = "--sm-disable";
    char* argv[] = {openbox, no_session, nullptr};
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, openbox, &quiet, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (failed) {
        ADD_FAILURE() << "openbox could not start (scripts/setup installs it)";
        return;
    }
    // Kept before the wait below, so the destructor ends and reaps this process even if it never
    // takes the display.
    pid_ = pid;
    running_ = within_seconds(window_manager_named_on_root);
    if (!running_) ADD_FAILURE() << "openbox did not take the display";
}

WindowManager::~WindowManager() {
    if (pid_ < 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    // The tests after this one find the display without a window manager, as it was.
    if (!within_seconds([] { return !window_manager_named_on_root(); }))
        ADD_FAILURE() << "openbox left its name on the display";
}

FrameExtents frame_extents(unsigned long x11_window) {
    char window[32];
    std::snprintf(window, sizeof window, "0x%lx", x11_window);
    const std::string said =
        command_output(std::string("xprop -id ") + window + " _NET_FRAME_EXTENTS 2>/dev/null");
    FrameExtents e;
    const std::size_t equals = said.find(" = ");
    // The 3 skips " = ", so "= 1, 1, 20, 5" reads as left 1, right 1, top 20, bottom 5. A partial
    // match may have filled some fields, hence the fresh all -1 value.
    if (equals == std::string::npos || std::sscanf(said.c_str() + equals + 3, "%d, %d, %d, %d",
                                                   &e.left, &e.right, &e.top, &e.bottom) != 4)
        return FrameExtents{};
    return e;
}

bool xdotool(const std::string& args) {
    return run_shell("xdotool " + args);
}

void move_pointer(int x, int y) {
    // The two nudges cancel out, leaving the pointer at (x, y); "--" keeps -1 from being read as
    // an option.
    EXPECT_TRUE(xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) +
                        " mousemove_relative 1 0 mousemove_relative -- -1 0"));
}

void click_at(int x, int y, int button) {
    move_pointer(x, y);
    EXPECT_TRUE(xdotool("click " + std::to_string(button)));
}

int screen_x(const SdlWindowFacts& facts, const Rect& r) {
    return facts.x + r.x + r.w / 2;
}
int screen_y(const SdlWindowFacts& facts, const Rect& r) {
    return facts.y + r.y + r.h / 2;
}

std::uint32_t Screenshot::at(int x, int y) const {
    // Rows follow each other without padding: in a picture 1280 wide, (2, 1) starts at byte (1280
    // + 2) * 3 = 3846. The caller keeps x and y inside the picture.
    const std::size_t i = (std::size_t(y) * width + x) * 3;
    return (std::uint32_t{rgb[i]} << 16) | (std::uint32_t{rgb[i + 1]} << 8) | rgb[i + 2];
}

Screenshot capture(const SdlWindowFacts& facts) {
    Screenshot shot{facts.width, facts.height, {}};
    // The process id keeps test processes running side by side from overwriting each other's file.
    const std::string file = "/tmp/mirune-sdl-shot-" + std::to_string(getpid()) + ".rgb";
    char window[32];
    std::snprintf(window, sizeof window, "0x%lx", facts.x11_window);
    if (!run_shell(std::string("import -window ") + window + " -depth 8 rgb:" + file)) {
        ADD_FAILURE() << "import could not take the screenshot";
        return shot;
    }
    std::ifstream in(file, std::ios::binary);
    shot.rgb.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::remove(file.c_str());
    if (shot.rgb.size() != std::size_t(shot.width) * shot.height * 3) {
        ADD_FAILURE() << "the screenshot has " << shot.rgb.size() << " bytes, not "
                      << std::size_t(shot.width) * shot.height * 3;
        // Black of the expected size, so later calls of at() stay in range after the reported
        // failure.
        shot.rgb.assign(std::size_t(shot.width) * shot.height * 3, 0);
    }
    return shot;
}

std::vector<Message> run_until(Platform& platform, const std::function<bool(const Message&)>& done,
                               int timeout_ms) {
    std::vector<Message> taken;
    const std::uint32_t end = platform.now_ms() + std::uint32_t(timeout_ms);
    // The signed difference survives the clock's wrap: end 0x10 and now 0xFFFFFFF0 still leave 32
    // ms. A timeout of 0 returns at once with nothing taken.
    while (static_cast<std::int32_t>(end - platform.now_ms()) > 0) {
        platform.wait_for_message(end, true);
        Message message;
        while (platform.peek_message(message)) {
            taken.push_back(message);
            // The matching message is the last one returned; those queued behind it wait for the
            // next call.
            if (done(message)) return taken;
        }
    }
    return taken;
}

std::vector<Message> run_for(Platform& platform, int ms) {
    return run_until(
        platform, [](const Message&) { return false; }, ms);
}

std::vector<Message> of_type(const std::vector<Message>& messages, MessageType type) {
    std::vector<Message> found;
    for (const Message& m : messages)
        if (m.type == type) found.push_back(m);
    return found;
}

std::vector<std::uint8_t> pattern_frame(int bits_per_pixel, unsigned seed) {
    std::vector<std::uint8_t> pixels(std::size_t(640) * 480 * (bits_per_pixel / 8));
    unsigned state = seed;
    for (std::uint8_t& byte : pixels) {
        // Unsigned overflow wraps by definition, so a seed gives the same frame on every run. Seed
        // 1 makes the state 2745024, whose bits from 16 up give a first byte of 41.
        state = state * 214013u + 2531011u;
        byte = std::uint8_t(state >> 16);
    }
    return pixels;
}

}  // namespace mirune::test
