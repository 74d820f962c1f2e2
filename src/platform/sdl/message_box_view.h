#pragma once
// The message box, drawn with Dear ImGui as a modal window over the picture: its caption, an
// icon drawn from simple shapes, the text and the buttons of the box's kind.

#include <optional>
#include <string>
#include <vector>

#include <imgui.h>

#include "platform/platform.h"
#include "platform/sdl/message_box.h"

namespace mirune {

struct MessageBoxButton {
    const char* label;
    Answer answer;
};

// The buttons of a kind, left to right; the first is the one Enter chooses.
std::vector<MessageBoxButton> message_box_buttons(Buttons buttons);
// What Esc answers: Cancel or No, or OK for a box with OK alone.
Answer escape_answer(Buttons buttons);
// Every text of the box, for the font's character set.
std::string message_box_texts(const MessageBoxContent& box);

// Draws the box centred on `centre` (inside an ImGui frame). Returns the answer of the button
// clicked in this frame.
std::optional<Answer> draw_message_box(const MessageBoxContent& box, ImVec2 centre,
                                       MessageBoxLayout& layout);

}  // namespace mirune
