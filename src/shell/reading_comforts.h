#pragma once
// The desktop's comforts of reading, beside what the game itself offers:
//
// - Auto mode (the key A, on and off): once a message has been revealed whole and the story
//   waits for a click after it, the click comes by itself after a base time plus a time for
//   each of the message's characters. It never clicks a choice list, a box, a screen or the
//   button bar, and any click or key of the reader ends it.
// - A record of the messages shown, by their script positions, kept in a file of its own
//   (shell/read_record.h) for the game's script.
// - Skipping (the skip button, or the skip key held) stops at the first message never shown
//   before, unless the reader asks to skip unread text too. Only where a record is kept.
//
// They change the engine only as the reader's clicks change it: a click is a press and a
// release handed to the window procedure as the mouse gives them. None of them touches the
// save file.

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>

#include "engine/engine.h"
#include "engine/progress.h"
#include "platform/platform.h"
#include "shell/read_record.h"

namespace mirune {

// What the command line chooses; the platform's reader_pace, when it has one, stands for the
// pace and skip_unread. The defaults change nothing of the game: auto mode off and no record
// kept.
struct ReadingOptions {
    bool auto_mode = false;                             // auto mode on from the start
    std::uint32_t auto_base_ms = default_auto_base_ms;  // auto mode's wait after every message
    std::uint32_t auto_per_character_ms = default_auto_per_character_ms;  // and per character
    bool skip_unread = false;               // skipping runs on through unread messages too
    std::filesystem::path read_record_dir;  // where the record is kept; empty: none
};

class ReadingComforts {
  public:
    // `report` hears of a record that could not be read or written, one line each.
    explicit ReadingComforts(Engine& e, ReadingOptions options = {},
                             std::ostream& report = std::cerr);
    // Writes what is not written yet.
    ~ReadingComforts();
    ReadingComforts(const ReadingComforts&) = delete;
    ReadingComforts& operator=(const ReadingComforts&) = delete;

    // At the start of a main-loop pass, after the game has started: notes the message shown,
    // stops skipping at an unread one, and clicks for auto mode when it is due (else notes when
    // it will be, for the idle wait).
    Progress before_pass();
    // The held skip key as skipping may see it: after a stop at an unread message the key
    // counts again only once it has been let go.
    bool skip_key_counts(bool held);
    // A message the window is about to get: true when it was the comforts' own key and is used
    // up; a press of the reader's ends auto mode.
    bool take_message(const Message& message);

    bool auto_mode_on() const { return auto_on_; }
    // Turns auto mode on or off, and its mark on the desktop with it.
    void set_auto_mode(bool on);
    // Whether the message at script position `position` has been shown (always false without
    // a record).
    bool was_read(std::int32_t position) const;

  private:
    void open_record();
    void note_message_shown();
    Progress run_auto_mode();
    void write_record();
    ReaderPace pace() const;

    Engine& e_;
    ReadingOptions options_;
    std::ostream& report_;
    bool auto_on_;
    bool record_opened_ = false;
    std::optional<ReadRecord> record_;
    bool unwritten_ = false;
    bool write_reported_ = false;
    bool skip_key_held_back_ = false;
    std::optional<std::uint32_t> wait_began_;  // when the click wait auto mode times began
    std::uint32_t wait_ms_ = 0;                // how long that wait lasts, fixed as it begins
};

}  // namespace mirune
