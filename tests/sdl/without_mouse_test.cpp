// Playing on the desktop without a mouse: the keys, a gamepad and a touch screen move the
// pointer and click through the window as the mouse would, and the engine acts on that.

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/game_modes.h"
#include "engine/settings.h"
#include "modes/hot_spots.h"
#include "sdl/engine_on_sdl.h"
#include "support/stories.h"

namespace mirune::test {
namespace {

constexpr std::string_view story = test::four_messages_and_a_choice;

// What the story says once choice `index` (1 or 2) is taken.
std::string after_choice(int index) {
    return index == 1 ? "went left" : "went right";
}

// The choice line under the pointer, 0 for none.
int choice_under_pointer(EngineOnSdl& g) {
    const Point p = g.platform->pointer();
    for (const HotSpot& spot : hot_spots(g.e()))
        if (spot.kind == HotSpotKind::choice && spot.contains(p)) return spot.index;
    return 0;
}

// The message shown whole, waiting for a click (a click while it appears only shows it whole).
bool revealed(EngineOnSdl& g) {
    return g.run_until([&] { return g.e().game_mode == mode::click_wait; });
}

// The story at its first message, the hand's pointer over the picture (the keyboard and the
// pads follow it without a window manager).
bool start_at_first_message(EngineOnSdl& g) {
    if (!g.start(story)) return false;
    if (!g.run_until([&] { return g.e().game_mode == mode::click_wait; })) return false;
    const SdlWindowFacts facts = g.platform->facts();
    move_pointer(facts.x + 320, facts.y + facts.bar_height + 100);
    g.run_for(200);
    return g.message() == "one";
}

TEST(SdlWithoutMouse, KeysReadOnHideTheWindowAndTakeAChoiceByTheArrows) {
    EngineOnSdl g;
    ASSERT_TRUE(start_at_first_message(g));

    ASSERT_TRUE(xdotool("key BackSpace"));
    EXPECT_TRUE(g.run_until([&] { return g.e().window_hidden == window_hidden::by_right_button; }));
    ASSERT_TRUE(xdotool("key Delete"));
    EXPECT_TRUE(g.run_until([&] { return g.e().window_hidden == window_hidden::shown; }));
    EXPECT_EQ(g.message(), "one");  // the right button only hid and showed the window

    // Each of the read-on keys clicks once, off every hot spot.
    for (const char* key : {"Return", "space", "KP_Enter"}) {
        const std::string before = g.message();
        ASSERT_TRUE(xdotool(std::string("key ") + key));
        EXPECT_TRUE(g.run_until([&] { return g.message() != before; })) << key;
        ASSERT_TRUE(revealed(g));
    }
    EXPECT_EQ(g.message(), "four");
    ASSERT_TRUE(xdotool("key Return"));
    ASSERT_TRUE(g.run_until([&] { return g.e().wait_kind == wait::choice; }));

    // The arrow takes the pointer to a line, whose highlight follows as the mouse's move's.
    ASSERT_TRUE(xdotool("key Down"));
    ASSERT_TRUE(g.run_until([&] { return g.e().hovered_choice != 0; }));
    const int chosen = g.e().hovered_choice;
    EXPECT_EQ(choice_under_pointer(g), chosen);
    ASSERT_TRUE(xdotool("key Return"));
    EXPECT_TRUE(g.run_until([&] { return g.message() == after_choice(chosen); }));
}

TEST(SdlWithoutMouse, ReleasesGoWhereThePressWentAndButtonKeysDoNotRepeat) {
    auto platform = open_window({.scale = 1});
    ASSERT_TRUE(platform);
    const SdlWindowFacts facts = platform->facts();
    move_pointer(facts.x + 320, facts.y + 240);
    run_for(*platform, 200);
    ASSERT_TRUE(xdotool("key --delay 40 Up Tab shift+Tab Return space BackSpace Delete KP_Enter"));
    std::vector<std::pair<MessageType, Key>> got;  // Shift itself is a key of no meaning
    for (const Message& m : run_for(*platform, 1000))
        if ((m.type == MessageType::key_down || m.type == MessageType::key_up) &&
            m.key != Key::other)
            got.emplace_back(m.type, m.key);
    std::vector<std::pair<MessageType, Key>> expected;
    for (const Key key : {Key::up, Key::tab, Key::back_tab, Key::enter, Key::space, Key::backspace,
                          Key::delete_key, Key::enter}) {
        expected.emplace_back(MessageType::key_down, key);
        expected.emplace_back(MessageType::key_up, key);
    }
    EXPECT_EQ(got, expected);

    // Held, Enter presses once however long: its auto-repeat is no new press.
    ASSERT_TRUE(xdotool("keydown Return"));
    run_for(*platform, 100);
    SDL_Event repeat{};
    repeat.type = SDL_KEYDOWN;
    repeat.key.windowID = SDL_GetWindowID(SDL_GetKeyboardFocus());
    repeat.key.state = SDL_PRESSED;
    repeat.key.repeat = 1;
    repeat.key.keysym.sym = SDLK_RETURN;
    repeat.key.keysym.scancode = SDL_SCANCODE_RETURN;
    SDL_PushEvent(&repeat);
    const std::vector<Message> held = run_for(*platform, 300);
    ASSERT_TRUE(xdotool("keyup Return"));
    EXPECT_TRUE(of_type(held, MessageType::key_down).empty());
    EXPECT_EQ(of_type(run_for(*platform, 300), MessageType::key_up).size(), 1u);
}

TEST(SdlWithoutMouse, MovePointerWarpsToThePicturePixelAtEveryScale) {
    for (const int scale : {1, 2}) {
        auto platform = open_window({.scale = scale});
        ASSERT_TRUE(platform);
        MenuModel menu;
        menu.attached = true;
        platform->menu_changed(menu);
        platform->fit_window();
        const SdlWindowFacts facts = platform->facts();
        move_pointer(facts.x + 10, facts.y + facts.bar_height + 10);
        run_for(*platform, 300);
        platform->move_pointer(Point{123, 321});
        // Reported at once, and the warp's motion is the move's message.
        EXPECT_EQ(platform->pointer().x, 123);
        EXPECT_EQ(platform->pointer().y, 321);
        const std::vector<Message> moves =
            of_type(run_for(*platform, 300), MessageType::mouse_move);
        ASSERT_EQ(moves.size(), 1u) << "scale " << scale;
        EXPECT_EQ(moves[0].x, 123);
        EXPECT_EQ(moves[0].y, 321);
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);  // SDL's own idea, once the motion arrived
        EXPECT_EQ(x / scale, 123) << "scale " << scale;
        EXPECT_EQ((y - facts.bar_height) / scale, 321) << "scale " << scale;
    }
}

// A gamepad SDL knows, plugged in for the test.
class VirtualPad {
  public:
    VirtualPad() {
        index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                           SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
        if (index_ >= 0) joystick_ = SDL_JoystickOpen(index_);
    }
    ~VirtualPad() { unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool plugged() const { return joystick_ != nullptr; }
    void set(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
    }
    void set(SDL_GameControllerAxis axis, Sint16 value) {
        SDL_JoystickSetVirtualAxis(joystick_, axis, value);
    }
    void unplug() {
        if (!joystick_) return;
        SDL_JoystickClose(joystick_);
        SDL_JoystickDetachVirtual(index_);
        joystick_ = nullptr;
    }

  private:
    int index_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

TEST(SdlWithoutMouse, APadReadsOnSkipsMovesThePointerAndTakesAChoice) {
    EngineOnSdl g;
    ASSERT_TRUE(start_at_first_message(g));
    VirtualPad pad;
    ASSERT_TRUE(pad.plugged());
    g.run_for(200);

    pad.set(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_TRUE(g.run_until([&] { return g.message() == "two"; }));
    ASSERT_TRUE(revealed(g));
    EXPECT_TRUE(g.platform->pad_button_held(PadButton::a));
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);  // hidden while the pad is used
    pad.set(SDL_CONTROLLER_BUTTON_A, false);
    g.run_for(200);
    EXPECT_FALSE(g.platform->pad_button_held(PadButton::a));

    // X held skips to the choice list.
    pad.set(SDL_CONTROLLER_BUTTON_X, true);
    EXPECT_TRUE(g.run_until([&] { return g.e().wait_kind == wait::choice; }));
    pad.set(SDL_CONTROLLER_BUTTON_X, false);
    g.run_for(200);

    // The right stick moves the pointer that way, for as long as it is pushed.
    const Point before = g.platform->pointer();
    pad.set(SDL_CONTROLLER_AXIS_RIGHTX, Sint16(32767));
    g.run_for(300);
    pad.set(SDL_CONTROLLER_AXIS_RIGHTX, Sint16(0));
    g.run_for(200);
    const Point pushed = g.platform->pointer();
    EXPECT_GT(pushed.x, before.x);
    EXPECT_EQ(pushed.y, before.y);
    g.run_for(200);
    EXPECT_EQ(g.platform->pointer().x, pushed.x);  // and stops when let go

    // The D-pad goes to a line, the left stick to the other one.
    pad.set(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    ASSERT_TRUE(g.run_until([&] { return g.e().hovered_choice != 0; }));
    pad.set(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    g.run_for(200);
    const int first = g.e().hovered_choice;
    const int other = first == 1 ? 2 : 1;
    pad.set(SDL_CONTROLLER_AXIS_LEFTY, Sint16(first == 1 ? 32767 : -32768));
    EXPECT_TRUE(g.run_until([&] { return g.e().hovered_choice == other; }));
    pad.set(SDL_CONTROLLER_AXIS_LEFTY, Sint16(0));
    g.run_for(200);
    EXPECT_EQ(choice_under_pointer(g), other);

    pad.set(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_TRUE(g.run_until([&] { return g.message() == after_choice(other); }));
    pad.set(SDL_CONTROLLER_BUTTON_A, false);
    g.run_for(200);

    // The mouse moved by hand shows the cursor again.
    const SdlWindowFacts facts = g.platform->facts();
    move_pointer(facts.x + 300, facts.y + facts.bar_height + 50);
    g.run_for(200);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);

    // A pad unplugged with X held lets it go.
    pad.set(SDL_CONTROLLER_BUTTON_X, true);
    ASSERT_TRUE(g.run_until([&] { return g.platform->pad_button_held(PadButton::x); }));
    pad.unplug();
    EXPECT_TRUE(g.run_until([&] { return !g.platform->pad_button_held(PadButton::x); }));
}

// A finger at window pixel (x, y) of the window `facts` describes.
void push_finger(Uint32 type, const SdlWindowFacts& facts, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = 1;
    event.tfinger.x = float(x) / float(facts.width - 1);
    event.tfinger.y = float(y) / float(facts.height - 1);
    event.tfinger.pressure = 1;
    SDL_PushEvent(&event);
}

TEST(SdlWithoutMouse, ATapClicksALongPressIsTheRightButtonAndAMovedFingerOnlyMoves) {
    EngineOnSdl g;
    ASSERT_TRUE(start_at_first_message(g));
    const SdlWindowFacts facts = g.platform->facts();
    const int bar = facts.bar_height;
    const auto tap = [&](int x, int y) {
        push_finger(SDL_FINGERDOWN, facts, x, y);
        push_finger(SDL_FINGERUP, facts, x, y);
    };

    // Held still, the finger is the right button, and its lift clicks nothing.
    push_finger(SDL_FINGERDOWN, facts, 320, bar + 200);
    EXPECT_TRUE(g.run_until([&] { return g.e().window_hidden == window_hidden::by_right_button; }));
    push_finger(SDL_FINGERUP, facts, 320, bar + 200);
    g.run_for(300);
    EXPECT_EQ(g.e().window_hidden, window_hidden::by_right_button);
    tap(320, bar + 200);  // a left click only shows the window again
    EXPECT_TRUE(g.run_until([&] { return g.e().window_hidden == window_hidden::shown; }));
    EXPECT_EQ(g.message(), "one");

    for (const char* next : {"two", "three", "four"}) {
        tap(320, bar + 200);
        EXPECT_TRUE(g.run_until([&] { return g.message() == next; })) << next;
        ASSERT_TRUE(revealed(g));
    }
    tap(320, bar + 200);
    ASSERT_TRUE(g.run_until([&] { return g.e().wait_kind == wait::choice; }));

    std::vector<Point> lines(3);  // window pixels amid choice 1 and 2
    for (const HotSpot& spot : hot_spots(g.e()))
        if (spot.kind == HotSpotKind::choice && spot.index <= 2)
            lines[spot.index] = Point{spot.centre().x, bar + spot.centre().y};
    // A finger that moves onto a line highlights it; lifted there it takes nothing.
    push_finger(SDL_FINGERDOWN, facts, 320, bar + 20);
    g.run_for(100);
    push_finger(SDL_FINGERMOTION, facts, lines[1].x, lines[1].y);
    EXPECT_TRUE(g.run_until([&] { return g.e().hovered_choice == 1; }));
    push_finger(SDL_FINGERUP, facts, lines[1].x, lines[1].y);
    g.run_for(300);
    EXPECT_EQ(g.e().wait_kind, wait::choice);

    tap(lines[2].x, lines[2].y);
    EXPECT_TRUE(g.run_until([&] { return g.message() == after_choice(2); }));
}

}  // namespace
}  // namespace mirune::test
