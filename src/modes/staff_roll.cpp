#include "modes/staff_roll.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/effects.h"
#include "engine/game_modes.h"
#include "engine/menu.h"
#include "engine/mode_changes.h"
#include "engine/timing.h"
#include "graphics/picture_loader.h"
#include "graphics/surfaces.h"

namespace mirune {

namespace {

// The staff-roll command has filled the work surface with black, loaded the ending's picture
// (if it has one), faded the screen to black and stamped `mode_clock`.
constexpr std::int32_t greying_menus = 0;
constexpr std::int32_t placing_ending_picture = 1;
constexpr std::int32_t waiting_for_fade_in = staff_roll_clickable_step;
// Steps 3 to 18 wait for the page they show next, a for step 3 to p for step 18; step 19 has
// shown them all.
constexpr std::int32_t first_page_step = 3;
constexpr std::int32_t last_page_step = 18;

// Everything is timed from `mode_clock`, in seconds: the dissolve, then pages a to p.
constexpr std::uint32_t dissolve_second = 8;
constexpr std::array<std::uint32_t, 16> page_seconds{10, 17, 24, 31, 38, 45,  52,  59,
                                                     66, 73, 80, 87, 94, 101, 108, 115};

// Step s waits for the page of the schedule, which is 7000 s - 11000 ms after the command.
constexpr std::uint32_t page_after_ms(std::int32_t step) {
    return 1000 * page_seconds[static_cast<std::size_t>(step - first_page_step)];
}
constexpr bool schedule_is_every_seven_seconds() {
    for (std::int32_t step = first_page_step; step <= last_page_step; ++step)
        if (page_after_ms(step) != 7000u * static_cast<std::uint32_t>(step) - 11000u) return false;
    return true;
}
static_assert(schedule_is_every_seven_seconds());

// "pstaffa" to "pstaffp": the letter's code is the step plus 94.
struct PageName {
    char text[8];
};
constexpr PageName page_name(std::int32_t step) {
    return {{'p', 's', 't', 'a', 'f', 'f', static_cast<char>(step + 94), '\0'}};
}

// Pages and the ending picture are half a screen: 320 by 480.
constexpr int half_width = screen_w / 2;
constexpr int full_height = screen_h;
constexpr int ending_picture_x = screen_w / 2;  // the right half

// Transitions: the dissolve brings the black (and the ending picture) in, the diagonal wave
// each page.

void draw_half(Engine& e, int x) {
    put_picture(e, e.work_surface, x, 0, half_width, full_height, 0, 0, full_height);
}

// A click from the wait for the fade-in on: the story state is cleared and the title takes
// over; its menu comes as soon as `mode_clock`, left as it is, is more than 4 seconds old.
Progress end_staff_roll(Engine& e) {
    reset_engine_state(e);
    e.click_latch = 0;
    enter_mode(e, mode::title);
    grey_menus(e, false);
    return Progress::made;
}

}  // namespace

Progress run_staff_roll(Engine& e) {
    if (e.mode_step == greying_menus) {
        e.click_latch = 0;  // a click during the fade to black is not seen
        e.mode_step = placing_ending_picture;
        grey_menus(e, true);
        return Progress::made;
    }
    if (e.mode_step == placing_ending_picture) {
        // The ending's picture is still in the picture buffer, where the command loaded it.
        if (e.staff_x == 0) draw_half(e, ending_picture_x);
        e.mode_step = waiting_for_fade_in;
        return Progress::made;
    }
    if (e.click_latch != 0) return end_staff_roll(e);
    if (e.mode_step == waiting_for_fade_in) {
        if (!due(e, e.mode_clock, 1000 * dissolve_second)) return Progress::idle;
        e.pending_effect = effect::ordered_dissolve;
        e.mode_step = first_page_step;
        return Progress::made;
    }
    // After the last page nothing is due: only a click (a message) moves the screen on.
    if (e.mode_step > last_page_step) return Progress::idle;
    if (!due(e, e.mode_clock, page_after_ms(e.mode_step))) return Progress::idle;
    load_picture(e, page_name(e.mode_step).text);
    ++e.mode_step;
    draw_half(e, e.staff_x);
    e.pending_effect = effect::diagonal_wave;
    return Progress::made;
}

}  // namespace mirune
