#pragma once
// A fresh engine on the headless backend over a game directory that the test fills.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "platform/headless/headless_platform.h"
#include "support/temp_dir.h"

namespace mirune::test {

// Writes "scene00.bdt" and "indexw.dat" from script text in which a line "*NAME" marks a label
// at the next byte (the line itself is not part of the script). Lines end with CR LF. The text
// is taken as Shift-JIS bytes.
void write_script(const TempDir& dir, std::string_view text);

// The pictures that start-up keeps, as plain 16-bit files of the right sizes.
void write_kept_pictures(const TempDir& dir);

// A 16-bit ".BBM" picture of the given size whose pixels come from `pixel(x, y)` (x1r5g5b5),
// (x, y) in top-down picture coordinates.
void write_bbm(const TempDir& dir, std::string_view name, int width, int height,
               std::uint16_t (*pixel)(int x, int y));
// A 24-bit ".bmp" picture; `pixel` gives 0xRRGGBB.
void write_bmp(const TempDir& dir, std::string_view name, int width, int height,
               std::uint32_t (*pixel)(int x, int y));

struct EngineHarness {
    explicit EngineHarness(HeadlessPlatform::Options options = {});

    TempDir dir;
    HeadlessPlatform platform;
    std::unique_ptr<Engine> engine;

    // An engine on a desktop of `depth` bits with its surfaces made, without a game.
    static std::unique_ptr<EngineHarness> with_surfaces(int depth);

    Engine& e() { return *engine; }
    // A minimal playable game: the kept pictures and a script.
    void write_game(std::string_view script);
    // Runs start-up; true when the game is ready for the main loop, false when start-up failed
    // (and posted the window's destruction).
    bool start();
    // Main-loop passes at this instant: an idle pass does not move the clock.
    void pass(int count = 1);
    // Passes until `ms` of the virtual clock have passed (idle passes jump ahead).
    void run_for(std::uint32_t ms);
    // Passes until the queued messages are handled, without letting time pass.
    void drain();
};

}  // namespace mirune::test
