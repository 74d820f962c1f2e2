#pragma once
// The message box on screen: what it says, where the last frame drew its buttons, and the
// answer once the reader gave it. The backend's modal loop waits for the answer.

#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

struct ImFontAtlas;

namespace mirune {

struct MessageBoxContent {
    std::string text;  // UTF-8, lines separated by '\n'
    std::string caption;
    Buttons buttons = Buttons::ok;
    Icon icon = Icon::none;
};

// Where the last frame drew the buttons, in window pixels (empty until the box is placed).
struct MessageBoxLayout {
    std::vector<Rect> buttons;
};

class MessageBox {
  public:
    // Puts the box on screen with no answer yet.
    void open(MessageBoxContent content);
    // Counts the characters of the box's texts that the font `fonts` cannot draw.
    void count_unshown_characters(const ImFontAtlas& fonts);
    // Takes the box off the screen; its answer stays readable.
    void close();

    bool on_screen() const { return content_.has_value(); }
    const MessageBoxContent& content() const { return *content_; }
    const std::optional<Answer>& answer() const { return answer_; }
    // Its buttons are placed: the box was drawn once at least.
    bool placed() const { return on_screen() && !layout_.buttons.empty(); }
    const MessageBoxLayout& layout() const { return layout_; }
    int unshown_characters() const { return unshown_characters_; }

    // A fresh press of Enter takes the first button (OK or Yes), of Esc the way out; true when
    // the key answered. The repeats of a key held since before the box answer nothing.
    bool answer_key(int key, bool press);
    // The answer that changes least (Cancel or No), as when the program must end at once.
    void answer_least_change();

    // Inside the UI's frame: draws the box centred on (x, y) and takes the button clicked.
    void draw(float x, float y);

  private:
    std::optional<MessageBoxContent> content_;
    MessageBoxLayout layout_;
    std::optional<Answer> answer_;
    int unshown_characters_ = 0;  // of the last box's texts
};

}  // namespace mirune
