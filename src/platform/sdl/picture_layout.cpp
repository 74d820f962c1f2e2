#include "platform/sdl/picture_layout.h"

#include <algorithm>

namespace mirune {

namespace {

constexpr int picture_w = 640;
constexpr int picture_h = 480;

// Division rounding towards minus infinity (b > 0).
constexpr int floor_div(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The largest size of the picture's shape that fits the room, to the nearest pixel on the side
// the room does not limit; at least one pixel each way.
PictureLayout fitted_size(int room_w, int room_h) {
    PictureLayout fit;
    if (room_w * picture_h <= room_h * picture_w) {
        fit.w = room_w;
        fit.h = (room_w * picture_h + picture_w / 2) / picture_w;
    } else {
        fit.h = room_h;
        fit.w = (room_h * picture_w + picture_h / 2) / picture_h;
    }
    fit.w = std::max(fit.w, 1);
    fit.h = std::max(fit.h, 1);
    return fit;
}

// The sharp filter's whole factor along one side, `size` window pixels for `base` picture
// pixels. Its linear step blends two picture pixels only within half an enlarged pixel (size /
// base / k / 2 window pixels) of their common edge. k >= size / base keeps every window pixel
// whose centre lies half a window pixel inside a picture pixel of that picture pixel's colour;
// k * (size - base) >= size keeps the window pixel in the middle of each picture pixel so,
// whose centre lies at least (size / base - 1) / 2 window pixels inside it.
int sharp_prescale(int size, int base) {
    if (size <= base) return 1;
    for (int k = 1; k < max_prescale; ++k)
        if (k * base >= size && k * (size - base) >= size) return k;
    return max_prescale;
}

}  // namespace

PictureLayout lay_out_picture(int room_w, int room_h, PictureFilter filter) {
    const int whole = std::max(0, std::min(room_w / picture_w, room_h / picture_h));
    PictureLayout layout = fitted_size(room_w, room_h);
    const bool fit_is_whole =
        whole >= 1 && layout.w == picture_w * whole && layout.h == picture_h * whole;
    const bool much_larger_than_whole =
        sharp_gain_denominator * layout.h >= sharp_gain_numerator * picture_h * whole;
    const bool take_whole =
        whole >= 1 && (fit_is_whole || filter == PictureFilter::nearest ||
                       (filter == PictureFilter::automatic && !much_larger_than_whole));
    if (take_whole) {
        layout.w = picture_w * whole;
        layout.h = picture_h * whole;
        layout.prescale = whole;
    } else if (filter != PictureFilter::smooth) {
        layout.prescale =
            std::max(sharp_prescale(layout.w, picture_w), sharp_prescale(layout.h, picture_h));
    }
    layout.x = floor_div(room_w - layout.w, 2);
    layout.y = floor_div(room_h - layout.h, 2);
    return layout;
}

Point picture_pixel_at(const PictureLayout& layout, int x, int y) {
    // The centre of window pixel x is x + 1/2: in halves of window pixels, 2 (x - left) + 1.
    return Point{floor_div((2 * (x - layout.x) + 1) * picture_w, 2 * layout.w),
                 floor_div((2 * (y - layout.y) + 1) * picture_h, 2 * layout.h)};
}

}  // namespace mirune
