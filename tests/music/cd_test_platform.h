/*
 * Lets the music code run against a simulated disc in virtual time. The platform owns one clock,
 * which the device reads through a callback, so moving the clock is what makes a track progress
 * and end. The CD overrides forward to that device, whose record of commands the helpers at the
 * end read back from an index noted earlier.
 */
#pragma once
// A platform for the music tests: a virtual clock and the headless CD-audio device, with every
// other service trivial. Message boxes are recorded and answered OK.

#include <cstdint>
#include <string>
#include <vector>

#include "music/cd_audio.h"
#include "platform/headless/headless_cd.h"
#include "platform/platform.h"
#include "shell/engine.h"

namespace mirune::test {

class CdTestPlatform : public Platform {
public:
    struct Box {
        std::string text;
        std::string caption;
        Buttons buttons = Buttons::ok;
        Icon icon = Icon::none;
    };

    std::uint32_t clock = 1000;
    // The callback holds this object's address, so the platform must stay where it was
    // constructed. The clock is declared first so that it already has its value when the device is
    // built.
    HeadlessCd cd{[this] { return clock; }};
    std::vector<Box> boxes;

    std::uint32_t now_ms() override { return clock; }
    void wait_until(std::uint32_t t) override {
        // The signed difference keeps the clock from going backwards and works across the
        // counter's wrap: from 0xFFFFFFF0 to 0x10 it is 32, so the clock moves. Deadlines must lie
        // less than 2^31 ms ahead.
        if (static_cast<std::int32_t>(t - clock) > 0) clock = t;
    }
    void wait_for_message(std::uint32_t t, bool has_deadline) override {
        // Without a deadline this returns at once and virtual time stands still.
        if (has_deadline) wait_until(t);
    }
    int desktop_depth() override { return 24; }
    int screen_width() override { return 1280; }
    int screen_height() override { return 1024; }
    void show_window() override {}
    void set_arrangement(Arrangement) override {}
    void fit_window() override {}
    void switch_display_to_640x480() override {}
    void restore_display_mode() override {}
    void show(const FrameView&, const Rect&) override {}
    Point pointer() override { return {}; }
    bool peek_message(Message&) override { return false; }
    void post_message(const Message&) override {}
    void discard_input() override {}
    Answer message_box(std::string_view text, std::string_view caption, Buttons buttons,
                       Icon icon) override {
        boxes.push_back(Box{std::string(text), std::string(caption), buttons, icon});
        return Answer::ok;
    }
    void menu_changed(const MenuModel&) override {}
    std::string find_cd_drive() override { return cd.find_cd_drive(); }
    std::uint32_t cd_open(std::string_view drive) override { return cd.cd_open(drive); }
    void cd_set_time_format_tmsf(std::uint32_t device) override { cd.cd_set_time_format_tmsf(device); }
    std::uint32_t cd_track_length(std::uint32_t device, int track) override {
        return cd.cd_track_length(device, track);
    }
    bool cd_mode(std::uint32_t device, CdMode& mode) override { return cd.cd_mode(device, mode); }
    bool cd_current_track(std::uint32_t device, int& track) override {
        return cd.cd_current_track(device, track);
    }
    void cd_play(std::uint32_t device, std::uint32_t from, std::uint32_t to) override {
        cd.cd_play(device, from, to);
    }
    void cd_stop(std::uint32_t device) override { cd.cd_stop(device); }
    void cd_close(std::uint32_t device) override { cd.cd_close(device); }
    void play_wave(std::span<const std::uint8_t> wave) override { cd.play_wave(wave); }
    LocalTime local_time() override { return {}; }
};

// Passes of the main loop's music step, 10 ms apart, for `ms` milliseconds.
inline void run_music_for(Engine& e, CdTestPlatform& p, std::uint32_t ms) {
    // Polling comes before the step, so the first pass sees the starting time. The span rounds up
    // to whole steps: 25 ms gives three passes and moves the clock by 30.
    for (std::uint32_t t = 0; t < ms; t += 10) {
        poll_music_when_due(e);
        p.clock += 10;
    }
}

// The commands the device received since `from` (an index into its record), as texts.
inline std::vector<std::string> commands_since(const CdTestPlatform& p, std::size_t from) {
    std::vector<std::string> texts;
    for (std::size_t i = from; i < p.cd.commands.size(); ++i) texts.push_back(p.cd.commands[i].text);
    return texts;
}

// The same without the poll's status queries: what changed the device.
inline std::vector<std::string> actions_since(const CdTestPlatform& p, std::size_t from) {
    std::vector<std::string> texts;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // "status mode" is dropped, "stop" stays.
    for (const auto& text : commands_since(p, from))
        if (text.rfind("status", 0) != 0) texts.push_back(text);
    return texts;
}

}  // namespace mirune::test
