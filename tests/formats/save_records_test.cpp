// The save file's slot and system records: offsets, round trips and short input.

#include "formats/save_records.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "formats/little_endian.h"

namespace mirune {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The array starts as zeros, so a shorter string is padded to N. The copy does not check the
// length: s must have at most N bytes, and fewer if a terminator is to remain.
template <std::size_t N>
std::array<std::uint8_t, N> text(const std::string& s) {
    std::array<std::uint8_t, N> a{};
    std::copy(s.begin(), s.end(), a.begin());
    return a;
}

// Includes negative positions and a layer name that fills its field up to the terminator, so sign
// handling and field ends are tested along with the offsets.
SlotRecord sample_slot() {
    SlotRecord s;
    s.command_pos = 123456;
    s.subject = 2;
    s.text_speed = 1;
    s.speaker_name = text<9>("\x83\x7e\x83\x8b\x83\x6c\x82\xa9");  // eight bytes of Shift-JIS
    s.save_stamp = make_save_stamp(1998, 7, 15, 21, 3);
    s.music_track = 7;
    s.music_loop = 1;
    s.music_state = 3;
    s.layer_names = {text<16>("162-206"), text<16>("BLACK"), text<16>("0123456789abcde")};
    s.layer_x = {-40, 320};
    s.layer_y = {16, -1};
    s.question_set = 3;
    s.hovered_choice = 4;
    s.question_pos = 54321;
    // i / 4 picks the question set and i % 4 the choice: i = 6 puts 7 into choice_limits[1][2] and
    // 106 into choice_counts[1][2].
    for (int i = 0; i < 16; ++i) {
        s.choice_limits[i / 4][i % 4] = i + 1;
        s.choice_counts[i / 4][i % 4] = 100 + i;
    }
    s.story_flags[0] = 1;
    s.story_flags[160] = 1;
    return s;
}

TEST(SaveRecords, SlotFieldsLieAtTheirOffsets) {
    const RecordBytes r = encode_slot_record(sample_slot());
    // Reads four little-endian bytes and converts them to a signed value, so four 0xFF bytes give
    // -1.
    auto i32 = [&](std::size_t at) { return static_cast<std::int32_t>(read_u32(&r[at])); };
    EXPECT_EQ(i32(0), 123456);
    EXPECT_EQ(i32(4), 2);
    EXPECT_EQ(i32(8), 1);
    // The explicit length of 9 brings the closing zero into the comparison; a plain C string would
    // stop before it.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[12]), 9),
              std::string("\x83\x7e\x83\x8b\x83\x6c\x82\xa9\0", 9));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[21])), "98/07/15 21:03");
    // The stamp's 14 characters end here. Its 20-byte field runs to 41, and three unused bytes
    // bring the next number to 44.
    EXPECT_EQ(r[21 + 14], 0);
    EXPECT_EQ(i32(44), 7);
    EXPECT_EQ(i32(48), 1);
    EXPECT_EQ(i32(52), 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[56])), "162-206");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[72])), "BLACK");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[88])), "0123456789abcde");
    EXPECT_EQ(i32(104), -40);
    EXPECT_EQ(i32(108), 320);
    EXPECT_EQ(i32(112), 16);
    EXPECT_EQ(i32(116), -1);
    EXPECT_EQ(r[116], 0xFF);
    EXPECT_EQ(i32(120), 3);
    EXPECT_EQ(i32(124), 4);
    EXPECT_EQ(i32(128), 54321);
    EXPECT_EQ(i32(132), 1);          // set 1, choice 1
    // Each set takes four numbers, so set 2, choice 3 is number 4 + 2 = 6 of the table.
    EXPECT_EQ(i32(132 + 4 * 6), 7);  // set 2, choice 3
    EXPECT_EQ(i32(192), 16);         // set 4, choice 4
    EXPECT_EQ(i32(196), 100);
    EXPECT_EQ(i32(256), 115);
    EXPECT_EQ(r[260], 1);
    EXPECT_EQ(r[420], 1);
    // These bytes belong to no field: three after the stamp, and three after the flags that fill
    // the record to 424.
    for (std::size_t at : {41, 42, 43, 421, 422, 423}) EXPECT_EQ(r[at], 0) << at;
    EXPECT_EQ(decode_slot_record(r), sample_slot());
}

TEST(SaveRecords, SystemFieldsLieAtTheirOffsets) {
    SystemRecord s;
    s.full_screen = 1;
    s.skip_kind = 1;
    s.text_speed = 2;
    s.fade_speed = 1;
    s.music_state = 5;
    s.cg_seen[0] = 1;
    s.cg_seen[42] = 2;  // stored as found: only a 1 means seen, which is not this codec's business
    s.cg_seen[160] = 1;
    const RecordBytes r = encode_system_record(s);
    // The whole record is compared with zeros plus the known fields, so a stray byte anywhere
    // fails too. Text speed and music state lie at 8 and 52, as in a slot record.
    Bytes expected(424, 0);
    write_u32(&expected[0], 1);
    write_u32(&expected[4], 1);
    write_u32(&expected[8], 2);
    write_u32(&expected[44], 1);
    write_u32(&expected[52], 5);
    expected[260] = 1;
    expected[260 + 42] = 2;
    expected[420] = 1;
    EXPECT_EQ(Bytes(r.begin(), r.end()), expected);
    EXPECT_EQ(decode_system_record(r), s);
}

TEST(SaveRecords, FileHoldsTenSlotsThenTheSystemRecord) {
    // Eleven records of 424 bytes: 11 * 424 = 4664, slot 9 starts at 9 * 424 = 3816 and the system
    // record at 10 * 424 = 4240.
    EXPECT_EQ(save_file_bytes, 4664u);
    EXPECT_EQ(slot_record_offset(9), 3816u);
    EXPECT_EQ(system_record_offset, 4240u);
    SaveFile file;
    for (int k = 0; k < save_slot_count; ++k) file.slots[k].command_pos = 1000 + k;
    // Replaces the whole slot, including the 1009 from the loop, so it has to come after it.
    file.slots[9] = sample_slot();
    file.system.skip_kind = 1;
    const Bytes bytes = encode_save_file(file);
    ASSERT_EQ(bytes.size(), 4664u);
    EXPECT_EQ(read_u32(&bytes[424 * 3]), 1003u);
    EXPECT_EQ(read_u32(&bytes[3816]), 123456u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[3816 + 21])), "98/07/15 21:03");
    EXPECT_EQ(read_u32(&bytes[4240 + 4]), 1u);
    EXPECT_EQ(decode_save_file(bytes), file);

    // A file of zeros equals a default SaveFile, and its slots count as unused.
    const SaveFile zero = decode_save_file(Bytes(4664, 0));
    EXPECT_EQ(zero, SaveFile{});
    for (const SlotRecord& s : zero.slots) EXPECT_FALSE(s.used());
    EXPECT_TRUE(file.slots[9].used());
}

TEST(SaveRecords, EncodingGivesBackTheStoredBytesIncludingUnusedOnes) {
    Bytes bytes(4664);
    // The 8-bit counter wraps from 255 to 0, so the byte at offset n holds 7 + n modulo 256. At
    // 424 + 41 that is 472, stored as 216.
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{7});  // every byte, unused ones too
    EXPECT_EQ(encode_save_file(decode_save_file(bytes)), bytes);
    const SlotRecord slot = decode_slot_record(std::span(bytes).subspan(424));
    EXPECT_EQ(slot.unused_41[0], static_cast<std::uint8_t>(7 + 424 + 41));
    const SystemRecord sys = decode_system_record(std::span(bytes).subspan(4240));
    EXPECT_EQ(sys.unused_56[0], static_cast<std::uint8_t>(7 + 4240 + 56));
}

TEST(SaveRecords, ShortInputReadsAsZeroPastItsEnd) {
    Bytes bytes = encode_save_file([] {
        SaveFile f;
        f.slots[0] = sample_slot();
        f.system.fade_speed = 1;
        return f;
    }());
    const Bytes cut(bytes.begin(), bytes.begin() + 130);  // slot 0 up to inside question_pos
    const SaveFile file = decode_save_file(cut);
    EXPECT_EQ(file.slots[0].command_pos, 123456);
    EXPECT_EQ(file.slots[0].hovered_choice, 4);
    // Only the low two of the field's four bytes are left, the rest reading as zero. 54321 is
    // 0xD431 and fits in them, so it comes back whole.
    EXPECT_EQ(file.slots[0].question_pos, 54321 & 0xFFFF);
    EXPECT_EQ(file.slots[0].choice_limits[0][0], 0);
    EXPECT_EQ(file.system.fade_speed, 0);
    EXPECT_EQ(decode_save_file({}), SaveFile{});
    // 123456 is 0x01E240, so its three low bytes already hold the full value.
    EXPECT_EQ(decode_slot_record(std::span(bytes).first(3)).command_pos, 123456 & 0xFFFFFF);
}

TEST(SaveRecords, SaveStamp) {
    auto str = [](const std::array<std::uint8_t, 20>& a) {
        // Takes the whole array, so the six zeros after the 14 characters are compared as well.
        return std::string(a.begin(), a.end());
    };
    EXPECT_EQ(str(make_save_stamp(1998, 7, 15, 21, 3)),
              std::string("98/07/15 21:03") + std::string(6, '\0'));
    EXPECT_EQ(str(make_save_stamp(2005, 1, 2, 0, 0)),
              std::string("05/01/02 00:00") + std::string(6, '\0'));
    // Silly values never overrun the field and keep its terminator.
    const auto wide = make_save_stamp(2024, 123456, -5, 99999, 7);
    EXPECT_EQ(wide[19], 0);
}

}  // namespace
}  // namespace mirune
