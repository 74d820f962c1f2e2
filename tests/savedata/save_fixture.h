/*
 * Tests fill a SaveFile with used_slot records, encode it into mirune.sav in the harness folder,
 * and decode what the engine left there to compare it record by record. The message boxes recorded
 * by the headless platform are held against the m constants, text, caption, buttons and icon
 * alike. write_save must run before the engine starts when the file is meant to be found at
 * start-up.
 */
#pragma once
// Shared by the saved-data tests: save files made with the record writers, and a look at the
// message boxes the engine showed.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/music_states.h"
#include "formats/save_records.h"
#include "support/engine_harness.h"

namespace mirune::test {

using Bytes = std::vector<std::uint8_t>;

// Bytes past the text stay zero, but text of N bytes or more is cut to N and has no terminator:
// "bg1" in a field of 16 leaves 13 zeros, twenty nines in a field of 20 leave none.
template <std::size_t N>
std::array<std::uint8_t, N> field_text(std::string_view s) {
    std::array<std::uint8_t, N> a{};
    std::copy_n(s.begin(), std::min(s.size(), N), a.begin());
    return a;
}

template <std::size_t N>
void set_text(std::array<char, N>& field, std::string_view s) {
    // Clearing first keeps the tail of a longer earlier text from showing behind a shorter one.
    field.fill(0);
    std::copy_n(s.begin(), std::min(s.size(), N), field.begin());
}

// A used slot whose fields are all distinct.
inline SlotRecord used_slot(std::int32_t command_pos, std::string_view stamp = "98/07/15 21:03") {
    SlotRecord s;
    s.command_pos = command_pos;
    s.subject = 2;
    s.text_speed = 1;
    // Eight bytes in a field of nine, so one zero is left to end the name.
    s.speaker_name = field_text<9>("\x83\x7e\x83\x8b\x83\x6c\x82\xa9");
    s.save_stamp = field_text<20>(stamp);
    s.music_track = 7;
    s.music_loop = 1;
    s.music_state = music_state::on;
    s.layer_names = {field_text<16>("bg1"), field_text<16>("chl"), field_text<16>("chr")};
    s.layer_x = {-40, 320};
    s.layer_y = {16, 8};
    s.question_set = 1;
    s.hovered_choice = 3;
    s.question_pos = 12;
    s.choice_limits[0] = {1, 1, 2, 0};
    s.choice_counts[0] = {1, 0, 2, 0};
    s.story_flags[0] = 1;
    s.story_flags[160] = 1;
    return s;
}

inline void write_save(const EngineHarness& h, const SaveFile& file) {
    h.dir.write("mirune.sav", encode_save_file(file));
}

inline Bytes read_save(const EngineHarness& h) {
    return h.dir.read("mirune.sav");
}

inline SaveFile saved(const EngineHarness& h) {
    return decode_save_file(read_save(h));
}

// The views own nothing, so the text must outlive the box; the constants below use literals.
struct ExpectedBox {
    std::string_view text;
    std::string_view caption;
    Buttons buttons;
    Icon icon;
};

inline const ExpectedBox m1{
    "保存ファイル(mirune.sav)が壊れている可能性があります\n再度実行してください",
    "保存ファイル読取失敗", Buttons::ok, Icon::none};
inline const ExpectedBox m2{"ディスクの残り容量等を確認して\n再度実行してください",
                            "保存ファイル作成失敗", Buttons::ok, Icon::none};
inline const ExpectedBox m3{
    "データ保存ファイル(mirune.sav)が\n存在しないか破壊されています\nファイルを初期化します",
    "ファイルエラー", Buttons::ok_cancel, Icon::error};
inline const ExpectedBox m4{"データ保存を中止します", "データ保存不能", Buttons::ok, Icon::none};
inline const ExpectedBox m5{
    "データ(mirune.sav)が壊れている可能性があります\n保存のデータは保障されません",
    "保存ファイル保存失敗", Buttons::ok, Icon::none};
inline const ExpectedBox m6{
    "データ保存ファイル(mirune.sav)が\n存在しないか破壊されています\nデータ呼出を中止します",
    "データ呼出不能", Buttons::ok, Icon::error};
inline const ExpectedBox m7{"データが壊れている可能性があります", "保存ファイル呼出失敗",
                            Buttons::ok, Icon::error};

// The boxes shown from `from` on are exactly `expected`, in order.
inline void expect_boxes(const HeadlessPlatform& p, std::vector<ExpectedBox> expected,
                         std::size_t from = 0) {
    // A wrong count ends this helper before the loop could index past the recorded boxes; the
    // calling test goes on.
    ASSERT_EQ(p.boxes.size() - from, expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& box = p.boxes[from + i];
        EXPECT_EQ(box.text, expected[i].text) << "box " << i;
        EXPECT_EQ(box.caption, expected[i].caption) << "box " << i;
        EXPECT_EQ(box.buttons, expected[i].buttons) << "box " << i;
        EXPECT_EQ(box.icon, expected[i].icon) << "box " << i;
    }
}

}  // namespace mirune::test
