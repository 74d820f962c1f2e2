#pragma once
// Shared by the saved-data tests and the screen fixture of the save screens' tests: save files
// made with the record writers, and a look at the message boxes the engine showed.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/music_states.h"
#include "formats/save_records.h"
#include "savedata/save_file_access.h"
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

// The save file's system calls, seen and steered for as long as this lives. Each call is
// recorded by what it is made on: "write temporary", "fsync temporary", "rename temporary
// mirune.sav", "fsync folder", "pwrite mirune.sav", "fsync mirune.sav" (any temporary file is
// "temporary"; a run of the same call, as for the records and then the tail, is recorded once).
// A call named by fail() fails with the errno given, every time, without being made.
class FileCallSpy {
  public:
    FileCallSpy() : kept_(save_file_calls()) {
        active() = this;
        save_file_calls() = {&spy_write, &spy_pwrite, &spy_fsync, &spy_renameat2};
    }
    ~FileCallSpy() {
        save_file_calls() = kept_;
        active() = nullptr;
    }
    FileCallSpy(const FileCallSpy&) = delete;
    FileCallSpy& operator=(const FileCallSpy&) = delete;

    void fail(const std::string& call, int error) { failures_[call] = error; }

    std::vector<std::string> calls;

  private:
    static FileCallSpy*& active() {
        static FileCallSpy* spy = nullptr;
        return spy;
    }
    static std::string file_name(const std::string& name) {
        return name.starts_with(temporary_name_prefix) ? "temporary" : name;
    }
    static std::string name_of(int fd) {
        struct stat st {};
        if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) return "folder";
        char target[4096];
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t n = readlink(link.c_str(), target, sizeof target);
        if (n <= 0) return "?";
        const std::string path(target, std::size_t(n));
        return file_name(path.substr(path.rfind('/') + 1));
    }
    // Records the call; false (with errno set) when it is to fail.
    static bool goes_ahead(const std::string& call) {
        FileCallSpy& spy = *active();
        if (spy.calls.empty() || spy.calls.back() != call) spy.calls.push_back(call);
        const auto failure = spy.failures_.find(call);
        if (failure == spy.failures_.end()) return true;
        errno = failure->second;
        return false;
    }
    static ssize_t spy_write(int fd, const void* data, std::size_t size) {
        return goes_ahead("write " + name_of(fd)) ? ::write(fd, data, size) : -1;
    }
    static ssize_t spy_pwrite(int fd, const void* data, std::size_t size, off_t offset) {
        return goes_ahead("pwrite " + name_of(fd)) ? ::pwrite(fd, data, size, offset) : -1;
    }
    static int spy_fsync(int fd) { return goes_ahead("fsync " + name_of(fd)) ? ::fsync(fd) : -1; }
    static int spy_renameat2(int from_folder, const char* from, int to_folder, const char* to,
                             unsigned int flags) {
        return goes_ahead("rename " + file_name(from) + " " + file_name(to))
                   ? active()->kept_.renameat2(from_folder, from, to_folder, to, flags)
                   : -1;
    }

    SaveFileCalls kept_;
    std::map<std::string, int> failures_;
};

// Runs `run` in a child process that the alarm ends if it waits for ever (on a FIFO, say).
// Gives what `run` returned, or -1 when the child did not end by itself.
inline int without_waiting_for_ever(const std::function<int()>& run) {
    constexpr unsigned seconds_before_giving_up = 20;
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        alarm(seconds_before_giving_up);
        _exit(run());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// The temporary files of writes left in `dir`.
inline std::vector<std::string> temporary_files(const TempDir& dir) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().filename().string().starts_with(temporary_name_prefix))
            found.push_back(entry.path().filename().string());
    return found;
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
