#include "script_places.h"

#include <algorithm>

#include "formats/script_grammar.h"
#include "formats/script_walk.h"

namespace mirune::tool {

namespace {

// Command families whose second letter says which command it is.
constexpr std::string_view two_letter_families = "CEFMQSW";
// Lining up two stretches compares every command with every other: beyond this many pairs the
// commands are taken in order instead.
constexpr std::size_t most_compared_pairs = 4'000'000;

std::string_view bytes_of(std::string_view script, const ScriptStep& c) {
    return script.substr(c.start, c.end - c.start);
}

std::string_view kind_of(std::string_view script, const ScriptStep& c) {
    const std::string_view b = bytes_of(script, c);
    const bool two = two_letter_families.find(b[0]) != std::string_view::npos && b.size() > 1;
    return b.substr(0, two ? 2 : 1);
}

const Label* find_label(const GameScript& script, std::string_view name) {
    for (const Label& l : script.labels)
        if (l.name == name) return &l;
    return nullptr;
}

// The stretch of a label: from its position to the next position a label names.
std::size_t stretch_end(const GameScript& script, std::size_t start) {
    std::size_t end = script.sjis.size();
    for (const Label& l : script.labels)
        if (l.position > start) end = std::min<std::size_t>(end, l.position);
    return end;
}

// For each command of `a`, the equal command of `b` it lines up with, if any: the longest run of
// equal commands the two have in common, in order.
std::vector<std::optional<std::size_t>> line_up(std::string_view sa,
                                                const std::vector<ScriptStep>& a,
                                                std::string_view sb,
                                                const std::vector<ScriptStep>& b) {
    std::vector<std::optional<std::size_t>> match(a.size());
    if (a.size() * b.size() > most_compared_pairs) return match;
    const std::size_t n = a.size(), m = b.size();
    std::vector<std::vector<std::uint32_t>> common(n + 1, std::vector<std::uint32_t>(m + 1, 0));
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            common[i][j] = bytes_of(sa, a[i]) == bytes_of(sb, b[j])
                               ? common[i + 1][j + 1] + 1
                               : std::max(common[i + 1][j], common[i][j + 1]);
    for (std::size_t i = 0, j = 0; i < n && j < m;) {
        if (bytes_of(sa, a[i]) == bytes_of(sb, b[j])) {
            match[i++] = j++;
        } else if (common[i + 1][j] >= common[i][j + 1]) {
            ++i;
        } else {
            ++j;
        }
    }
    return match;
}

}  // namespace

PlaceMove move_place(const GameScript& old_script, const GameScript& new_script, std::size_t pos) {
    PlaceMove move;
    const std::string_view so = old_script.sjis, sn = new_script.sjis;
    // The labels at the last position at or before the place; the first of them the new script
    // still has is the one to count from.
    std::size_t start = 0;
    for (const Label& l : old_script.labels)
        if (l.position <= pos) start = std::max<std::size_t>(start, l.position);
    std::vector<const Label*> here;
    for (const Label& l : old_script.labels)
        if (l.position == start) here.push_back(&l);
    move.label = here.empty() ? "" : here.front()->name;
    const Label* new_label = nullptr;
    for (const Label* l : here)
        if ((new_label = find_label(new_script, l->name))) {
            move.label = l->name;
            break;
        }
    if (new_label || here.empty()) {
        move.nearest_label = move.label;
    } else {
        // The nearest label before it that the new script still has.
        std::size_t best = 0;
        for (const Label& l : old_script.labels)
            if (l.position < start && l.position >= best && find_label(new_script, l.name)) {
                best = l.position;
                move.nearest_label = l.name;
            }
    }

    const std::vector<ScriptStep> old_commands =
        commands_between(so, start, stretch_end(old_script, start));
    const auto k = std::find_if(old_commands.begin(), old_commands.end(),
                                [&](const ScriptStep& c) { return c.start == pos; });
    if (k == old_commands.end()) {
        move.why = "it is not at the start of a command of the old script";
        return move;
    }
    const std::size_t index = static_cast<std::size_t>(k - old_commands.begin());
    move.number = index + 1;
    if (!here.empty() && !new_label) {
        move.why = "the new script has no label \"" + move.label + "\"";
        return move;
    }
    const std::size_t new_start = new_label ? new_label->position : 0;
    const std::vector<ScriptStep> new_commands =
        commands_between(sn, new_start, stretch_end(new_script, new_start));

    const auto match = line_up(so, old_commands, sn, new_commands);
    if (match[index]) {
        move.to = new_commands[*match[index]].start;
        return move;
    }
    // Among the changed commands between the equal ones around it: the one at the same place.
    std::size_t before_old = 0, before_new = 0;  // just past the equal commands before it
    for (std::size_t i = index; i-- > 0;)
        if (match[i]) {
            before_old = i + 1;
            before_new = *match[i] + 1;
            break;
        }
    std::size_t after_new = new_commands.size();
    for (std::size_t i = index + 1; i < old_commands.size(); ++i)
        if (match[i]) {
            after_new = *match[i];
            break;
        }
    const std::size_t candidate = before_new + (index - before_old);
    if (candidate < after_new &&
        kind_of(sn, new_commands[candidate]) == kind_of(so, old_commands[index])) {
        move.to = new_commands[candidate].start;
        return move;
    }
    move.why = "the command is not in the new script";
    return move;
}

}  // namespace mirune::tool
