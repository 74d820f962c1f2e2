// The opening: its set-up, the sprites of its slots drawn from the two sheets, its sounds, and
// its end by itself or by a click, driven through the main loop on the virtual clock.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/game_modes.h"
#include "engine/music_requests.h"
#include "modes/mode_machine.h"
#include "modes/opening.h"
#include "modes/opening_title_fixture.h"
#include "resources/sounds.h"
#include "shell/main_loop.h"

namespace mirune {
namespace {

namespace printed = test::printed;
using test::black;
using test::key_colour;
using test::pixels_are;
using test::whole_screen;

constexpr Rect stage{0, 0, 640, 380};
constexpr Rect below_stage{0, 380, 640, 100};

struct Opening {
    std::unique_ptr<test::EngineHarness> h = test::game_with_opening();
    Engine& e = h->e();

    // The first pass reads "T"; the second sets the opening up.
    void set_up() {
        h->pass();
        ASSERT_EQ(e.game_mode, mode::opening);
        ASSERT_EQ(e.mode_step, 0);
        h->pass();
    }

    // Main-loop passes as the program makes them, the clock moving to each noted due time,
    // until the frame counter moves or the opening ends.
    void next_frame() {
        const std::int32_t step = e.mode_step;
        for (int i = 0; i < 100 && e.game_mode == mode::opening && e.mode_step == step; ++i)
            run_main_loop_pass(e);
        ASSERT_TRUE(e.game_mode != mode::opening || e.mode_step != step) << "stuck at " << step;
    }
    void run_to_counter(std::int32_t counter) {
        while (e.game_mode == mode::opening && e.mode_step < counter) next_frame();
        ASSERT_EQ(e.mode_step, counter);
    }
};

// Every row of both tables as printed, the sprite rows with the slot each frame goes into.
TEST(OpeningTables, EveryRowAsPrinted) {
    const auto sprites = opening_sprite_table();
    ASSERT_EQ(sprites.size(), printed::sprites.size());
    for (const printed::Sprite& p : printed::sprites) {
        const SpriteFrame& f = sprites[std::size_t(p.frame)];
        EXPECT_EQ((std::array{f.x, f.y, f.w, f.h, f.slot}),
                  (std::array{p.x, p.y, p.w, p.h, p.slot}))
            << "frame " << p.frame;
    }

    const auto rows = opening_row_table();
    ASSERT_EQ(rows.size(), printed::choreography.size() + 1);
    for (std::size_t i = 0; i < printed::choreography.size(); ++i) {
        const OpeningRow& got = rows[i];
        const printed::Row& p = printed::choreography[i];
        EXPECT_EQ((std::array{got.step, got.frame, got.x, got.y}),
                  (std::array{p.step, p.frame, p.x, p.y}))
            << "row " << i;
    }
    const OpeningRow& closing = rows.back();  // never matches a step
    EXPECT_EQ((std::array{closing.step, closing.frame, closing.x, closing.y}),
              (std::array{0, 0, 0, 0}));
}

TEST(Opening, FirstPassPutsTheUnkeyedFramesOnABlackWorkSurfaceAndBlacksOutTheScreen) {
    Opening o;
    Engine& e = o.e;
    o.h->pass();  // "T"
    e.work_surface.pixels.fill(0x42);
    e.screen_surface.pixels.fill(0x42);
    e.window_surface.pixels.fill(0x42);
    e.opening.opening_row = 7;
    e.opening.opening_slots[2] = OpeningSlot{30, 5, 5};
    e.click_latch = 1;
    o.h->pass();

    EXPECT_EQ(e.mode_step, 25);
    EXPECT_EQ(e.anim_clock, 1000u);
    EXPECT_EQ(e.click_latch, 0);
    EXPECT_EQ(e.opening.opening_row, 0);
    for (const OpeningSlot& s : e.opening.opening_slots)
        EXPECT_TRUE(s.frame == 0 && s.x == 0 && s.y == 0);
    EXPECT_TRUE(pixels_are(e.work_surface, {0, 0, 640, 176}, test::anm1));
    EXPECT_TRUE(pixels_are(e.work_surface, {0, 176, 640, 304}, [](int, int) { return black; }));
    EXPECT_TRUE(pixels_are(e.screen_surface, whole_screen, [](int, int) { return black; }));
    EXPECT_TRUE(pixels_are(e.window_surface, whole_screen, [](int, int) { return black; }));
    // The keyed sheet stays in the picture buffer.
    EXPECT_EQ(e.picture_header.width, 640);
    EXPECT_EQ(e.picture_header.height, test::sheet_rows);
    EXPECT_EQ(e.music_track, 2);
    EXPECT_EQ(e.music_request, music_request::play_once);
}

// What the stage shows for the slots: black, then each slot in the order 0 to 4, unkeyed
// frames from "chr_anm1", keyed ones from the sheet without its key pixels.
std::uint32_t composed(const std::array<OpeningSlot, 5>& slots, int x, int y) {
    std::uint32_t colour = black;
    for (const OpeningSlot& s : slots) {
        if (s.x == 0 && s.y == 0) continue;
        const printed::Sprite& f = printed::sprites[std::size_t(s.frame)];
        const int dx = x - s.x, dy = y - s.y;
        if (dx < 0 || dy < 0 || dx >= f.w || dy >= f.h) continue;
        if (s.frame < 12) {
            colour = test::anm1(f.x + dx, f.y + dy);
        } else if (const std::uint32_t c = test::sheet(f.x + dx, f.y - 176 + dy); c != key_colour) {
            colour = c;
        }
    }
    return colour;
}

TEST(Opening, SlotsShowTheirFramesInOrderFromTheWorkSurfaceAndTheKeyedSheet) {
    struct Checkpoint {
        std::int32_t counter;  // after the frame that made it so: rows up to counter - 2 applied
        std::array<OpeningSlot, 5> slots;
    };
    const Checkpoint checkpoints[] = {
        // A chr_anm1 frame half off the left edge, a sheet frame cut at the right edge.
        {63, {{{1, -48, 277}, {12, 630, 260}, {}, {}, {}}}},
        // Four slots overlapping: later slots over earlier ones, their key showing what is under.
        // Slot 3 was emptied by a row at (0, 0), which leaves its frame there.
        {163, {{{9, 30, 277}, {15, 260, 240}, {29, 250, 200}, {27, 0, 0}, {34, -15, 240}}}},
        // Slot 2 emptied in turn; the wide frame 34 cut at the right edge.
        {176, {{{9, 30, 277}, {20, 510, 284}, {29, 0, 0}, {27, 0, 0}, {34, 460, 120}}}},
    };
    Opening o;
    Engine& e = o.e;
    o.set_up();
    for (const Checkpoint& c : checkpoints) {
        o.run_to_counter(c.counter);
        for (std::size_t i = 0; i < 5; ++i) {
            const OpeningSlot& got = e.opening.opening_slots[i];
            EXPECT_EQ((std::array{got.frame, got.x, got.y}),
                      (std::array{c.slots[i].frame, c.slots[i].x, c.slots[i].y}))
                << "slot " << i << " at " << c.counter;
        }
        const auto expected = [&](int x, int y) { return composed(c.slots, x, y); };
        EXPECT_TRUE(pixels_are(e.screen_surface, stage, expected)) << "at " << c.counter;
        EXPECT_TRUE(pixels_are(e.window_surface, stage, expected)) << "at " << c.counter;
        EXPECT_TRUE(pixels_are(e.window_surface, below_stage, [](int, int) { return black; }));
    }
}

// Every frame of the unclicked opening on the virtual clock: the frame that makes the counter c
// comes 51 ms after the one before, c - 25 frames after the set-up, and shows the printed rows
// up to step c - 2 in their slots, each sprite taken from its printed rectangle of the sheets.
TEST(Opening, EveryFrameShowsThePrintedRowsAtTheirTimes) {
    Opening o;
    Engine& e = o.e;
    o.set_up();
    const std::uint32_t set_up_at = o.h->platform.now_ms();
    std::array<OpeningSlot, 5> slots{};
    std::size_t next_row = 0;
    for (std::int32_t counter = 26; counter <= 240; ++counter) {
        const std::uint32_t due = set_up_at + 51 * std::uint32_t(counter - 25);
        o.h->platform.set_clock(due - 1);
        (void)run_mode_step(e);
        ASSERT_EQ(e.mode_step, counter - 1) << "a frame only 50 ms after the one before";
        o.h->platform.set_clock(due);
        (void)run_mode_step(e);
        if (counter < 240) {
            ASSERT_EQ(e.game_mode, mode::opening);
            ASSERT_EQ(e.mode_step, counter);
        } else {
            ASSERT_EQ(e.game_mode, mode::title);  // the last frame is still drawn
        }

        if (next_row < printed::choreography.size() &&
            printed::choreography[next_row].step == counter - 2) {
            const printed::Row& r = printed::choreography[next_row++];
            slots[std::size_t(printed::sprites[std::size_t(r.frame)].slot)] = {r.frame, r.x, r.y};
        }
        for (std::size_t i = 0; i < 5; ++i) {
            const OpeningSlot& got = e.opening.opening_slots[i];
            ASSERT_EQ((std::array{got.frame, got.x, got.y}),
                      (std::array{slots[i].frame, slots[i].x, slots[i].y}))
                << "slot " << i << " at " << counter;
        }
        const auto expected = [&](int x, int y) { return composed(slots, x, y); };
        ASSERT_TRUE(pixels_are(e.screen_surface, stage, expected)) << "at " << counter;
        ASSERT_TRUE(pixels_are(e.window_surface, stage, expected)) << "at " << counter;
    }
    EXPECT_EQ(next_row, printed::choreography.size());
    EXPECT_EQ(e.opening.opening_row, std::int32_t(printed::choreography.size()));
    EXPECT_TRUE(pixels_are(e.window_surface, below_stage, [](int, int) { return black; }));
}

TEST(Opening, UnclickedItRuns215FramesWithItsSoundsAtTheirSteps) {
    Opening o;
    Engine& e = o.e;
    o.set_up();
    int frames = 0;
    std::vector<std::int32_t> sound_steps;
    std::uint32_t frame_time = e.anim_clock;
    while (e.game_mode == mode::opening) {
        const std::size_t sounds = o.h->platform.cd.waves.size();
        o.next_frame();
        if (e.game_mode == mode::opening) {
            // Each frame as soon as it is due: more than 50 ms after the one before.
            EXPECT_EQ(e.anim_clock, frame_time + 51) << "frame " << frames;
            frame_time = e.anim_clock;
        }
        ++frames;
        if (o.h->platform.cd.waves.size() != sounds) sound_steps.push_back(e.mode_step);
        ASSERT_LT(frames, 300);
    }
    EXPECT_EQ(frames, 215);
    EXPECT_EQ(sound_steps, (std::vector<std::int32_t>{161, 199, 211}));
    const auto& waves = o.h->platform.cd.waves;
    ASSERT_EQ(waves.size(), 3u);
    const auto bytes = [](int id) {
        const auto w = wave_resource(id);
        return std::vector<std::uint8_t>(w.begin(), w.end());
    };
    EXPECT_EQ(waves[0].bytes, bytes(127));
    EXPECT_EQ(waves[1].bytes, bytes(110));
    EXPECT_EQ(waves[2].bytes, bytes(110));

    EXPECT_EQ(e.game_mode, mode::title);
    EXPECT_EQ(e.mode_step, 0);
    EXPECT_EQ(e.anim_clock, frame_time + 51);  // the last frame
    EXPECT_EQ(e.mode_clock, e.anim_clock + 3500);
    EXPECT_EQ(e.music_track, 0);
    EXPECT_EQ(e.music_request, music_request::stop);
    EXPECT_EQ(e.pending_effect, 4);  // the logo comes through white, in the same pass
}

TEST(Opening, AClickEndsItAtTheNextDueFrameWithTheLogoAndTheMenuFollows) {
    Opening o;
    Engine& e = o.e;
    o.set_up();
    o.run_to_counter(65);
    EXPECT_EQ(o.h->platform.cd.playing_track(), 2);
    const std::uint32_t last_frame = e.anim_clock;
    o.h->platform.push(Message{.type = MessageType::left_down, .x = 300, .y = 200});
    o.h->drain();
    EXPECT_EQ(e.click_latch, 1);
    EXPECT_EQ(e.game_mode, mode::opening);  // no frame due yet

    // The next due frame, on its own so that its picture can be seen before the transition.
    o.h->platform.set_clock(last_frame + 50);
    (void)run_mode_step(e);
    EXPECT_EQ(e.mode_step, 65);
    o.h->platform.set_clock(last_frame + 51);
    (void)run_mode_step(e);
    EXPECT_EQ(e.game_mode, mode::title);
    EXPECT_EQ(e.mode_step, 0);
    EXPECT_EQ(e.click_latch, 0);
    EXPECT_EQ(e.pending_effect, 2);
    EXPECT_EQ(e.mode_clock, last_frame + 51 + 3500);
    EXPECT_EQ(e.music_track, 0);
    EXPECT_EQ(e.music_request, music_request::stop);
    EXPECT_TRUE(o.h->platform.cd.waves.empty());
    // The frame of that pass was drawn before the end, with the row of step 64.
    const std::array<OpeningSlot, 5> slots{{{1, -48, 277}, {12, 600, 260}, {}, {}, {}}};
    EXPECT_TRUE(
        pixels_are(e.screen_surface, stage, [&](int x, int y) { return composed(slots, x, y); }));

    // Through white the logo comes; the title then shows its menu at once.
    run_main_loop_pass(e);
    EXPECT_EQ(e.pending_effect, 4);
    run_main_loop_pass(e);
    EXPECT_EQ(e.pending_effect, 0);
    EXPECT_TRUE(pixels_are(e.window_surface, whole_screen, test::logo));
    run_main_loop_pass(e);
    EXPECT_EQ(e.mode_step, 1);
    EXPECT_EQ(e.music_track, 3);
    EXPECT_TRUE(pixels_are(e.window_surface, whole_screen, test::top_menu));
}

}  // namespace
}  // namespace mirune
