#pragma once
// The save file "mirune.sav": exactly 4,664 bytes, eleven records of 424 bytes. Records 0 to 9
// are the slots (slot k at byte 424 * k), record 10 at byte 4,240 is the system record. Integers
// are 32-bit signed little-endian; texts are Shift-JIS, zero-terminated in their fields. The
// bytes no field covers are kept in `unused_*` members, so decoding and encoding again gives
// back the stored bytes exactly.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "formats/script_grammar.h"

namespace mirune {

constexpr std::size_t save_record_bytes = 424;
constexpr int save_slot_count = 10;
constexpr std::size_t save_file_bytes = 4'664;
constexpr std::size_t system_record_offset = save_record_bytes * save_slot_count;  // 4,240
constexpr std::size_t saved_flag_count = grammar::flag_count;
constexpr std::size_t saved_speaker_name_bytes = 9;
constexpr std::size_t save_stamp_bytes = 20;
constexpr std::size_t saved_layer_name_bytes = 16;

constexpr std::size_t slot_record_offset(int slot) {
    return save_record_bytes * static_cast<std::size_t>(slot);
}

using RecordBytes = std::array<std::uint8_t, save_record_bytes>;

struct SlotRecord {
    std::int32_t command_pos = 0;  // restored into script_pos
    std::int32_t subject = 0;
    std::int32_t text_speed = 0;
    std::array<std::uint8_t, saved_speaker_name_bytes> speaker_name{};
    std::array<std::uint8_t, save_stamp_bytes> save_stamp{};  // zero first byte: the slot is empty
    std::array<std::uint8_t, 3> unused_41{};
    std::int32_t music_track = 0;
    std::int32_t music_loop = 0;
    std::int32_t music_state = 0;
    std::array<std::array<std::uint8_t, saved_layer_name_bytes>, 3> layer_names{};
    std::array<std::int32_t, 2> layer_x{};
    std::array<std::int32_t, 2> layer_y{};
    std::int32_t question_set = 0;
    std::int32_t hovered_choice = 0;
    std::int32_t question_pos = 0;
    std::array<std::array<std::int32_t, 4>, 4> choice_limits{};  // [set - 1][choice - 1]
    std::array<std::array<std::int32_t, 4>, 4> choice_counts{};
    std::array<std::uint8_t, saved_flag_count> story_flags{};
    std::array<std::uint8_t, 3> unused_421{};

    bool used() const { return save_stamp[0] != 0; }
    bool operator==(const SlotRecord&) const = default;
};

struct SystemRecord {
    std::int32_t full_screen = 0;
    std::int32_t skip_kind = 0;
    std::int32_t text_speed = 0;
    std::array<std::uint8_t, 32> unused_12{};
    std::int32_t fade_speed = 0;
    std::array<std::uint8_t, 4> unused_48{};
    std::int32_t music_state = 0;
    std::array<std::uint8_t, 204> unused_56{};
    std::array<std::uint8_t, saved_flag_count> cg_seen{};  // 1 seen, anything else not
    std::array<std::uint8_t, 3> unused_421{};

    bool operator==(const SystemRecord&) const = default;
};

struct SaveFile {
    std::array<SlotRecord, save_slot_count> slots{};
    SystemRecord system{};

    bool operator==(const SaveFile&) const = default;
};

// Decoders read the first 424 (or 4,664) bytes of any span; bytes past its end read as zero.
SlotRecord decode_slot_record(std::span<const std::uint8_t> bytes);
SystemRecord decode_system_record(std::span<const std::uint8_t> bytes);
SaveFile decode_save_file(std::span<const std::uint8_t> bytes);

RecordBytes encode_slot_record(const SlotRecord& record);
RecordBytes encode_system_record(const SystemRecord& record);
std::vector<std::uint8_t> encode_save_file(const SaveFile& file);  // 4,664 bytes

// The stamp of a slot saved at that local time: "%02d/%02d/%02d %02d:%02d" of the year modulo 100,
// month, day, hour and minute, then zero bytes.
std::array<std::uint8_t, save_stamp_bytes> make_save_stamp(int year, int month, int day, int hour,
                                                           int minute);

}  // namespace mirune
