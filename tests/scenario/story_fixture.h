#pragma once
// A started engine over a small story script, and helpers to look at its state: Shift-JIS text
// from UTF-8, pixels of the 24-bit surfaces, and the position of a script line.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/game_modes.h"
#include "formats/sjis.h"
#include "scenario/interpreter.h"
#include "support/engine_harness.h"
#include "support/sjis_text.h"

namespace mirune::test {

// An engine on the headless backend (24-bit desktop) started over `script`, which must begin
// with the label line "*101-10". Pictures may be added to `h.dir` at any time.
struct Story {
    explicit Story(std::string_view script) {
        h.write_game(script);
        started = h.start();
    }

    EngineHarness h;
    bool started = false;

    Engine& e() { return h.e(); }
    // Calls of the interpreter alone, as the main loop makes them while nothing is awaited.
    void step(int count = 1) {
        for (int i = 0; i < count; ++i) (void)run_script_step(h.e());
    }
    // The byte at the script position.
    char at() const {
        return static_cast<char>(
            h.engine->script_image[static_cast<std::size_t>(h.engine->script_pos)]);
    }
    // Steps until the interpreter waits for something or `limit` calls were made.
    void step_until_wait(int limit = 10'000) {
        for (int i = 0; i < limit && e().wait_kind == wait::none && e().game_mode < mode::opening;
             ++i)
            step();
    }
};

// Where `text` first occurs in the loaded script (the script is searched from `from`).
inline std::int32_t script_offset(const Engine& e, std::string_view text, std::size_t from = 0) {
    const std::string_view image(reinterpret_cast<const char*>(e.script_image.data()),
                                 e.script_image.size());
    const std::size_t at = image.find(text, from);
    if (at == std::string_view::npos) throw std::runtime_error("not in the script");
    return static_cast<std::int32_t>(at);
}

// The 0xRRGGBB colour at (x, y) of a 24-bit surface.
inline std::uint32_t rgb_at(const Surface& s, int x, int y) {
    const std::uint8_t* p = s.at(x, y);
    return std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
}

}  // namespace mirune::test
