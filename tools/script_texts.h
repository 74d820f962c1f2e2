#pragma once
// The texts of a script that a reader sees: messages in normal and large type, speaker names and
// choice texts, each with where it lies in the script, and the forms a translator works on: a
// message as the lines the window shows, and back.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "formats/script_source.h"

namespace mirune::tool {

enum class TextKind { message, large_message, speaker_name, large_speaker_name, choice };

struct ScriptText {
    TextKind kind = TextKind::message;
    std::size_t start = 0;  // the text's bytes in the script
    std::size_t end = 0;
    std::size_t source_line = 0;
    std::string context;  // the label before it and the text's number after it: "111-10#3"
    std::string speaker;  // of a message, in Shift-JIS; empty when nobody is named
    int choice = 0;       // of a choice text: its number from 1, and how many the list has
    int choices = 0;
    bool asks_question = false;  // a message that the next choice list answers
};

// Every text of the script, in script order; empty texts show nothing and are left out.
std::vector<ScriptText> find_script_texts(const ScriptSource& script);

bool is_message(TextKind kind);

// How the window lays out a message: its lines and their width in bytes.
struct MessageLayout {
    std::size_t lines = 0;
    std::size_t width = 0;
};
MessageLayout layout_of(TextKind kind);

// A message as the lines the window cuts it into, in Shift-JIS (a line cut inside a character
// keeps the whole character; text past the window's last line goes on in lines of its own). The
// spaces that end a line before another are left out: joining gives them back.
std::vector<std::string> message_lines(std::string_view sjis, MessageLayout layout);

// The lines as one message text: each line but the last filled with spaces to the line's width,
// so that the window begins the next line where the translator did.
std::string joined_message(const std::vector<std::string>& lines, MessageLayout layout);

// The lines broken again for the window, each translator's line on its own: half-width text at
// spaces, full-width text between characters, never with a closing mark at the start of a line.
std::vector<std::string> wrapped_message(const std::vector<std::string>& lines,
                                         MessageLayout layout);

}  // namespace mirune::tool
