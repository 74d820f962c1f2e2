/*
 * Translates save records between their 424 stored bytes and structs, field by field at fixed
 * offsets. Each decoder first copies its input into a full zero-filled record, so short input
 * needs no checks at the single fields. Each encoder mirrors its decoder line for line, and a
 * field added to one must be added to the other, or saving a loaded file would lose it. The save
 * file functions apply the record functions to the ten slots and then to the system record.
 */
#include "formats/save_records.h"

#include <algorithm>
#include <cstdio>

#include "formats/little_endian.h"

namespace mirune {

namespace {

// Field offsets of the slot record.
namespace slot {
// The fields lie end to end and cover the whole record: `save_stamp` takes bytes 21 to 40,
// `unused_41` bytes 41 to 43, which brings `music_track` to 44, a multiple of 4. The three layer
// names fill 56 to 103, the two tables of 64 bytes 132 to 259, and `unused_421` ends at byte 423.
constexpr std::size_t command_pos = 0, subject = 4, text_speed = 8, speaker_name = 12,
                      save_stamp = 21, unused_41 = 41, music_track = 44, music_loop = 48,
                      music_state = 52, layer_names = 56, layer_x = 104, layer_y = 112,
                      question_set = 120, hovered_choice = 124, question_pos = 128,
                      choice_limits = 132, choice_counts = 196, story_flags = 260, unused_421 = 421;
}
// Field offsets of the system record.
namespace sys {
// These fields also leave no gap: `unused_12` has 32 bytes up to 44, `unused_56` has 204 bytes up
// to 260, and the 161 bytes of `cg_seen` end at 421. Changing the length of one array means moving
// every offset after it.
constexpr std::size_t full_screen = 0, skip_kind = 4, text_speed = 8, unused_12 = 12,
                      fade_speed = 44, unused_48 = 48, music_state = 52, unused_56 = 56,
                      cg_seen = 260, unused_421 = 421;
}

// Copies at most one record: longer input is cut at 424 bytes and shorter input leaves zeros
// behind it. The getters below can therefore read any field offset without looking at the input's
// length.
RecordBytes first_record(std::span<const std::uint8_t> bytes) {
    RecordBytes raw{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), raw.size()), raw.begin());
    return raw;
}

// The cast keeps the bit pattern, so stored bytes FF FF FF FF come back as -1.
std::int32_t get_i32(const RecordBytes& r, std::size_t at) {
    return static_cast<std::int32_t>(read_u32(&r[at]));
}
void put_i32(RecordBytes& r, std::size_t at, std::int32_t v) {
    write_u32(&r[at], static_cast<std::uint32_t>(v));
}

// The length comes from the array's type, so the field's declaration in the struct decides how
// many bytes are read. `at + N` must not pass the record's 424 bytes; nothing checks it here.
template <std::size_t N>
void get_bytes(const RecordBytes& r, std::size_t at, std::array<std::uint8_t, N>& field) {
    std::copy_n(r.begin() + static_cast<std::ptrdiff_t>(at), N, field.begin());
}
template <std::size_t N>
void put_bytes(RecordBytes& r, std::size_t at, const std::array<std::uint8_t, N>& field) {
    std::copy(field.begin(), field.end(), r.begin() + static_cast<std::ptrdiff_t>(at));
}

// Tables are stored row by row, 16 bytes to a row. Row 1, column 2 of `choice_limits` is at 132 +
// 4 * (4 * 1 + 2) = 156.
void get_table(const RecordBytes& r, std::size_t at,
               std::array<std::array<std::int32_t, 4>, 4>& table) {
    for (std::size_t row = 0; row < 4; ++row)
        for (std::size_t col = 0; col < 4; ++col)
            table[row][col] = get_i32(r, at + 4 * (4 * row + col));
}
void put_table(RecordBytes& r, std::size_t at,
               const std::array<std::array<std::int32_t, 4>, 4>& table) {
    for (std::size_t row = 0; row < 4; ++row)
        for (std::size_t col = 0; col < 4; ++col)
            put_i32(r, at + 4 * (4 * row + col), table[row][col]);
}

}  // namespace

// Values are taken as stored, with no range check, so a damaged record decodes too and the caller
// has to judge the numbers. Empty input gives an all-zero record, whose `used()` is false.
SlotRecord decode_slot_record(std::span<const std::uint8_t> bytes) {
    const RecordBytes r = first_record(bytes);
    SlotRecord s;
    s.command_pos = get_i32(r, slot::command_pos);
    s.subject = get_i32(r, slot::subject);
    s.text_speed = get_i32(r, slot::text_speed);
    get_bytes(r, slot::speaker_name, s.speaker_name);
    get_bytes(r, slot::save_stamp, s.save_stamp);
    get_bytes(r, slot::unused_41, s.unused_41);
    s.music_track = get_i32(r, slot::music_track);
    s.music_loop = get_i32(r, slot::music_loop);
    s.music_state = get_i32(r, slot::music_state);
    // The names start at 56, 72 and 88.
    for (std::size_t i = 0; i < s.layer_names.size(); ++i)
        get_bytes(r, slot::layer_names + saved_layer_name_bytes * i, s.layer_names[i]);
    for (std::size_t i = 0; i < 2; ++i) {
        s.layer_x[i] = get_i32(r, slot::layer_x + 4 * i);
        s.layer_y[i] = get_i32(r, slot::layer_y + 4 * i);
    }
    s.question_set = get_i32(r, slot::question_set);
    s.hovered_choice = get_i32(r, slot::hovered_choice);
    s.question_pos = get_i32(r, slot::question_pos);
    get_table(r, slot::choice_limits, s.choice_limits);
    get_table(r, slot::choice_counts, s.choice_counts);
    get_bytes(r, slot::story_flags, s.story_flags);
    get_bytes(r, slot::unused_421, s.unused_421);
    return s;
}

// Writes every byte of the record, the unused ones included, which is what makes decoding and
// encoding again an exact round trip.
RecordBytes encode_slot_record(const SlotRecord& s) {
    RecordBytes r{};
    put_i32(r, slot::command_pos, s.command_pos);
    put_i32(r, slot::subject, s.subject);
    put_i32(r, slot::text_speed, s.text_speed);
    put_bytes(r, slot::speaker_name, s.speaker_name);
    put_bytes(r, slot::save_stamp, s.save_stamp);
    put_bytes(r, slot::unused_41, s.unused_41);
    put_i32(r, slot::music_track, s.music_track);
    put_i32(r, slot::music_loop, s.music_loop);
    put_i32(r, slot::music_state, s.music_state);
    for (std::size_t i = 0; i < s.layer_names.size(); ++i)
        put_bytes(r, slot::layer_names + saved_layer_name_bytes * i, s.layer_names[i]);
    for (std::size_t i = 0; i < 2; ++i) {
        put_i32(r, slot::layer_x + 4 * i, s.layer_x[i]);
        put_i32(r, slot::layer_y + 4 * i, s.layer_y[i]);
    }
    put_i32(r, slot::question_set, s.question_set);
    put_i32(r, slot::hovered_choice, s.hovered_choice);
    put_i32(r, slot::question_pos, s.question_pos);
    put_table(r, slot::choice_limits, s.choice_limits);
    put_table(r, slot::choice_counts, s.choice_counts);
    put_bytes(r, slot::story_flags, s.story_flags);
    put_bytes(r, slot::unused_421, s.unused_421);
    return r;
}

SystemRecord decode_system_record(std::span<const std::uint8_t> bytes) {
    const RecordBytes r = first_record(bytes);
    SystemRecord s;
    s.full_screen = get_i32(r, sys::full_screen);
    s.skip_kind = get_i32(r, sys::skip_kind);
    s.text_speed = get_i32(r, sys::text_speed);
    get_bytes(r, sys::unused_12, s.unused_12);
    s.fade_speed = get_i32(r, sys::fade_speed);
    get_bytes(r, sys::unused_48, s.unused_48);
    s.music_state = get_i32(r, sys::music_state);
    get_bytes(r, sys::unused_56, s.unused_56);
    get_bytes(r, sys::cg_seen, s.cg_seen);
    get_bytes(r, sys::unused_421, s.unused_421);
    return s;
}

RecordBytes encode_system_record(const SystemRecord& s) {
    RecordBytes r{};
    put_i32(r, sys::full_screen, s.full_screen);
    put_i32(r, sys::skip_kind, s.skip_kind);
    put_i32(r, sys::text_speed, s.text_speed);
    put_bytes(r, sys::unused_12, s.unused_12);
    put_i32(r, sys::fade_speed, s.fade_speed);
    put_bytes(r, sys::unused_48, s.unused_48);
    put_i32(r, sys::music_state, s.music_state);
    put_bytes(r, sys::unused_56, s.unused_56);
    put_bytes(r, sys::cg_seen, s.cg_seen);
    put_bytes(r, sys::unused_421, s.unused_421);
    return r;
}

// A short file still gives all ten slots. With 500 bytes, slot 0 is complete, slot 1 has its first
// 76 bytes and zeros after them, and the later slots and the system record are all zero.
SaveFile decode_save_file(std::span<const std::uint8_t> bytes) {
    // `subspan` must not be given an offset past the end, so a record that starts there becomes an
    // empty span.
    auto record = [&](std::size_t offset) {
        return offset < bytes.size() ? bytes.subspan(offset) : std::span<const std::uint8_t>{};
    };
    SaveFile file;
    for (int k = 0; k < save_slot_count; ++k)
        file.slots[k] = decode_slot_record(record(slot_record_offset(k)));
    file.system = decode_system_record(record(system_record_offset));
    return file;
}

// Slot 9 goes to byte 3,816 and the system record to 4,240; its end at 4,664 is the end of the
// buffer, so the copies never write past it.
std::vector<std::uint8_t> encode_save_file(const SaveFile& file) {
    std::vector<std::uint8_t> bytes(save_file_bytes, 0);
    for (int k = 0; k < save_slot_count; ++k) {
        const RecordBytes r = encode_slot_record(file.slots[k]);
        std::copy(r.begin(), r.end(),
                  bytes.begin() + static_cast<std::ptrdiff_t>(slot_record_offset(k)));
    }
    const RecordBytes r = encode_system_record(file.system);
    std::copy(r.begin(), r.end(),
              bytes.begin() + static_cast<std::ptrdiff_t>(system_record_offset));
    return bytes;
}

std::array<std::uint8_t, save_stamp_bytes> make_save_stamp(int year, int month, int day, int hour,
                                                           int minute) {
    char text[64] = {};
    // Adding 100 before the second modulo keeps the year at 0 to 99 even when it is negative: 2024
    // gives 24 and -1 gives 99. A usual stamp such as "24/03/05 09:07" has 14 characters, which
    // leaves six zero bytes.
    std::snprintf(text, sizeof text, "%02d/%02d/%02d %02d:%02d", ((year % 100) + 100) % 100, month,
                  day, hour, minute);
    std::array<std::uint8_t, save_stamp_bytes> stamp{};
    // Out-of-range parts would widen the text; it is cut to leave the zero terminator.
    for (std::size_t i = 0; i + 1 < stamp.size() && text[i] != 0; ++i)
        stamp[i] = static_cast<std::uint8_t>(text[i]);
    return stamp;
}

}  // namespace mirune
