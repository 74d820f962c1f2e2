#include "platform/headless/input_file.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>
#include <string_view>
#include <utility>

#include "platform/headless/route_lines.h"

namespace mirune {

namespace {

// A game that has run this many passes in a row without the clock moving (no pass idled or
// waited) spins in a loop that never waits: a script jumping back with no message between.
// Playing the demo runs a few dozen passes at one instant at most; a script would need a
// thousand commands in a row without a message or a transition to come near.
constexpr int spinning_passes = 2000;
// What each further pass of a spinning game costs on the virtual clock.
constexpr std::uint32_t spinning_pass_ms = 1;
// The longest that `read`, `until` and `choose` let the game run without getting there.
constexpr std::uint32_t route_time_limit_ms = 10 * 60 * 1000;
// The clicks a choice list may need: one that shows the hidden window again, one that takes it.
constexpr int clicks_to_take_a_choice = 2;
// A click wait that a click at its read-on place left as it was (the window shown again, say)
// gets its next click after this much game time, so that reading on never spins.
constexpr std::uint32_t unanswered_click_ms = 100;

// Arguments each instruction takes.
const std::map<std::string, int>& instruction_arity() {
    static const std::map<std::string, int> arity = {
        {"wait", 1},  {"move", 2},    {"click", 2}, {"rclick", 2}, {"down", 2},    {"up", 2},
        {"rdown", 2}, {"rup", 2},     {"key", 1},   {"menu", 1},   {"close", 0},   {"answer", 1},
        {"shot", 1},  {"keydown", 1}, {"keyup", 1}, {"pad", 1},    {"paddown", 1}, {"padup", 1}};
    return arity;
}

bool parse_int(const std::string& text, int& value) {
    // The whole text must be a number: "12x" stops at the x and fails, and so do an empty text and
    // "+5", since from_chars takes no plus sign. A value too large for int fails as well. After a
    // failure `value` may still have been written, as 12 is for "12x".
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

// Plays the lines on the game, which it watches after every pass: for the screenshots of
// every message, and for the route verbs, which let the game run until it shows what they wait
// for.
class Runner final : public HeadlessGame {
  public:
    Runner(HeadlessGame& game, HeadlessPlatform& p, const std::filesystem::path& shots,
           std::ostream& out, std::ostream& report)
        : game_(game), p_(p), shots_(shots), out_(out), report_(report) {}

    // Plays one line; false when it did not hold (the report has heard why).
    bool execute(const InputLine& line) {
        if (is_route_verb(line.verb)) return execute_route(line);
        const std::string& v = line.verb;
        int a = 0, b = 0;
        if (line.args.size() >= 1) parse_int(line.args[0], a);
        if (line.args.size() >= 2) parse_int(line.args[1], b);
        if (v == "wait") {
            run_until(p_.now_ms() + static_cast<std::uint32_t>(a));
            return true;
        }
        if (v == "answer") {
            Answer answer = Answer::ok;
            parse_answer(line.args[0], answer);
            p_.queue_answer(answer);
            return true;
        }
        if (v == "shot") {
            shoot(line.args[0]);
            return true;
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
        return true;
    }

    // --- HeadlessGame: the game itself, watched after each of its passes -------------------
    bool start_up() override { return game_.start_up(); }
    void run_pass() override {
        game_.run_pass();
        if (!shots_every_message_ && !stop_when_) return;
        const GameView v = game_.view();
        if (shots_every_message_) shoot_message(v);
        if (stop_when_ && stop_when_(v)) stopped_ = true;
    }
    bool quit() const override { return game_.quit() || stopped_; }
    GameView view() const override { return game_.view(); }

  private:
    using Condition = std::function<bool(const GameView&)>;

    // The move goes first, so that a press at a new place does not reach the game while the
    // pointer is still at the old one.
    void press(MessageType type, int x, int y) {
        p_.push_move(x, y);
        p_.push(Message{.type = type, .x = x, .y = y});
    }

    void run_until(std::uint32_t limit) { run_headless_until(*this, p_, limit); }
    void drain() { run_headless_messages(*this, p_); }

    void shoot(const std::string& name) {
        std::error_code ec;
        std::filesystem::create_directories(shots_, ec);
        if (!p_.write_screenshot(shots_ / name)) out_ << "shot " << name << " failed\n";
    }

    // The message shown whole that has no screenshot yet gets the next one.
    void shoot_message(const GameView& v) {
        if (!v.message_whole || v.messages_shown <= last_message_shot_) return;
        last_message_shot_ = v.messages_shown;
        char name[32];
        std::snprintf(name, sizeof name, "message-%04d.png", ++message_shots_);
        shoot(name);
    }

    // Runs the game until `condition` holds of what it shows, the game ends or the clock
    // reaches `deadline`; true when the condition held.
    bool run_until_shown(const Condition& condition, std::uint32_t deadline) {
        if (condition(game_.view())) return true;
        stop_when_ = condition;
        stopped_ = false;
        run_headless_until(*this, p_, deadline);
        stop_when_ = nullptr;
        return std::exchange(stopped_, false);
    }

    // A click where a click only reads on; true when it ended the wait (one that only shows
    // the hidden window again does not). A wait that the last click left as it was gets its
    // next click after a while.
    bool read_on(const GameView& v) {
        const auto now = p_.now_ms();
        if (last_click_ms_ == now && last_click_message_ == v.messages_shown) {
            run_until(now + unanswered_click_ms);
            if (!game_.view().click_wait) return false;
        }
        last_click_ms_ = p_.now_ms();
        last_click_message_ = v.messages_shown;
        p_.push_click(v.read_on.x, v.read_on.y);
        drain();
        const GameView after = game_.view();
        return !after.click_wait || after.messages_shown != v.messages_shown;
    }

    bool fail(const InputLine& line, const std::string& expected, const std::string& instead) {
        report_ << line.file << ":" << line.number << ": expected " << expected << ", but "
                << instead << "\n";
        report_.flush();
        return false;
    }

    static std::uint32_t deadline_after(std::uint32_t now) { return now + route_time_limit_ms; }
    bool past(std::uint32_t deadline) const {
        return static_cast<std::int32_t>(p_.now_ms() - deadline) >= 0;
    }

    // `read` and `read N`: reads on up to a choice list, a box, another screen or the game's
    // end, or until N messages have been read and the game waits again.
    bool read(const InputLine& line) {
        int count = 0;
        if (!line.args.empty()) parse_int(line.args[0], count);
        const GameScreen screen = game_.view().screen;
        const std::size_t boxes = p_.boxes.size();
        const auto elsewhere = [&](const GameView& v) {
            return !v.choices.empty() || v.screen != screen ||
                   v.screen == GameScreen::confirm_box || p_.boxes.size() > boxes;
        };
        const std::uint32_t deadline = deadline_after(p_.now_ms());
        for (int messages_read = 0;;) {
            const bool rests = run_until_shown(
                [&](const GameView& v) { return elsewhere(v) || v.click_wait; }, deadline);
            if (game_.quit()) return true;
            const GameView v = game_.view();
            if (rests && (elsewhere(v) || (count && messages_read == count))) return true;
            if (!rests || past(deadline))
                return fail(line,
                            count ? std::to_string(count) + " message(s) to read"
                                  : "a choice list, a box or another screen",
                            "10 minutes of game time went by without it");
            if (read_on(v)) ++messages_read;
        }
    }

    // Reads on, across screens, until `holds`; a choice list or the confirmation box stops it,
    // as they wait for more than a click.
    bool read_until(const InputLine& line, const Condition& holds, const std::string& wanted) {
        const std::uint32_t deadline = deadline_after(p_.now_ms());
        for (;;) {
            const bool rests = run_until_shown(
                [&](const GameView& v) {
                    return holds(v) || v.click_wait || !v.choices.empty() ||
                           v.screen == GameScreen::confirm_box;
                },
                deadline);
            const GameView v = game_.view();
            if (holds(v)) return true;
            if (game_.quit()) return fail(line, wanted, "the game ended first");
            if (!rests || past(deadline))
                return fail(line, wanted, "10 minutes of game time went by without it");
            if (!v.choices.empty())
                return fail(line, wanted,
                            "the story waits at a choice list: " + describe(v.choices));
            if (v.screen == GameScreen::confirm_box)
                return fail(line, wanted, "the confirmation box waits for its answer");
            read_on(v);
        }
    }

    bool choose(const InputLine& line) {
        const std::string& text = line.args[0];
        const std::string wanted = "a choice '" + text + "'";
        if (!read_until(
                line, [](const GameView& v) { return !v.choices.empty(); }, wanted))
            return false;
        const GameView v = game_.view();
        std::vector<const GameView::Choice*> beginning;
        const GameView::Choice* taken = nullptr;
        for (const GameView::Choice& c : v.choices) {
            if (c.text == text) taken = &c;
            if (c.text.starts_with(text)) beginning.push_back(&c);
        }
        if (!taken && beginning.size() == 1) taken = beginning[0];
        if (!taken && beginning.empty())
            return fail(line, wanted, "the choices on offer are " + describe(v.choices));
        if (!taken)
            return fail(line, "one choice that begins with '" + text + "'",
                        "several do among the choices on offer: " + describe(v.choices));
        // The transcript tells the choice taken. The first click may only show the window
        // that the right button hid; a second one takes the choice.
        const std::size_t shown = p_.transcript_lines.size();
        const std::string line_of_taken = "choice " + std::to_string(taken->number) + " ";
        for (int click = 0; click < clicks_to_take_a_choice; ++click) {
            p_.push_click(taken->at.x, taken->at.y);
            drain();
            for (std::size_t i = shown; i < p_.transcript_lines.size(); ++i)
                if (p_.transcript_lines[i].starts_with(line_of_taken)) return true;
            if (game_.quit() || game_.view().choices.empty()) break;
        }
        return fail(line, wanted + " taken",
                    "a click at (" + std::to_string(taken->at.x) + ", " +
                        std::to_string(taken->at.y) + ") did not take it");
    }

    bool expect(const InputLine& line) {
        const std::string& kind = line.args[0];
        const GameView v = game_.view();
        if (kind == "message") {
            const std::string wanted = "message '" + line.args[1] + "'";
            if (!v.last_message) return fail(line, wanted, "no message has been shown");
            if (message_matches(*v.last_message, line.args[1])) return true;
            return fail(line, wanted, "the last message is '" + describe(*v.last_message) + "'");
        }
        if (kind == "screen") {
            if (v.screen == awaitable_screen(line.args[1])) return true;
            return fail(line, "screen '" + line.args[1] + "'",
                        "the screen is '" + std::string(screen_name(v.screen)) + "'");
        }
        int flag = 0, value = 0;
        parse_int(line.args[1], flag);
        parse_int(line.args[2], value);
        const int held = static_cast<std::size_t>(flag) < v.story_flags.size()
                             ? v.story_flags[static_cast<std::size_t>(flag)]
                             : 0;
        if (held == value) return true;
        return fail(line, "flag " + line.args[1] + " to be " + line.args[2],
                    "it is " + std::to_string(held));
    }

    bool execute_route(const InputLine& line) {
        const std::string& v = line.verb;
        if (v == "read") return read(line);
        if (v == "choose") return choose(line);
        if (v == "expect") return expect(line);
        if (v == "shots") {
            shots_every_message_ = true;
            const GameView now = game_.view();
            last_message_shot_ = now.messages_shown - (now.message_whole ? 1 : 0);
            shoot_message(now);
            return true;
        }
        const std::string& kind = line.args[0];
        if (kind == "choices")
            return read_until(
                line, [](const GameView& g) { return !g.choices.empty(); }, "a choice list");
        if (kind == "screen") {
            const GameScreen screen = *awaitable_screen(line.args[1]);
            return read_until(
                line, [screen](const GameView& g) { return g.screen == screen && g.takes_clicks; },
                "screen '" + line.args[1] + "'");
        }
        const std::string& text = line.args[1];
        return read_until(
            line,
            [&text](const GameView& g) {
                return g.message_whole && g.last_message && message_matches(*g.last_message, text);
            },
            "message '" + text + "'");
    }

    HeadlessGame& game_;
    HeadlessPlatform& p_;
    std::filesystem::path shots_;
    std::ostream& out_;
    std::ostream& report_;
    // While the route verbs let the game run: what stops it, and whether it has.
    Condition stop_when_;
    bool stopped_ = false;
    bool shots_every_message_ = false;
    int last_message_shot_ = 0;  // the count of messages shown at the last message's shot
    int message_shots_ = 0;
    std::optional<std::uint32_t> last_click_ms_;
    int last_click_message_ = 0;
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
    // With the limit at the present time, an idle wait has no room to move the clock. No pass
    // count guards this loop, so the game's passes must empty the queue or quit.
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
        InputLine line{number, {}, {}, path.string()};
        if (!(words >> line.verb) || line.verb[0] == '#') continue;
        const auto verb_end = text.find(line.verb) + line.verb.size();
        for (std::string w; words >> w;) line.args.push_back(w);
        auto it = instruction_arity().find(line.verb);
        std::string problem;
        if (is_route_verb(line.verb)) {
            problem = parse_route_arguments(line, std::string_view(text).substr(verb_end));
        } else if (it == instruction_arity().end()) {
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
                   std::ostream& out, std::ostream& report) {
    platform.on_message_box = [&out](const HeadlessPlatform::BoxRecord& box) {
        out << message_box_line(box.caption, box.text, box.answer) << '\n';
        out.flush();
    };
    platform.on_transcript = [&out](const std::string& line) {
        out << line << '\n';
        out.flush();
    };
    Runner runner(game, platform, shots_dir, out, report);
    // Answers given before anything else are there for the boxes of start-up.
    std::size_t i = 0;
    for (; i < lines.size() && lines[i].verb == "answer"; ++i) runner.execute(lines[i]);
    // After a failed start-up the lines still run: their passes take the window down.
    const bool started = game.start_up();
    for (; i < lines.size() && !game.quit(); ++i)
        if (!runner.execute(lines[i])) return 1;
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
