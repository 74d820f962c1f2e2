#pragma once
// The gamepads SDL knows, plugged in and out at any time. Their buttons go to the game as the
// pad's presses and releases (what they do is the pad map's affair), or, while the desktop's
// own box, backlog or menu has the keys, work that as the keys do: A is Enter, B and Y Esc,
// Start F10, the D-pad the arrows. The left stick pushed past its dead zone is the D-pad, the
// right stick moves the pointer at a speed that grows with the push, and a direction held
// repeats as a held arrow key does. The system cursor hides while a pad is used and shows
// again when the mouse moves.

#include <array>
#include <cstdint>
#include <map>
#include <optional>

#include "platform/platform.h"

union SDL_Event;
struct _SDL_GameController;

namespace mirune {

// What the gamepad asks of the backend that owns it.
class GamepadHost {
  public:
    virtual void post_to_game(const Message& message) = 0;
    // A box, the backlog or a menu of the desktop has the keys.
    virtual bool desktop_has_keys() = 0;
    // The press (`down`) or release of the key (an SDL key code) for the desktop's box,
    // backlog or menu.
    virtual void desktop_key(int key, bool down) = 0;
    // The pointer moves by (dx, dy) picture pixels.
    virtual void move_pointer_by(int dx, int dy) = 0;

  protected:
    ~GamepadHost() = default;
};

class Gamepad {
  public:
    // Starts SDL's game controllers; the pads plugged in already arrive as added ones.
    explicit Gamepad(GamepadHost& host);
    ~Gamepad();
    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;

    // An SDL event: true when it was a pad's (added, removed, a button, an axis).
    bool handle_event(const SDL_Event& event, std::uint32_t now);
    // The held direction's repeats and the right stick's pointer motion due by `now`.
    void tick(std::uint32_t now);
    // Milliseconds until tick has something to do, or -1 while nothing is held or pushed.
    int ms_until_due(std::uint32_t now) const;
    // The button's press went to the game and it is not let go yet.
    bool held(PadButton button) const;
    // The hand moved the mouse: the cursor shows again.
    void mouse_moved_by_hand();

  private:
    static constexpr std::size_t button_count = std::size_t(PadButton::dpad_right) + 1;

    struct Pad {
        _SDL_GameController* controller = nullptr;
        std::array<bool, button_count> pressed{};  // its buttons down
        std::optional<PadButton> stick;            // the direction its left stick holds
        int right_x = 0, right_y = 0;              // its right stick
    };

    void added(int device_index);
    void removed(std::int32_t id);  // SDL's instance id
    void button(Pad& pad, PadButton button, bool down, std::uint32_t now);
    void left_stick_moved(Pad& pad, std::uint32_t now);
    // One more, or one fewer, of the pad's buttons and sticks holds `button`.
    void hold(PadButton button, std::uint32_t now);
    void let_go(PadButton button);
    void send(PadButton button, bool down);
    bool pushing_right_stick() const;
    void used();

    GamepadHost& host_;
    bool started_ = false;
    std::map<std::int32_t, Pad> pads_;          // by SDL's instance id
    std::array<int, button_count> holders_{};   // buttons and sticks holding each button
    std::array<bool, button_count> to_game_{};  // its press went to the game, not the desktop
    std::optional<PadButton> repeating_;        // the direction pressed last, while held
    std::uint32_t next_repeat_ = 0;
    std::uint32_t last_tick_ = 0;
    float carry_x_ = 0, carry_y_ = 0;  // fractions of a pixel the right stick moved
    bool cursor_hidden_ = false;
};

}  // namespace mirune
