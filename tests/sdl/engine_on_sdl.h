#pragma once
// The engine on the desktop backend, over a small game of a test's own: for the tests of what
// the desktop adds around the game (resizing, held skip, screenshots, the backlog, focus).

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "sdl/sdl_harness.h"
#include "shell/held_skip.h"
#include "shell/main_loop.h"
#include "shell/start_up.h"
#include "support/engine_harness.h"
#include "support/temp_dir.h"

namespace mirune::test {

struct EngineOnSdl {
    TempDir dir;
    std::unique_ptr<SdlPlatform> platform;
    std::unique_ptr<Engine> engine;
    HeldSkip held_skip;  // the desktop's main loop looks at the held skip key

    // Writes the game (the kept pictures and `script`), opens the window and starts the game;
    // false when something of that failed (the test has then failed already).
    bool start(std::string_view script, SdlOptions options = {.scale = 1}) {
        write_script(dir, script);
        write_kept_pictures(dir);
        options.game_dir = dir.path();
        platform = open_window(options);
        if (!platform) return false;
        engine = std::make_unique<Engine>(*platform, dir.path());
        const bool ready = start_up(*engine) == StartUp::ready;
        EXPECT_TRUE(ready);
        return ready;
    }

    Engine& e() { return *engine; }

    // Main-loop passes for `ms` of the clock.
    void run_for(int ms) {
        const std::uint32_t end = platform->now_ms() + std::uint32_t(ms);
        while (static_cast<std::int32_t>(end - platform->now_ms()) > 0)
            ASSERT_TRUE(run_main_loop_pass(*engine, held_skip));
    }

    // Passes until `done` holds, at most `timeout_ms`; whether it came to hold.
    template <class Done>
    bool run_until(Done done, int timeout_ms = 5000) {
        const std::uint32_t end = platform->now_ms() + std::uint32_t(timeout_ms);
        while (!done()) {
            if (static_cast<std::int32_t>(end - platform->now_ms()) <= 0) return false;
            if (!run_main_loop_pass(*engine, held_skip)) return false;
        }
        return true;
    }

    // The first line of the message in the message window.
    std::string message() const { return std::string(engine->message_text[0].data()); }
};

}  // namespace mirune::test
