#pragma once
// Helpers of the music tests: the main loop's music step run alone, and the record of what
// reached the simulated disc.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "music/cd_audio.h"
#include "platform/headless/headless_platform.h"

namespace mirune::test {

// Passes of the main loop's music step, 10 ms apart, for `ms` milliseconds.
inline void run_music_for(Engine& e, HeadlessPlatform& p, std::uint32_t ms) {
    for (std::uint32_t t = 0; t < ms; t += 10) {
        (void)poll_music_when_due(e);
        p.advance(10);
    }
}

// The commands the device received since `from` (an index into its record), as texts.
inline std::vector<std::string> commands_since(const HeadlessPlatform& p, std::size_t from) {
    std::vector<std::string> texts;
    for (std::size_t i = from; i < p.cd.commands.size(); ++i)
        texts.push_back(p.cd.commands[i].text);
    return texts;
}

// The same without the poll's status queries: what changed the device.
inline std::vector<std::string> actions_since(const HeadlessPlatform& p, std::size_t from) {
    std::vector<std::string> texts;
    for (const auto& text : commands_since(p, from))
        if (text.rfind("status", 0) != 0) texts.push_back(text);
    return texts;
}

// The virtual times of the play commands the device received.
inline std::vector<std::uint32_t> play_times(const HeadlessPlatform& p) {
    std::vector<std::uint32_t> times;
    for (const auto& c : p.cd.commands)
        if (c.text.rfind("play", 0) == 0) times.push_back(c.at_ms);
    return times;
}

}  // namespace mirune::test
