#include "platform/web/web_platform.h"

#include <emscripten.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <string>
#include <vector>

#include "platform/frame_pixels.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/web/web_input.h"
#include "resources/icons.h"
#include "resources/menu_resource.h"

// The page's side (web/mirune.js): the object MirunePage, which owns the canvas, the menu
// bar, the dialogs and the queue of the page's events.

// Takes the page's next event: its kind and numbers into `fields`, a key's name and code into
// the two buffers; 0 when none waits.
EM_JS(int, page_next_event, (int* fields, char* name, char* code, int text_size), {
    const event = MirunePage.nextEvent();
    if (!event) return 0;
    for (let i = 0; i < 6; ++i) HEAP32[(fields >> 2) + i] = event.fields[i] | 0;
    stringToUTF8(event.key || "", name, text_size);
    stringToUTF8(event.code || "", code, text_size);
    return 1;
});
// Returns once an event arrives, or after `ms` milliseconds (never, when negative).
EM_ASYNC_JS(void, page_wait_for_event, (int ms), { await MirunePage.waitForEvent(ms); });
// Yields the page a moment to draw and take its events.
EM_ASYNC_JS(void, page_yield, (), { await MirunePage.yieldToPage(); });
EM_JS(void, page_put_picture, (const std::uint8_t* rgba, int x, int y, int w, int h), {
    MirunePage.putPicture(new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 480 * 4), x, y, w, h);
});
EM_ASYNC_JS(int, page_message_box, (const char* text, const char* caption, int buttons, int icon), {
    return await MirunePage.messageBox(UTF8ToString(text), UTF8ToString(caption), buttons, icon);
});
EM_JS(void, page_define_menu_entry, (int menu, const char* title, const char* label, int command),
      { MirunePage.defineMenuEntry(menu, UTF8ToString(title), UTF8ToString(label), command); });
EM_JS(void, page_menu_changed, (int checked, int greyed, const char* return_label, int attached),
      { MirunePage.menuChanged(checked, greyed, UTF8ToString(return_label), attached != 0); });
EM_JS(int, page_menu_in_use, (), { return MirunePage.menuInUse() ? 1 : 0; });
EM_JS(int, page_skip_key_held, (), { return MirunePage.skipKeyHeld() ? 1 : 0; });
EM_JS(void, page_full_display, (int on), { MirunePage.setFullDisplay(on != 0); });
EM_JS(void, page_transcript, (const char* line), { MirunePage.transcript(UTF8ToString(line)); });
EM_JS(void, page_open_backlog, (), { MirunePage.openBacklog(); });
EM_JS(void, page_enter_menu_mode, (), { MirunePage.enterMenuMode(); });
EM_JS(void, page_auto_mode_mark, (int on), { MirunePage.showAutoModeMark(on != 0); });
EM_JS(int, page_screen_width, (), { return MirunePage.screenWidth(); });
// The program's icon (`hot_x` < 0) or its cursor, 32 by 32 0xAARRGGBB values, top row first.
EM_JS(void, page_put_image, (const std::uint32_t* argb, int hot_x, int hot_y), {
    MirunePage.putIcon(new Uint32Array(HEAPU32.buffer, argb, 32 * 32).slice(), hot_x, hot_y);
});
EM_JS(int, page_screen_height, (), { return MirunePage.screenHeight(); });

namespace mirune {

namespace {

constexpr int picture_w = 640;
constexpr int picture_h = 480;
// A busy main loop hands the page its event loop at least this often, about once a frame.
constexpr std::uint32_t yield_interval_ms = 16;
constexpr int key_text_size = 32;
constexpr int program_icon = 111;
constexpr int program_cursor = 102;

// The kinds of the page's events (web/mirune.js, EVENT), each with up to four numbers and,
// for the keyboard and the mouse, whether the page's own box, menu or backlog was open then.
enum class PageEvent {
    none = 0,
    move = 1,          // x, y
    button = 2,        // button, down, x, y
    key = 3,           // down, repeat, modifiers; the key's name and code
    command = 4,       // the menu command
    visibility = 5,    // visible
    full_display = 6,  // the browser left its full screen by itself
    paint = 7,         // the canvas must be drawn again
};
constexpr int busy_field = 5;

// The modifiers' bits of a key event.
constexpr int shift_bit = 1, ctrl_bit = 2, alt_bit = 4, meta_bit = 8;

// The page numbers the boxes' buttons, icons and answers as these enumerations do.
static_assert(int(Buttons::ok) == 0 && int(Buttons::ok_cancel) == 1 && int(Buttons::yes_no) == 2);
static_assert(int(Icon::none) == 0 && int(Icon::error) == 1 && int(Icon::question) == 4);
static_assert(int(Answer::ok) == 0 && int(Answer::cancel) == 1 && int(Answer::yes) == 2 &&
              int(Answer::no) == 3);

int answer_number(Answer answer) {
    return static_cast<int>(answer);
}

class WebPlatform final : public Platform {
  public:
    explicit WebPlatform(const WebOptions& options) : audio_(options.game_dir) {
        // The desktop's audio looks for the desktop's drivers by name; the page has one.
        setenv("SDL_AUDIODRIVER", "emscripten", 0);
        for (const MenuEntry& entry : menu_entries) {
            const std::string title(menu_titles[entry.menu]);
            const std::string label(entry.label);
            page_define_menu_entry(entry.menu, title.c_str(), label.c_str(),
                                   entry.separator ? 0 : entry.command);
        }
        // The tab's icon and the picture's cursor are the desktop's.
        IconImage image;
        if (load_icon(program_icon, image)) page_put_image(image.argb.data(), -1, -1);
        if (load_cursor(program_cursor, image))
            page_put_image(image.argb.data(), image.hot_x, image.hot_y);
        last_yield_ = now_ms();
    }

    // --- Time ---------------------------------------------------------------------------------
    std::uint32_t now_ms() override {
        return static_cast<std::uint32_t>(static_cast<std::uint64_t>(emscripten_get_now()));
    }

    void wait_until(std::uint32_t t) override {
        present();
        for (;;) {
            const std::int32_t left = static_cast<std::int32_t>(t - now_ms());
            if (left <= 0) break;
            emscripten_sleep(static_cast<unsigned>(left));
        }
        last_yield_ = now_ms();
        pump();
    }

    void wait_for_message(std::uint32_t t, bool has_deadline) override {
        pump();
        const bool skip_key = skip_key_held();
        while (queue_.empty() && skip_key_held() == skip_key) {
            present();
            int timeout = -1;
            if (has_deadline) {
                const std::int32_t left = static_cast<std::int32_t>(t - now_ms());
                if (left <= 0) break;
                timeout = left;
            }
            page_wait_for_event(timeout);
            last_yield_ = now_ms();
            pump();
        }
    }

    // --- Desktop and window -------------------------------------------------------------------
    // The page stands for a desktop of true colour, larger than the picture: the window with
    // its menu bar, unless the full display makes it 640 by 480.
    int desktop_depth() override { return 24; }
    int screen_width() override { return full_display_ ? picture_w : page_screen_width(); }
    int screen_height() override { return full_display_ ? picture_h : page_screen_height(); }
    void show_window() override {}
    void set_arrangement(Arrangement) override {}
    void fit_window() override {}

    void switch_display_to_640x480() override {
        if (full_display_) return;
        full_display_ = true;
        page_full_display(1);
        post_message(Message{.type = MessageType::display_change});
    }

    void restore_display_mode() override {
        if (!full_display_) return;
        full_display_ = false;
        page_full_display(0);
        post_message(Message{.type = MessageType::display_change});
    }

    void show(const FrameView& frame, const Rect& dirty) override {
        frame_ = frame;
        const Rect clipped = clip(dirty);
        if (!clipped.empty()) dirty_ = unite(dirty_, clipped);
    }

    Point pointer() override { return pointer_; }

    void move_pointer(Point p) override {
        pointer_ = p;
        post_message(Message{.type = MessageType::mouse_move, .x = p.x, .y = p.y});
    }

    // --- Messages -----------------------------------------------------------------------------
    bool peek_message(Message& message) override {
        pump();
        // A busy loop lets the page draw and take its events about once a frame.
        if (static_cast<std::int32_t>(now_ms() - last_yield_) >= std::int32_t{yield_interval_ms}) {
            present();
            page_yield();
            last_yield_ = now_ms();
            pump();
        }
        if (queue_.empty()) return false;
        message = queue_.front();
        queue_.pop_front();
        return true;
    }

    void post_message(const Message& message) override { queue_.push_back(message); }

    void discard_input() override {
        pump();
        std::erase_if(queue_, is_discarded_input);
    }

    // --- Dialogs and menu ---------------------------------------------------------------------
    Answer message_box(std::string_view text, std::string_view caption, Buttons buttons,
                       Icon icon) override {
        present();
        const std::string text_z(text), caption_z(caption);
        const int answer = page_message_box(text_z.c_str(), caption_z.c_str(),
                                            static_cast<int>(buttons), static_cast<int>(icon));
        last_yield_ = now_ms();
        for (const Answer a : {Answer::ok, Answer::cancel, Answer::yes, Answer::no})
            if (answer == answer_number(a)) return a;
        return buttons == Buttons::ok       ? Answer::ok
               : buttons == Buttons::yes_no ? Answer::no
                                            : Answer::cancel;
    }

    void menu_changed(const MenuModel& menu) override {
        int checked = 0;
        for (int command = MenuModel::first_command; command <= MenuModel::last_command; ++command)
            if (menu.is_checked(command)) checked |= 1 << (command - MenuModel::first_command);
        int greyed = 0;
        for (std::size_t i = 0; i < menu.title_greyed.size(); ++i)
            if (menu.title_greyed[i]) greyed |= 1 << i;
        page_menu_changed(checked, greyed, menu.return_label.c_str(), menu.attached ? 1 : 0);
    }

    bool menu_in_use() override { return page_menu_in_use() != 0; }
    bool skip_key_held() override { return page_skip_key_held() != 0; }
    void open_backlog() override { page_open_backlog(); }
    void enter_menu_mode() override { page_enter_menu_mode(); }

    void transcript(std::string_view line) override {
        const std::string z(line);
        page_transcript(z.c_str());
    }
    void show_auto_mode_mark(bool on) override { page_auto_mode_mark(on ? 1 : 0); }
    // The page has no gamepad and no reading settings of its own: the shell keeps the pace it
    // was started with.
    bool pad_button_held(PadButton) override { return false; }
    std::optional<ReaderPace> reader_pace() override { return std::nullopt; }

    // --- Sound, clock of the day --------------------------------------------------------------
    CdDevice& cd_device() override { return audio_; }
    void play_wave(std::span<const std::uint8_t> wave) override { audio_.play_wave(wave); }

    LocalTime local_time() override {
        const std::time_t now = std::time(nullptr);
        std::tm parts{};
        localtime_r(&now, &parts);
        return LocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                         parts.tm_hour,        parts.tm_min,     parts.tm_sec};
    }

  private:
    static Rect clip(const Rect& r) {
        const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
        const int x1 = std::min(r.x + r.w, picture_w), y1 = std::min(r.y + r.h, picture_h);
        return Rect{x0, y0, x1 - x0, y1 - y0};
    }

    // Draws what changed on the canvas.
    void present() {
        if (dirty_.empty() || frame_.pixels == nullptr) return;
        std::vector<std::uint8_t> row(picture_w * 3);
        for (int y = dirty_.y; y < dirty_.y + dirty_.h; ++y) {
            frame_rows_to_rgb(frame_, y, 1, row.data(), picture_w * 3);
            std::uint8_t* out = rgba_.data() + (std::size_t(y) * picture_w + dirty_.x) * 4;
            for (int x = dirty_.x; x < dirty_.x + dirty_.w; ++x, out += 4) {
                out[0] = row[x * 3];
                out[1] = row[x * 3 + 1];
                out[2] = row[x * 3 + 2];
                out[3] = 0xFF;
            }
        }
        page_put_picture(rgba_.data(), dirty_.x, dirty_.y, dirty_.w, dirty_.h);
        dirty_ = Rect{};
    }

    // Takes the page's events into the queue, as the game's messages.
    void pump() {
        std::array<int, 6> f{};
        std::array<char, key_text_size> name{}, code{};
        while (page_next_event(f.data(), name.data(), code.data(), key_text_size) != 0)
            take_event(static_cast<PageEvent>(f[0]), f, name.data(), code.data());
        if (audio_.take_notification()) post_message(Message{.type = MessageType::cd_notify});
    }

    void take_event(PageEvent kind, const std::array<int, 6>& f, const char* name,
                    const char* code) {
        const bool busy = f[busy_field] != 0;
        std::optional<Message> message;
        switch (kind) {
            case PageEvent::move:
                pointer_ = Point{f[1], f[2]};
                message = input_.move(f[1], f[2], busy);
                break;
            case PageEvent::button:
                pointer_ = Point{f[3], f[4]};
                message = input_.button(f[1], f[2] != 0, f[3], f[4], busy);
                break;
            case PageEvent::key: {
                const KeyModifiers modifiers{.shift = (f[3] & shift_bit) != 0,
                                             .ctrl = (f[3] & ctrl_bit) != 0,
                                             .alt = (f[3] & alt_bit) != 0,
                                             .meta = (f[3] & meta_bit) != 0};
                message = input_.key(name, code, f[1] != 0, f[2] != 0, modifiers, busy);
                break;
            }
            case PageEvent::command:
                message = Message{.type = MessageType::command, .command = f[1]};
                break;
            case PageEvent::visibility:
                // Leaving the tab silences the game as the desktop's lost focus does.
                audio_.set_muted(f[1] == 0);
                if (f[1] == 0)
                    for (const Message& release : input_.release_all(pointer_))
                        post_message(release);
                break;
            case PageEvent::full_display:
                // The browser's own way out of its full screen (Esc): the game's Normal
                // Display, so that its setting and the menu's check marks follow.
                if (full_display_)
                    message = Message{.type = MessageType::command,
                                      .command = menu_command::normal_display};
                break;
            case PageEvent::paint:
                dirty_ = Rect{0, 0, picture_w, picture_h};
                break;
            case PageEvent::none:
                break;
        }
        if (message) post_message(*message);
    }

    SdlAudio audio_;
    WebInput input_;
    std::deque<Message> queue_;
    FrameView frame_;
    Rect dirty_;
    std::vector<std::uint8_t> rgba_ = std::vector<std::uint8_t>(picture_w * picture_h * 4, 0xFF);
    Point pointer_;
    bool full_display_ = false;
    std::uint32_t last_yield_ = 0;
};

}  // namespace

std::unique_ptr<Platform> make_web_platform(const WebOptions& options) {
    return std::make_unique<WebPlatform>(options);
}

}  // namespace mirune
