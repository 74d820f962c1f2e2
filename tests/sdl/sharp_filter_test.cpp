// The sharp filter on a handheld's screen of 1280 by 800, where only scale 1 fits whole: the
// full display and a resized window show the picture 800 rows high, each picture pixel a crisp
// block with only its edge rows and columns blended, and the pointer finds the picture pixel
// shown under it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "sdl/sdl_harness.h"

namespace mirune::test {
namespace {

// An X server of its own with a screen of w by h for as long as this lives: SDL, xdotool and
// the screenshots use it, through DISPLAY, instead of the test server's 1920 by 1200.
class PrivateScreen {
  public:
    PrivateScreen(int w, int h) {
        int pipe_fds[2];
        if (pipe(pipe_fds) != 0) return;
        constexpr int display_fd = 3;  // where Xvfb writes its display number once it is ready
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], display_fd);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const std::string screen = std::to_string(w) + "x" + std::to_string(h) + "x24";
        const std::string fd = std::to_string(display_fd);
        std::vector<std::string> args{"Xvfb", "-displayfd", fd,          "-screen",
                                      "0",    screen,       "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        const int failed = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(pipe_fds[1]);
        if (failed) {
            close(pipe_fds[0]);
            return;
        }
        pid_ = pid;
        std::string number;
        pollfd ready{pipe_fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&ready, 1, 10'000) == 1 && read(pipe_fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(pipe_fds[0]);
        if (number.empty()) return;
        if (const char* display = std::getenv("DISPLAY")) old_display_ = display;
        setenv("DISPLAY", (":" + number).c_str(), 1);
        running_ = true;
    }
    ~PrivateScreen() {
        if (old_display_) setenv("DISPLAY", old_display_->c_str(), 1);
        if (pid_ < 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    PrivateScreen(const PrivateScreen&) = delete;
    PrivateScreen& operator=(const PrivateScreen&) = delete;
    bool running() const { return running_; }

  private:
    int pid_ = -1;
    bool running_ = false;
    std::optional<std::string> old_display_;
};

// A checkerboard whose neighbouring pixels differ by at least 128 in red and in green, its blue
// telling the pixels apart.
std::uint32_t checker_colour(int x, int y) {
    const bool odd = (x + y) % 2 != 0;
    const unsigned r = odd ? 255 - (x & 63) : x & 63;
    const unsigned g = odd ? y & 63 : 255 - (y & 63);
    const unsigned b = (x * 7 + y * 13) & 0xFF;
    return (r << 16) | (g << 8) | b;
}

std::vector<std::uint8_t> checker_frame() {
    std::vector<std::uint8_t> pixels(std::size_t(640) * 480 * 3);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const std::uint32_t c = checker_colour(x, y);
            std::uint8_t* p = pixels.data() + (std::size_t(479 - y) * 640 + x) * 3;
            p[0] = std::uint8_t(c);
            p[1] = std::uint8_t(c >> 8);
            p[2] = std::uint8_t(c >> 16);
        }
    return pixels;
}

std::uint32_t frame_rgb(const std::vector<std::uint8_t>& pixels, int x, int y) {
    const std::uint8_t* p = pixels.data() + (std::size_t(479 - y) * 640 + x) * 3;
    return (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
}

// The picture 800 rows high on a 1280 wide screen or window: 800 * 640 / 480 = 1066.7, to the
// nearest pixel 1067 wide, centred from x 106; `top` below what lies above it.
struct Placed {
    int left, top;
    static constexpr int w = 1067, h = 800;
};

// One side of the placed picture: where window pixel `at` lies against the picture pixels.
struct Span {
    int start, size, base;
    // The window pixel in the middle of picture pixel p: the one holding its middle.
    int middle(int p) const { return start + int(std::floor((p + 0.5) * size / base)); }
    // The picture pixel window pixel `at` lies wholly inside, or -1 where it straddles an edge.
    int inside(int at) const {
        const int p = (at - start) * base / size;
        return (at + 1 - start) * base <= (p + 1) * size ? p : -1;
    }
};

// Each channel of `c` lies between those of a and b.
bool between(std::uint32_t c, std::uint32_t a, std::uint32_t b) {
    for (int shift : {0, 8, 16}) {
        const unsigned v = (c >> shift) & 255, u = (a >> shift) & 255, w = (b >> shift) & 255;
        if (v < std::min(u, w) || v > std::max(u, w)) return false;
    }
    return true;
}

// The window shows `pixels` sharply at `at`: the middle window pixel of every picture pixel and
// every window pixel wholly inside one has that pixel's colour; a window pixel across an edge
// between two columns is a blend of the two (and at least some are neither); the bands beside
// the picture are black.
void expect_sharp_picture(const SdlWindowFacts& facts, const std::vector<std::uint8_t>& pixels,
                          Placed at) {
    const Screenshot shot = capture(facts);
    ASSERT_EQ(shot.width, facts.width);
    const Span across{at.left, Placed::w, 640}, down{at.top, Placed::h, 480};
    int wrong = 0;
    const auto expect_colour = [&](int wx, int wy, int px, int py, const char* what) {
        if (shot.at(wx, wy) == frame_rgb(pixels, px, py)) return;
        if (++wrong <= 5)
            ADD_FAILURE() << what << " (" << wx << ", " << wy << ") of picture pixel (" << px
                          << ", " << py << ") is " << std::hex << shot.at(wx, wy) << ", not "
                          << frame_rgb(pixels, px, py);
    };
    for (int py = 0; py < 480; ++py)
        for (int px = 0; px < 640; ++px)
            expect_colour(across.middle(px), down.middle(py), px, py, "the middle window pixel");
    int blends = 0;
    for (int wy = at.top; wy < at.top + Placed::h; ++wy) {
        const int py = down.inside(wy);
        if (py < 0) continue;
        for (int wx = at.left; wx < at.left + Placed::w; ++wx) {
            const int px = across.inside(wx);
            if (px >= 0) {
                expect_colour(wx, wy, px, py, "the window pixel");
                continue;
            }
            // Across the edge between picture columns p and p + 1.
            const int p = (wx - at.left) * 640 / Placed::w;
            const std::uint32_t c = shot.at(wx, wy);
            const std::uint32_t left = frame_rgb(pixels, p, py);
            const std::uint32_t right = frame_rgb(pixels, p + 1, py);
            if (!between(c, left, right) && ++wrong <= 5)
                ADD_FAILURE() << "window pixel (" << wx << ", " << wy << ") is " << std::hex << c
                              << ", no blend of " << left << " and " << right;
            if (c != left && c != right) ++blends;
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(blends, 0) << "no edge blended: nearest neighbour, not the sharp filter";
    for (int wy : {at.top, at.top + Placed::h / 2, at.top + Placed::h - 1}) {
        EXPECT_EQ(shot.at(at.left - 1, wy), 0u) << wy;
        EXPECT_EQ(shot.at(at.left + Placed::w, wy), 0u) << wy;
    }
}

// A click at the middle window pixel of each of these picture pixels is a click on that pixel;
// in the band beside the picture it is on the picture's edge.
void expect_clicks_hit(SdlPlatform& platform, const SdlWindowFacts& facts, Placed at) {
    const Span across{at.left, Placed::w, 640}, down{at.top, Placed::h, 480};
    std::vector<Point> targets{{0, 0}, {639, 479}, {320, 240}, {1, 478}};
    // Columns whose middle window pixel starts inside the column before, where the pointer
    // must read the window pixel by its centre as the drawing does.
    for (int px = 0; px < 640 && targets.size() < 7; ++px)
        if (across.middle(px) < at.left + px * double(Placed::w) / 640)
            targets.push_back(Point{px, 200});
    ASSERT_EQ(targets.size(), 7u);
    struct Click {
        int wx, wy;
        Point expected;
    };
    std::vector<Click> clicks;
    for (const Point p : targets) clicks.push_back({across.middle(p.x), down.middle(p.y), p});
    clicks.push_back({at.left - 1, down.middle(100), {0, 100}});
    clicks.push_back({at.left + Placed::w, down.middle(100), {639, 100}});
    for (const Click& click : clicks) {
        click_at(facts.x + click.wx, facts.y + click.wy);
        const std::vector<Message> downs = of_type(
            run_until(platform, [](const Message& m) { return m.type == MessageType::left_up; }),
            MessageType::left_down);
        ASSERT_EQ(downs.size(), 1u);
        EXPECT_EQ(downs[0].x, click.expected.x) << "at " << click.wx << ", " << click.wy;
        EXPECT_EQ(downs[0].y, click.expected.y) << "at " << click.wx << ", " << click.wy;
    }
}

TEST(SdlSharpFilter, TheFullDisplayOfA1280By800ScreenShowsThePicture800RowsHighAndSharp) {
    const PrivateScreen screen(1280, 800);
    ASSERT_TRUE(screen.running()) << "no Xvfb of 1280 by 800 (scripts/setup installs xvfb)";
    std::vector<std::uint8_t> pixels = checker_frame();
    auto platform = open_window({.scale = 1});
    ASSERT_TRUE(platform);
    platform->show(FrameView{pixels.data(), 24}, Rect{0, 0, 640, 480});
    platform->set_arrangement(Arrangement::borderless);
    platform->switch_display_to_640x480();
    run_for(*platform, 500);
    const SdlWindowFacts facts = platform->facts();
    ASSERT_TRUE(facts.full_display);
    ASSERT_EQ(facts.width, 1280);
    ASSERT_EQ(facts.height, 800);
    ASSERT_EQ(facts.bar_height, 0);
    const Placed at{106, 0};
    expect_sharp_picture(facts, pixels, at);
    expect_clicks_hit(*platform, facts, at);
}

// The window's part-alone redraw (the click wait's icon) stays exact at a whole scale only: at
// this size a changed part comes with the whole picture, blended at its edges as the rest.
TEST(SdlSharpFilter, AWindowResizedTo1280By800BelowTheBarIsSharpAndItsChangedPartsToo) {
    std::vector<std::uint8_t> pixels = checker_frame();
    auto platform = open_window({.scale = 1});
    ASSERT_TRUE(platform);
    MenuModel menu;
    menu.attached = true;
    platform->menu_changed(menu);
    platform->show(FrameView{pixels.data(), 24}, Rect{0, 0, 640, 480});
    const int bar = platform->facts().bar_height;
    ASSERT_GT(bar, 0);
    char window[32];
    std::snprintf(window, sizeof window, "0x%lx", platform->facts().x11_window);
    ASSERT_TRUE(xdotool(std::string("windowmove ") + window + " 0 0 windowsize " + window +
                        " 1280 " + std::to_string(800 + bar)));
    run_for(*platform, 400);
    const SdlWindowFacts facts = platform->facts();
    ASSERT_EQ(facts.width, 1280);
    ASSERT_EQ(facts.height, 800 + bar);
    const Placed at{106, bar};
    expect_sharp_picture(facts, pixels, at);

    // The icon's corner changes by itself, its colours swapped with the next column's.
    const Rect icon{600, 440, 30, 30};
    for (int y = icon.y; y < icon.y + icon.h; ++y)
        for (int x = icon.x; x < icon.x + icon.w; ++x) {
            std::uint8_t* p = pixels.data() + (std::size_t(479 - y) * 640 + x) * 3;
            const std::uint32_t c = checker_colour(x + 1, y);
            p[0] = std::uint8_t(c);
            p[1] = std::uint8_t(c >> 8);
            p[2] = std::uint8_t(c >> 16);
        }
    platform->show(FrameView{pixels.data(), 24}, icon);
    run_for(*platform, 200);
    expect_sharp_picture(platform->facts(), pixels, at);
    expect_clicks_hit(*platform, facts, at);
}

}  // namespace
}  // namespace mirune::test
