/*
 * Walks a script command by command and collects the texts a reader sees, then turns a message
 * from its stored bytes into window lines and back. find_script_texts goes through the bytes once
 * and names each text by the label before its command and a running number, which needs the
 * commands in ascending order. message_lines cuts the bytes as the window does, joined_message
 * pads the lines so that they can be stored again, and wrapped_message breaks lines anew before
 * they are joined. Widths and positions are counted in Shift-JIS bytes, so a full-width character
 * takes two.
 */
#include "script_texts.h"

#include <algorithm>
#include <cstdint>

#include "formats/script_grammar.h"
#include "formats/script_text.h"
#include "formats/script_walk.h"
#include "formats/sjis.h"

namespace mirune::tool {

namespace {

using script_text::read_token;

constexpr std::size_t closing_mark_bytes = grammar::closing_mark_bytes;

bool lead_byte(char b) {
    return is_sjis_lead_byte(static_cast<std::uint8_t>(b));
}

// The label that names the stretch of script from `pos` on: the last one at or before it.
struct LabelWalk {
    std::vector<Label> labels;  // by position, in index order where they share one
    // The first label not yet passed. It does not go back, so context_at has to be called with
    // positions that do not decrease.
    std::size_t next = 0;
    std::string name;
    int count = 0;

    explicit LabelWalk(std::vector<Label> all) : labels(std::move(all)) {
        // The sort is stable because context_at takes the first of several labels at one position,
        // and index order has to decide which one that is.
        std::stable_sort(labels.begin(), labels.end(),
                         [](const Label& a, const Label& b) { return a.position < b.position; });
    }

    // The context of the next text at `pos`.
    std::string context_at(std::size_t pos) {
        bool moved = false;
        std::string first_here;
        // Passes all labels up to `pos` and keeps the first name of the last position reached:
        // with a at 10, b and c at 20, a text at 25 is counted from b. The !moved test also keeps
        // labels[next - 1] from being read when next is 0.
        while (next < labels.size() && labels[next].position <= pos) {
            if (!moved || labels[next].position != labels[next - 1].position)
                first_here = labels[next].name;
            moved = true;
            ++next;
        }
        // The number restarts once a label was passed. Before the first label the name is empty,
        // so the texts there are "#1", "#2" and so on.
        if (moved) {
            name = first_here;
            count = 0;
        }
        return name + '#' + std::to_string(++count);
    }
};

}  // namespace

bool is_message(TextKind kind) {
    return kind == TextKind::message || kind == TextKind::large_message;
}

// Kinds other than large_message get the normal layout, even names and choices, so callers test
// is_message first.
MessageLayout layout_of(TextKind kind) {
    if (kind == TextKind::large_message)
        return {grammar::large_lines, static_cast<std::size_t>(grammar::large_line_bytes)};
    return {grammar::message_lines, static_cast<std::size_t>(grammar::message_line_bytes)};
}

std::vector<ScriptText> find_script_texts(const ScriptSource& script) {
    const std::string_view s = script.sjis;
    std::vector<ScriptText> texts;
    LabelWalk labels(script.labels);
    std::size_t last_message = 0;
    // Set by a message and cleared by a choice list. Other commands in between leave it alone, and
    // a second list with no new message marks nothing.
    bool message_waits_for_choices = false;
    auto add = [&](TextKind kind, std::size_t start, std::size_t end, std::size_t command) {
        // Returning before context_at means that an empty text uses up no number.
        if (start >= end) return;
        ScriptText t;
        t.kind = kind;
        t.start = start;
        t.end = end;
        t.source_line = source_line_at(script, command);
        t.context = labels.context_at(command);
        texts.push_back(std::move(t));
    };
    // The text up to CR at `pos`, as the engine's reader takes it.
    auto text_to_line_end = [&](std::size_t pos) {
        const std::size_t start = pos;
        const script_text::Token t = read_token(s, pos, grammar::cr);
        return std::pair{start, start + t.text.size()};
    };
    for (std::size_t pos = 0; pos < s.size();) {
        const ScriptStep step = step_at(s, pos);
        pos = step.end;
        if (!step.command) continue;
        const std::size_t at = step.start;
        const char b = s[at];
        const char second = at + 1 < s.size() ? s[at + 1] : '\0';
        if (b == grammar::message || b == grammar::large_message) {
            const auto [start, end] = text_to_line_end(at + 1);
            add(b == grammar::message ? TextKind::message : TextKind::large_message, start, end,
                at);
        } else if (b == grammar::named_message || b == grammar::named_large_message) {
            const char delimiter =
                b == grammar::named_message ? grammar::message : grammar::large_message;
            std::size_t p = at + 1;
            const script_text::Token name = read_token(s, p, delimiter);
            const std::size_t name_start = at + 1, name_end = name_start + name.text.size();
            add(b == grammar::named_message ? TextKind::speaker_name : TextKind::large_speaker_name,
                name_start, name_end, at);
            const auto [start, end] = text_to_line_end(p);
            // An empty message adds nothing, and back() may then be the speaker name just added.
            // The size test keeps the speaker off it.
            const std::size_t before = texts.size();
            add(b == grammar::named_message ? TextKind::message : TextKind::large_message, start,
                end, at);
            if (texts.size() > before) texts.back().speaker = std::string(name.text);
        } else if (b == grammar::question_family && second == grammar::choice_list) {
            const std::size_t line_start = at + 2;
            const std::size_t line_end = std::min(s.find(grammar::cr, line_start), s.size());
            const std::vector<std::string_view> parts =
                script_text::split(s.substr(line_start, line_end - line_start), grammar::comma);
            if (message_waits_for_choices) texts[last_message].asks_question = true;
            for (std::size_t c = 0; c < parts.size(); ++c) {
                // The parts are views into s, so the pointer difference is the part's position in
                // the script.
                const std::size_t start = static_cast<std::size_t>(parts[c].data() - s.data());
                const std::size_t before = texts.size();
                add(TextKind::choice, start, start + parts[c].size(), at);
                if (texts.size() == before) continue;
                texts.back().choice = static_cast<int>(c + 1);
                texts.back().choices = static_cast<int>(parts.size());
            }
            message_waits_for_choices = false;
            continue;
        } else {
            continue;
        }
        // A named message that is empty leaves the speaker name at the back, and last_message then
        // stays at the message before it.
        if (!texts.empty() && is_message(texts.back().kind)) {
            last_message = texts.size() - 1;
            message_waits_for_choices = true;
        }
    }
    return texts;
}

std::vector<std::string> message_lines(std::string_view sjis, MessageLayout layout) {
    const std::vector<bool> starts = script_text::character_starts(sjis);
    std::vector<std::string> lines;
    std::size_t p = 0;
    // The lines.empty() test gives an empty message one empty line instead of none.
    while (p < sjis.size() || lines.empty()) {
        std::size_t end = std::min(p + layout.width, sjis.size());
        if (!starts[end]) ++end;  // the window cuts the character in two: keep it whole
        // This applies to a cut exactly at the width. With a width of 4, "ああ。" stays one line of 6
        // bytes, while "aあい" was already stretched to 5 above and takes no mark.
        if (end == p + layout.width && script_text::is_closing_mark(sjis, end))
            end += closing_mark_bytes;
        lines.emplace_back(sjis.substr(p, end - p));
        p = end;
    }
    // A space is no second byte in Shift-JIS, so removing bytes from the end cannot split a
    // character. The last line keeps its spaces because joined_message does not pad it.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        while (!lines[i].empty() && lines[i].back() == ' ') lines[i].pop_back();
    return lines;
}

std::string joined_message(const std::vector<std::string>& lines, MessageLayout layout) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += lines[i];
        // With a width of 4, "ab" and "cd" become "ab  cd". A line already at the width or past it
        // gets no padding.
        if (i + 1 < lines.size() && lines[i].size() < layout.width)
            text.append(layout.width - lines[i].size(), ' ');
    }
    return text;
}

std::vector<std::string> wrapped_message(const std::vector<std::string>& lines,
                                         MessageLayout layout) {
    std::vector<std::string> out;
    for (const std::string& paragraph : lines) {
        std::string line;
        bool space_before = false;
        auto end_line = [&]() {
            out.push_back(line);
            line.clear();
        };
        for (std::size_t i = 0; i < paragraph.size();) {
            if (paragraph[i] == ' ') {
                // Spaces are remembered here and written as one before the next unit, so a run
                // shrinks to one and those at either end of a line are dropped.
                space_before = true;
                ++i;
                continue;
            }
            // The next unit: one full-width character, or a half-width word up to a space or a
            // full-width character.
            std::size_t end = i;
            const bool full_width = lead_byte(paragraph[i]);
            if (full_width) {
                end = std::min(i + 2, paragraph.size());
            } else {
                while (end < paragraph.size() && paragraph[end] != ' ' &&
                       !lead_byte(paragraph[end]))
                    ++end;
            }
            std::string unit = paragraph.substr(i, end - i);
            i = end;
            const std::string gap = space_before && !line.empty() ? " " : "";
            space_before = false;
            if (line.size() + gap.size() + unit.size() <= layout.width) {
                line += gap + unit;
                continue;
            }
            // A closing mark stays on the line: the window keeps one past the line's width.
            if (script_text::is_closing_mark(unit, 0) && !line.empty() &&
                line.size() + 1 >= layout.width) {
                line.resize(layout.width, ' ');
                line += unit;
                continue;
            }
            if (!line.empty()) end_line();
            // A word wider than a line is broken between its characters.
            while (unit.size() > layout.width) {
                out.push_back(unit.substr(0, layout.width));
                unit.erase(0, layout.width);
            }
            line = unit;
        }
        // This runs for an empty paragraph too, so a blank line of the translator stays a blank
        // line.
        end_line();
    }
    return out;
}

}  // namespace mirune::tool
