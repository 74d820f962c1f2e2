#include "scenario/picture_commands.h"

#include <algorithm>

#include "engine/effects.h"
#include "formats/script_grammar.h"
#include "graphics/picture_loader.h"
#include "graphics/surfaces.h"
#include "scenario/command_arguments.h"
#include "scenario/script_files.h"

namespace mirune {

namespace {

constexpr std::uint8_t cr = grammar::cr;
constexpr int half_width = screen_w / 2;

// Layer entries: 0 background, 1 first character, 2 second character.
std::string_view layer_name(const Engine& e, int entry) {
    return bounded_text(e.layer_names[static_cast<std::size_t>(entry)]);
}

bool background_is_black(const Engine& e) {
    return layer_name(e, 0) == grammar::black_background;
}

void copy_work_to_screen(Engine& e) {
    bit_blt(e, e.screen_surface, 0, 0, screen_w, screen_h, &e.work_surface, 0, 0, RasterOp::copy);
}

// The loaded picture as the background: the whole screen, opaque.
void draw_background(Engine& e) {
    put_picture(e, e.work_surface, 0, 0, screen_w, screen_h, 0, 0, screen_h);
}

// Only the half of the loaded background under character layer `half` (0 left, 1 right).
void draw_background_half(Engine& e, int half) {
    const int x = half_width * half;
    put_picture(e, e.work_surface, x, 0, half_width, screen_h, x, 0, screen_h);
}

// The loaded picture as a character at (x, y), with its own size, opaque.
void draw_character(Engine& e, int x, int y) {
    const int w = e.picture_header.width;
    const int h = e.picture_header.height;
    put_picture(e, e.work_surface, x, y, w, h, 0, 0, h);
}

// The pattern transitions that effects ask for by their number.
int pattern_for_effect(int code) {
    switch (code) {
        case 0:
            return effect::vertical_blinds;
        case 1:
            return effect::ordered_dissolve;
        case 5:
            return effect::tile_spiral;
        case 6:
            return effect::random_tiles;
        case 7:
            return effect::horizontal_blinds;
        case 9:
            return effect::diagonal_wave;
        default:
            return effect::none;
    }
}

void request_pattern(Engine& e, int code) {
    if (const int pattern = pattern_for_effect(code); pattern != effect::none)
        e.pending_effect = pattern;
}

// How "CC" and "CM" bring their picture to the window outside a batch.
void show_by_effect_code(Engine& e) {
    if (e.effect_code == 2) present_screen(e);
    request_pattern(e, e.effect_code);
}

// Layer numbers of the script: 0 first character, 1 second, 2 or more the first again over a
// whole background. Numbers below 0 mean nothing and act as 0.
int character_layer(std::int32_t s) {
    return std::max<std::int32_t>(s, 0);
}

}  // namespace

void run_background_command(Engine& e) {
    const std::int32_t effect = read_number(e, grammar::comma);
    e.effect_code = effect;
    Token name;
    read_token(e, name, cr);
    store_text(e.layer_names[0], token_text(name));
    e.layer_names[1].fill(0);  // a new background removes both characters
    e.layer_names[2].fill(0);

    if (token_text(name) == grammar::black_background) {
        fill_black(e, e.work_surface);
        fill_black(e, e.screen_surface);
        return;
    }
    load_picture(e, token_text(name));
    draw_background(e);

    const bool shown_by_fade_or_dissolve =
        effect == 1 || effect == 3 || effect == 4 || effect == 8 || effect == 9 || effect == 20;
    if (!shown_by_fade_or_dissolve) copy_work_to_screen(e);
    switch (effect) {
        case 3:
            e.pending_effect = effect::fade_to_black;
            break;
        case 4:
            e.pending_effect = effect::fade_to_white;
            break;
        case 8:
            e.pending_effect = effect::fade_to_white;
            break;  // slow, for the effect code 8
        case 20:
            e.pending_effect = effect::white_flash_to_work;
            break;
        default:
            break;
    }
    if (effect == 2 && e.batch_on == 0) present_screen(e);
    request_pattern(e, effect);
}

void run_remove_character_command(Engine& e) {
    const std::int32_t effect = read_number(e, grammar::comma);
    if (e.batch_on == 0) e.effect_code = effect;
    const int layer = character_layer(read_number(e, cr));
    e.layer_names[layer == 1 ? 2 : 1].fill(0);

    if (!background_is_black(e)) {
        load_picture(e, layer_name(e, 0));
        restore_window_area(e);
        draw_background(e);
    }
    for (int entry = 1; entry <= 2; ++entry) {
        if (layer_name(e, entry).empty()) continue;
        load_picture(e, layer_name(e, entry));
        draw_character(e, e.layer_x[static_cast<std::size_t>(entry - 1)],
                       e.layer_y[static_cast<std::size_t>(entry - 1)]);
    }
    copy_work_to_screen(e);
    if (e.batch_on == 0) show_by_effect_code(e);
}

void run_place_character_command(Engine& e) {
    const std::int32_t x = read_number(e, grammar::comma);
    const std::int32_t y = read_number(e, grammar::comma);
    const std::int32_t effect = read_number(e, grammar::comma);
    if (e.batch_on == 0) e.effect_code = effect;
    const int layer = character_layer(read_number(e, grammar::comma));
    const bool centred = layer >= 2;  // over a whole background, recorded as the first layer
    const std::size_t position = centred ? 0 : static_cast<std::size_t>(layer);
    e.layer_x[position] = x;
    e.layer_y[position] = y;

    if (e.batch_on == 0) restore_window_area(e);
    if (!background_is_black(e)) {
        load_picture(e, layer_name(e, 0));
        if (centred) {
            draw_background(e);
        } else {
            draw_background_half(e, layer);
        }
    }
    Token name;
    read_token(e, name, cr);
    load_picture(e, token_text(name));
    advance_script(e, 1);  // past the line feed
    store_text(e.layer_names[centred ? 1 : position + 1], token_text(name));
    draw_character(e, x, y);

    // Inside a batch the screen follows the work surface only for a pending pattern
    // transition that reveals the screen surface (every one but the dissolve 6).
    if (e.batch_on == 0 ||
        (e.pending_effect > effect::last_fade && e.pending_effect != effect::ordered_dissolve)) {
        copy_work_to_screen(e);
    }
    if (e.batch_on == 0) show_by_effect_code(e);
}

void run_screen_effect_command(Engine& e) {
    const std::int32_t effect = read_number(e, cr);
    e.effect_code = effect;
    restore_window_area(e);
    const bool keeps_picture = effect == 4 || effect == 8 || effect == 20;
    if (!keeps_picture) fill_black(e, e.work_surface);
    switch (effect) {
        case 3:
            e.pending_effect = effect::fade_to_black;  // ends on the black work surface
            break;
        case 4:
        case 8:
            e.pending_effect = effect::fade_to_white;  // and back
            break;
        case 20:
            e.pending_effect = effect::white_flash;
            break;
        case 5:
            break;  // the screen stays as it was
        default:
            copy_work_to_screen(e);
            break;
    }
    if (effect == 2) present_screen(e);
    switch (effect) {
        case 0:
            e.pending_effect = effect::vertical_blinds;
            break;
        case 1:
            e.pending_effect = effect::ordered_dissolve;
            break;
        case 5:
            e.pending_effect = effect::tile_spiral;  // over the unchanged screen
            break;
        case 6:
            e.pending_effect = effect::random_tiles;
            break;
        case 7:
            e.pending_effect = effect::horizontal_blinds;
            break;
        default:
            break;
    }
}

void open_batch(Engine& e, int bytes) {
    advance_script(e, bytes);
    restore_window_area(e);
    e.batch_on = 1;
}

void close_batch(Engine& e) {
    advance_script(e, 2);
    e.batch_on = 0;
    if (e.effect_code == 2) present_screen(e);
}

}  // namespace mirune
