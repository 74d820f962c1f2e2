#include "platform/headless/input_file.h"

#include <charconv>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>

namespace mirune {

namespace {

// A game that has run this many passes in a row without the clock moving (no pass idled or
// waited) spins in a loop that never waits: a script jumping back with no message between.
// Playing the demo runs a few dozen passes at one instant at most; a script would need a
// thousand commands in a row without a message or a transition to come near.
constexpr int spinning_passes = 2000;
// What each further pass of a spinning game costs on the virtual clock.
constexpr std::uint32_t spinning_pass_ms = 1;

// Arguments each instruction takes.
const std::map<std::string, int>& instruction_arity() {
    static const std::map<std::string, int> arity = {
        {"wait", 1},  {"move", 2},    {"click", 2}, {"rclick", 2}, {"down", 2},    {"up", 2},
        {"rdown", 2}, {"rup", 2},     {"key", 1},   {"menu", 1},   {"close", 0},   {"answer", 1},
        {"shot", 1},  {"keydown", 1}, {"keyup", 1}, {"pad", 1},    {"paddown", 1}, {"padup", 1}};
    return arity;
}

bool parse_int(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

const std::map<std::string, Key>& key_names() {
    static const std::map<std::string, Key> keys = {{"Esc", Key::escape},
                                                    {"Escape", Key::escape},
                                                    {"End", Key::end},
                                                    {"F5", Key::f5},
                                                    {"F12", Key::f12},
                                                    {"AltEnter", Key::alt_enter},
                                                    {"Other", Key::other},
                                                    {"Up", Key::up},
                                                    {"Down", Key::down},
                                                    {"Left", Key::left},
                                                    {"Right", Key::right},
                                                    {"Tab", Key::tab},
                                                    {"Shift+Tab", Key::back_tab},
                                                    {"Enter", Key::enter},
                                                    {"Space", Key::space},
                                                    {"Backspace", Key::backspace},
                                                    {"Delete", Key::delete_key},
                                                    {"A", Key::a}};
    return keys;
}

bool parse_key(const std::string& name, Key& key) {
    auto it = key_names().find(name);
    if (it == key_names().end()) return false;
    key = it->second;
    return true;
}

// The keys of old give their press alone; those that play without a mouse their release too.
bool gives_release(Key key) {
    switch (key) {
        case Key::escape:
        case Key::end:
        case Key::f5:
        case Key::f12:
        case Key::alt_enter:
        case Key::other:
            return false;
        default:
            return true;
    }
}

const std::map<std::string, PadButton>& pad_names() {
    static const std::map<std::string, PadButton> buttons = {
        {"a", PadButton::a},
        {"b", PadButton::b},
        {"x", PadButton::x},
        {"y", PadButton::y},
        {"start", PadButton::start},
        {"left_shoulder", PadButton::left_shoulder},
        {"right_shoulder", PadButton::right_shoulder},
        {"dpad_up", PadButton::dpad_up},
        {"dpad_down", PadButton::dpad_down},
        {"dpad_left", PadButton::dpad_left},
        {"dpad_right", PadButton::dpad_right}};
    return buttons;
}

bool parse_pad(const std::string& name, PadButton& button) {
    auto it = pad_names().find(name);
    if (it == pad_names().end()) return false;
    button = it->second;
    return true;
}

const std::map<std::string, Answer>& answer_names() {
    static const std::map<std::string, Answer> answers = {
        {"ok", Answer::ok}, {"cancel", Answer::cancel}, {"yes", Answer::yes}, {"no", Answer::no}};
    return answers;
}

bool parse_answer(const std::string& name, Answer& answer) {
    auto it = answer_names().find(name);
    if (it == answer_names().end()) return false;
    answer = it->second;
    return true;
}

std::string escape_breaks(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

// Checks the arguments of a line whose verb and count are known.
std::string check_arguments(const InputLine& line) {
    const std::string& v = line.verb;
    if (v == "wait" || v == "menu") {
        int n = 0;
        if (!parse_int(line.args[0], n) || n < 0)
            return "expected a number, got '" + line.args[0] + "'";
    } else if ((v == "keydown" || v == "keyup") && line.args[0] == skip_key_name) {
        // the desktop's skip key
    } else if (v == "key" || v == "keydown" || v == "keyup") {
        Key key;
        if (!parse_key(line.args[0], key)) return "unknown key '" + line.args[0] + "'";
    } else if (v == "pad" || v == "paddown" || v == "padup") {
        PadButton button;
        if (!parse_pad(line.args[0], button)) return "unknown pad button '" + line.args[0] + "'";
    } else if (v == "answer") {
        Answer answer;
        if (!parse_answer(line.args[0], answer)) return "unknown answer '" + line.args[0] + "'";
    } else if (v == "shot") {
        const std::string& name = line.args[0];
        if (name.find('/') != std::string::npos || name.find("..") != std::string::npos)
            return "a screenshot name is a plain file name";
    } else if (line.args.size() == 2) {
        int x = 0, y = 0;
        if (!parse_int(line.args[0], x) || !parse_int(line.args[1], y))
            return "expected two numbers";
    }
    return {};
}

class Runner {
  public:
    Runner(HeadlessGame& game, HeadlessPlatform& p, const std::filesystem::path& shots,
           std::ostream& out)
        : game_(game), p_(p), shots_(shots), out_(out) {}

    void execute(const InputLine& line) {
        const std::string& v = line.verb;
        int a = 0, b = 0;
        if (line.args.size() >= 1) parse_int(line.args[0], a);
        if (line.args.size() >= 2) parse_int(line.args[1], b);
        if (v == "wait") {
            run_until(p_.now_ms() + static_cast<std::uint32_t>(a));
            return;
        }
        if (v == "answer") {
            Answer answer = Answer::ok;
            parse_answer(line.args[0], answer);
            p_.queue_answer(answer);
            return;
        }
        if (v == "shot") {
            std::error_code ec;
            std::filesystem::create_directories(shots_, ec);
            if (!p_.write_screenshot(shots_ / line.args[0]))
                out_ << "shot " << line.args[0] << " failed\n";
            return;
        }
        if (v == "move")
            p_.push_move(a, b);
        else if (v == "click")
            p_.push_click(a, b);
        else if (v == "rclick")
            p_.push_right_click(a, b);
        else if (v == "down")
            press(MessageType::left_down, a, b);
        else if (v == "up")
            press(MessageType::left_up, a, b);
        else if (v == "rdown")
            press(MessageType::right_down, a, b);
        else if (v == "rup")
            press(MessageType::right_up, a, b);
        else if (v == "menu")
            p_.push_command(a);
        else if (v == "close")
            p_.push(Message{.type = MessageType::close});
        else if ((v == "keydown" || v == "keyup") && line.args[0] == skip_key_name)
            p_.skip_key_down = v == "keydown";
        else if (v == "key" || v == "keydown" || v == "keyup") {
            Key key = Key::other;
            parse_key(line.args[0], key);
            if (v != "keyup") p_.push_key(key);
            if (v != "keydown" && gives_release(key)) p_.push_key_up(key);
        } else if (v == "pad" || v == "paddown" || v == "padup") {
            PadButton button = PadButton::a;
            parse_pad(line.args[0], button);
            if (v != "padup") p_.push_pad(button, true);
            if (v != "paddown") p_.push_pad(button, false);
        }
        drain();
    }

  private:
    void press(MessageType type, int x, int y) {
        p_.push_move(x, y);
        p_.push(Message{.type = type, .x = x, .y = y});
    }

    void run_until(std::uint32_t limit) { run_headless_until(game_, p_, limit); }
    void drain() { run_headless_messages(game_, p_); }

    HeadlessGame& game_;
    HeadlessPlatform& p_;
    std::filesystem::path shots_;
    std::ostream& out_;
};

}  // namespace

void run_headless_until(HeadlessGame& game, HeadlessPlatform& platform, std::uint32_t limit) {
    platform.set_wait_limit(limit);
    int passes_at_same_time = 0;
    while (!game.quit() && static_cast<std::int32_t>(limit - platform.now_ms()) > 0) {
        const std::uint32_t before = platform.now_ms();
        game.run_pass();
        if (platform.now_ms() != before) {
            passes_at_same_time = 0;
        } else if (++passes_at_same_time >= spinning_passes) {
            // The game spins without waiting: each pass is charged a millisecond, so that
            // the wait ends after as many passes as it has milliseconds, however long a pass
            // takes (one that writes the save file takes a while).
            platform.advance(spinning_pass_ms);
        }
    }
    platform.set_wait_limit(std::nullopt);
}

void run_headless_messages(HeadlessGame& game, HeadlessPlatform& platform) {
    platform.set_wait_limit(platform.now_ms());
    while (!game.quit() && platform.pending_messages() > 0) game.run_pass();
    platform.set_wait_limit(std::nullopt);
}

Result<std::vector<InputLine>> parse_input_file(const std::filesystem::path& path) {
    using Lines = Result<std::vector<InputLine>>;
    std::ifstream in(path);
    if (!in) return Lines::failure(path.string() + ": cannot be read");
    std::vector<InputLine> lines;
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        std::istringstream words(text);
        InputLine line{number, {}, {}};
        if (!(words >> line.verb) || line.verb[0] == '#') continue;
        for (std::string w; words >> w;) line.args.push_back(w);
        auto it = instruction_arity().find(line.verb);
        std::string problem;
        if (it == instruction_arity().end()) {
            problem = "unknown instruction '" + line.verb + "'";
        } else if (static_cast<int>(line.args.size()) != it->second) {
            problem = "'" + line.verb + "' takes " + std::to_string(it->second) + " argument(s)";
        } else {
            problem = check_arguments(line);
        }
        if (!problem.empty())
            return Lines::failure(path.string() + ":" + std::to_string(number) + ": " + problem);
        lines.push_back(std::move(line));
    }
    return Lines::success(std::move(lines));
}

int run_input_file(HeadlessGame& game, HeadlessPlatform& platform,
                   const std::vector<InputLine>& lines, const std::filesystem::path& shots_dir,
                   std::ostream& out) {
    platform.on_message_box = [&out](const HeadlessPlatform::BoxRecord& box) {
        out << message_box_line(box.caption, box.text, box.answer) << '\n';
        out.flush();
    };
    platform.on_transcript = [&out](const std::string& line) {
        out << line << '\n';
        out.flush();
    };
    Runner runner(game, platform, shots_dir, out);
    // Answers given before anything else are there for the boxes of start-up.
    std::size_t i = 0;
    for (; i < lines.size() && lines[i].verb == "answer"; ++i) runner.execute(lines[i]);
    // After a failed start-up the lines still run: their passes take the window down.
    const bool started = game.start_up();
    for (; i < lines.size() && !game.quit(); ++i) runner.execute(lines[i]);
    return started ? 0 : 1;
}

// --- Writing the language ----------------------------------------------------------------------

namespace {

// The first name the table gives the value (for the escape key "Esc", before "Escape").
template <typename Value>
std::string_view name_in(const std::map<std::string, Value>& names, Value value) {
    for (const auto& [name, named] : names)
        if (named == value) return name;
    return {};
}

}  // namespace

std::string_view key_name(Key key) {
    return name_in(key_names(), key);
}

std::string_view pad_button_name(PadButton button) {
    return name_in(pad_names(), button);
}

std::string_view answer_name(Answer answer) {
    return name_in(answer_names(), answer);
}

bool key_gives_release(Key key) {
    return gives_release(key);
}

std::string message_box_line(std::string_view caption, std::string_view text, Answer answer) {
    std::string line = "box ";
    line += caption;
    line += " | ";
    line += escape_breaks(text);
    line += " -> ";
    line += answer_name(answer);
    return line;
}

}  // namespace mirune
