/*
 * Turns transcript lines into entries and draws them in an ImGui window. Backlog::add appends at
 * the back and drops from the front, so the entries run from oldest to newest. BacklogView carries
 * data both ways: draw_backlog uses up the scroll requests it finds there, and leaves the line and
 * page heights, the visible texts and at_bottom for the next input to act on.
 */
#include "platform/sdl/backlog.h"

#include <imgui.h>

#include <algorithm>

namespace mirune {

namespace {

const ImVec4 name_colour{1.0f, 1.0f, 0.0f, 1.0f};  // yellow, as the message window has it
const ImVec4 text_colour{1.0f, 1.0f, 1.0f, 1.0f};
const ImVec4 choice_colour{0.55f, 0.8f, 1.0f, 1.0f};
// Opaque: through a translucent panel the picture's own text (a choice list, a message) could be
// read between the backlog's lines.
const ImVec4 background{0.0f, 0.0f, 0.0f, 1.0f};
constexpr const char* choice_mark = "→ ";

// "a | b" gives "a" and "b"; empty text gives one empty line, so the result always has an element.
std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> lines;
    constexpr std::string_view separator = " | ";
    for (;;) {
        const std::size_t at = text.find(separator);
        lines.emplace_back(text.substr(0, at));
        if (at == std::string_view::npos) return lines;
        text.remove_prefix(at + separator.size());
    }
}

std::string joined(const BacklogEntry& entry) {
    std::string text;
    for (const std::string& line : entry.lines) text += (text.empty() ? "" : "\n") + line;
    return text;
}

}  // namespace

void Backlog::add(std::string_view line) {
    BacklogEntry entry;
    // "message [Ann] Hi | there" gives the speaker "Ann" and the lines "Hi" and "there"; without a
    // closing bracket the line is dropped.
    if (line.starts_with("message [") || line.starts_with("large [")) {
        const std::size_t open = line.find('[');
        const std::size_t close = line.find(']', open);
        if (close == std::string_view::npos) return;
        entry.speaker = std::string(line.substr(open + 1, close - open - 1));
        std::string_view text = line.substr(close + 1);
        if (text.starts_with(' ')) text.remove_prefix(1);
        entry.lines = split_lines(text);
        ++messages_;
    } else if (line.starts_with("choice ")) {
        std::string_view text = line.substr(7);
        const std::size_t space = text.find(' ');
        entry.kind = BacklogEntry::Kind::choice;
        // "choice 2 Go home" keeps "Go home". With no text an empty line is still stored, because
        // draw_backlog takes lines.front() unchecked.
        entry.lines.emplace_back(space == std::string_view::npos ? std::string_view{}
                                                                 : text.substr(space + 1));
    } else {
        return;  // a choice list: what was taken of it comes as its own line
    }
    entries_.push_back(std::move(entry));
    // Only messages count towards the limit, so choices at the front go too until a message has
    // been dropped. The deque cannot run empty here, as messages_ counts entries still in it.
    while (messages_ > max_messages) {
        if (entries_.front().kind == BacklogEntry::Kind::message) --messages_;
        entries_.pop_front();
    }
}

std::string Backlog::all_text() const {
    // The mark is drawn but stands in no entry, so its characters are added here.
    std::string text = choice_mark;
    for (const BacklogEntry& entry : entries_) {
        text += entry.speaker;
        for (const std::string& line : entry.lines) text += line;
    }
    return text;
}

void draw_backlog(const Backlog& backlog, float x, float y, float w, float h, float text_scale,
                  BacklogView& view) {
    ImGui::SetNextWindowPos(ImVec2(x, y));
    ImGui::SetNextWindowSize(ImVec2(w, h));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, background);
    ImGui::PushStyleColor(ImGuiCol_Text, text_colour);
    ImGui::PushStyleColor(ImGuiCol_ScrollbarBg, ImVec4(0, 0, 0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(24 * text_scale, 16 * text_scale));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
    ImGui::Begin("###backlog", nullptr, flags | ImGuiWindowFlags_AlwaysVerticalScrollbar);
    ImGui::SetWindowFontScale(text_scale);
    // Measured after the font scale is set, so that one line of scrolling matches the text as
    // drawn.
    view.line = ImGui::GetTextLineHeightWithSpacing();
    view.page = ImGui::GetWindowHeight() - 2 * ImGui::GetStyle().WindowPadding.y;
    // A jump to the top wins over scroll_by; both are cleared below, so a request acts once.
    if (view.to_top) {
        ImGui::SetScrollY(0);
    } else if (view.scroll_by != 0) {
        ImGui::SetScrollY(
            std::clamp(ImGui::GetScrollY() + view.scroll_by, 0.0f, ImGui::GetScrollMaxY()));
    }
    view.to_top = false;
    view.scroll_by = 0;

    view.shown.clear();
    for (const BacklogEntry& entry : backlog.entries()) {
        ImGui::BeginGroup();
        if (entry.kind == BacklogEntry::Kind::choice) {
            ImGui::TextColored(choice_colour, "%s%s", choice_mark, entry.lines.front().c_str());
        } else {
            if (!entry.speaker.empty())
                ImGui::TextColored(name_colour, "%s", entry.speaker.c_str());
            ImGui::Indent(32 * text_scale);
            for (const std::string& line : entry.lines) ImGui::TextUnformatted(line.c_str());
            ImGui::Unindent(32 * text_scale);
        }
        ImGui::EndGroup();
        // EndGroup makes the whole entry one item, so an entry that is only partly in view counts
        // as shown.
        if (ImGui::IsItemVisible()) view.shown.push_back(joined(entry));
        ImGui::Dummy(ImVec2(0, 6 * text_scale));
    }
    if (view.frames_to_bottom > 0) {
        // Placed after the last entry, so 1.0 aligns the end of the list with the window's bottom.
        // ImGui applies the scroll in the next frame.
        ImGui::SetScrollHereY(1.0f);
        --view.frames_to_bottom;
    }
    // Stays false while scrolling to the bottom is pending; the one pixel allows for rounding.
    view.at_bottom =
        view.frames_to_bottom == 0 && ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 1;
    ImGui::End();
    ImGui::PopStyleVar();
    // The count must match the three colours pushed above.
    ImGui::PopStyleColor(3);
}

}  // namespace mirune
