#include "shell/pointer_keys.h"

#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/game_modes.h"
#include "modes/hot_spots.h"

namespace mirune {

namespace {

// In the arrows' search a hot spot out of line counts this many times its offset aside.
constexpr int sideways_weight = 2;

struct Direction {
    int dx = 0;
    int dy = 0;
};

std::optional<Direction> direction_of(Key key) {
    switch (key) {
        case Key::up:
            return Direction{0, -1};
        case Key::down:
            return Direction{0, 1};
        case Key::left:
            return Direction{-1, 0};
        case Key::right:
            return Direction{1, 0};
        default:
            return std::nullopt;
    }
}

// The hot spot the pointer is on, as an index into `spots`.
std::optional<std::size_t> spot_under(const std::vector<HotSpot>& spots, Point pointer) {
    for (std::size_t i = 0; i < spots.size(); ++i)
        if (spots[i].contains(pointer)) return i;
    return std::nullopt;
}

// Spans overlap: [a0, a1) and [b0, b1).
bool overlap(int a0, int a1, int b0, int b1) {
    return a0 < b1 && b0 < a1;
}

// The hot spot to go to that way from the pointer's hot spot (from the pointer, when it is on
// none): of those whose centre lies that way, the nearest of the ones in line with it (their
// spans across the way overlap, as rows of a list or cells of a row), the least aside first;
// with none in line, the nearest counting the offset aside twice. From no hot spot with none
// that way, the nearest of all, so that the first arrow always finds the screen.
std::optional<std::size_t> spot_that_way(const std::vector<HotSpot>& spots, Point pointer,
                                         Direction d) {
    const std::optional<std::size_t> current = spot_under(spots, pointer);
    const Rect from_rect = current ? spots[*current].rect : Rect{pointer.x, pointer.y, 1, 1};
    const Point from = current ? spots[*current].centre() : pointer;
    struct Best {
        std::size_t index;
        bool in_line;
        long along, aside;
    };
    std::optional<Best> best;
    for (std::size_t i = 0; i < spots.size(); ++i) {
        if (current && i == *current) continue;
        const Point c = spots[i].centre();
        const Rect& r = spots[i].rect;
        const long along = long(c.x - from.x) * d.dx + long(c.y - from.y) * d.dy;
        if (along <= 0) continue;
        const long aside =
            std::labs(long(c.x - from.x) * d.dy) + std::labs(long(c.y - from.y) * d.dx);
        const bool in_line = d.dx != 0
                                 ? overlap(r.y, r.y + r.h, from_rect.y, from_rect.y + from_rect.h)
                                 : overlap(r.x, r.x + r.w, from_rect.x, from_rect.x + from_rect.w);
        const Best candidate{i, in_line, along, aside};
        const auto better = [](const Best& a, const Best& b) {
            if (a.in_line != b.in_line) return a.in_line;
            if (a.in_line) return a.along != b.along ? a.along < b.along : a.aside < b.aside;
            return a.along + sideways_weight * a.aside < b.along + sideways_weight * b.aside;
        };
        if (!best || better(candidate, *best)) best = candidate;
    }
    if (best) return best->index;
    if (current) return std::nullopt;
    std::optional<std::size_t> nearest;
    long nearest_distance = 0;
    for (std::size_t i = 0; i < spots.size(); ++i) {
        const Point c = spots[i].centre();
        const long distance = std::labs(long(c.x - from.x)) + std::labs(long(c.y - from.y));
        if (!nearest || distance < nearest_distance) {
            nearest = i;
            nearest_distance = distance;
        }
    }
    return nearest;
}

// Tab goes on to the next hot spot in the screen's order, Shift+Tab back, both round.
std::optional<std::size_t> spot_in_turn(const std::vector<HotSpot>& spots, Point pointer,
                                        bool forward) {
    if (spots.empty()) return std::nullopt;
    const std::size_t n = spots.size();
    const std::optional<std::size_t> current = spot_under(spots, pointer);
    if (!current) return forward ? 0 : n - 1;
    return forward ? (*current + 1) % n : (*current + n - 1) % n;
}

void move_pointer_to(Engine& e, Point p) {
    const Point now = e.platform.pointer();
    if (now.x != p.x || now.y != p.y) e.platform.move_pointer(p);
}

// The button's message where the pointer is, as the mouse gives it.
void post_button(Engine& e, MessageType type) {
    const Point p = e.platform.pointer();
    e.platform.post_message(Message{.type = type, .x = p.x, .y = p.y});
}

// The left button goes down on the hot spot under the pointer, or at the read-on place.
void press_left(Engine& e) {
    const std::vector<HotSpot> spots = hot_spots(e);
    if (!spot_under(spots, e.platform.pointer())) {
        for (const HotSpot& spot : spots)
            if (spot.kind == HotSpotKind::read_on) move_pointer_to(e, spot.centre());
    }
    post_button(e, MessageType::left_down);
}

}  // namespace

void route_pointer_key(Engine& e, Key key, bool pressed) {
    switch (key) {
        case Key::enter:
        case Key::space:
            if (pressed) {
                press_left(e);
            } else {
                post_button(e, MessageType::left_up);
            }
            return;
        case Key::backspace:
        case Key::delete_key:
            post_button(e, pressed ? MessageType::right_down : MessageType::right_up);
            return;
        default:
            break;
    }
    if (!pressed) return;  // the moves come with the press
    const Point pointer = e.platform.pointer();
    const std::vector<HotSpot> spots = hot_spots(e);
    std::optional<std::size_t> target;
    if (const std::optional<Direction> d = direction_of(key)) {
        target = spot_that_way(spots, pointer, *d);
    } else if (key == Key::tab || key == Key::back_tab) {
        target = spot_in_turn(spots, pointer, key == Key::tab);
    }
    if (target) move_pointer_to(e, spots[*target].centre());
}

void click_gallery_page_step(Engine& e, int step) {
    if (e.game_mode != mode::gallery) return;
    const int page = e.gallery.gallery_page + step;
    for (const HotSpot& spot : hot_spots(e)) {
        if (spot.kind != HotSpotKind::page_button || spot.index != page) continue;
        move_pointer_to(e, spot.centre());
        post_button(e, MessageType::left_down);
        post_button(e, MessageType::left_up);
        return;
    }
}

}  // namespace mirune
