// Where the picture lies in a room of window pixels and how each filter scales it, and the
// pointer's way back from a window pixel to the picture pixel it shows.

#include "platform/sdl/picture_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace mirune {
namespace {

using enum PictureFilter;

struct Case {
    int room_w, room_h;
    PictureFilter filter;
    PictureLayout expected;
    const char* what;
};

const Case cases[] = {
    {640, 480, automatic, {0, 0, 640, 480, 1}, "the fitted window"},
    {1280, 960, automatic, {0, 0, 1280, 960, 2}, "a fitted window of scale 2"},
    {1280, 960, sharp, {0, 0, 1280, 960, 2}, "a whole fit is whole with every filter"},
    {1280, 960, smooth, {0, 0, 1280, 960, 2}, "... even smooth"},
    {1280, 800, automatic, {106, 0, 1067, 800, 3}, "the handheld: 800 rows, sharp"},
    {1280, 800, sharp, {106, 0, 1067, 800, 3}, "the handheld, sharp asked for"},
    {1280, 800, nearest, {320, 160, 640, 480, 1}, "the handheld, nearest asked for"},
    {1280, 800, smooth, {106, 0, 1067, 800, 1}, "the handheld, smooth"},
    {1920, 1200, automatic, {160, 0, 1600, 1200, 3}, "1.25 times scale 2: sharp"},
    {1920, 1080, automatic, {320, 60, 1280, 960, 2}, "1.125 times scale 2: nearest"},
    {800, 600, automatic, {0, 0, 800, 600, 5}, "1.25 times scale 1 needs five times"},
    {700, 525, sharp, {0, 0, 700, 525, max_prescale}, "a small gain, sharp asked for"},
    {799, 600, automatic, {79, 60, 640, 480, 1}, "just under 1.25 times: nearest"},
    {1000, 778, automatic, {0, 14, 1000, 750, 3}, "width limits"},
    {3000, 480, automatic, {1180, 0, 640, 480, 1}, "a wide room, the height limits"},
    {600, 400, automatic, {33, 0, 533, 400, 1}, "smaller than the picture: linear"},
    {600, 400, nearest, {33, 0, 533, 400, 1}, "smaller, nearest asked for: linear too"},
    {0, 0, automatic, {-1, -1, 1, 1, 1}, "no room: one pixel"},
};

TEST(PictureLayout, EachFilterPlacesAndScalesThePictureInARoom) {
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.room_w) + "x" + std::to_string(c.room_h) + ": " + c.what);
        const PictureLayout got = lay_out_picture(c.room_w, c.room_h, c.filter);
        EXPECT_EQ(got.x, c.expected.x);
        EXPECT_EQ(got.y, c.expected.y);
        EXPECT_EQ(got.w, c.expected.w);
        EXPECT_EQ(got.h, c.expected.h);
        EXPECT_EQ(got.prescale, c.expected.prescale);
    }
}

// One side of a layout: `start` and `size` in window pixels for `base` picture pixels, and the
// picture pixel the pointer finds at window pixel `at` along it.
struct Side {
    int start, size, base;
    int (*pointer)(const PictureLayout&, int);
};
int pointer_x(const PictureLayout& layout, int x) {
    return picture_pixel_at(layout, x, layout.y).x;
}
int pointer_y(const PictureLayout& layout, int y) {
    return picture_pixel_at(layout, layout.x, y).y;
}

// The window pixel whose centre is nearest the middle of picture pixel p.
int middle_window_pixel(const Side& side, int p) {
    return side.start + int(std::floor((p + 0.5) * side.size / side.base));
}

TEST(PictureLayout, ThePointerFindsThePicturePixelEachWindowPixelShows) {
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.room_w) + "x" + std::to_string(c.room_h) + ": " + c.what);
        const PictureLayout layout = lay_out_picture(c.room_w, c.room_h, c.filter);
        for (const Side side :
             {Side{layout.x, layout.w, 640, pointer_x}, Side{layout.y, layout.h, 480, pointer_y}}) {
            // Each window pixel is the picture pixel its centre lies in, and the band beside
            // the picture lies beyond its edges.
            for (int at = side.start - 2; at < side.start + side.size + 2; ++at) {
                const double centre = (at + 0.5 - side.start) * side.base / side.size;
                ASSERT_EQ(side.pointer(layout, at), int(std::floor(centre))) << "at " << at;
            }
            // A picture that is at least as large as the picture has each of its pixels at
            // its middle.
            if (side.size < side.base) continue;
            for (int p = 0; p < side.base; ++p)
                ASSERT_EQ(side.pointer(layout, middle_window_pixel(side, p)), p) << p;
        }
    }
}

// The sharp filter's linear step samples the enlarged picture at the centre of every window
// pixel, from the two enlarged pixels around that point: the middle window pixel of each picture
// pixel is that pixel's colour alone where both lie inside its square, as do the window pixels
// that lie wholly inside it.
TEST(PictureLayout, TheSharpFiltersLinearStepBlendsOnlyAtThePicturePixelsEdges) {
    int sharp_layouts = 0;
    for (const Case& c : cases) {
        const PictureLayout layout = lay_out_picture(c.room_w, c.room_h, c.filter);
        // The factor's cap leaves a gain smaller than the automatic filter's without the
        // guarantee.
        const bool capped = layout.prescale == max_prescale &&
                            sharp_gain_denominator * layout.w < sharp_gain_numerator * 640;
        if (layout.whole() || layout.prescale == 1 || capped) continue;
        SCOPED_TRACE(std::to_string(c.room_w) + "x" + std::to_string(c.room_h) + ": " + c.what);
        ++sharp_layouts;
        const int k = layout.prescale;
        for (const Side side :
             {Side{layout.x, layout.w, 640, pointer_x}, Side{layout.y, layout.h, 480, pointer_y}}) {
            // Where the centre of window pixel `at` falls in the enlarged picture, and whether
            // both enlarged pixels around it belong to picture pixel p.
            const auto clean = [&](int at, int p) {
                const double sample = (at + 0.5 - side.start) * side.base * k / side.size;
                return sample >= p * k + 0.5 && sample <= (p + 1) * k - 0.5;
            };
            for (int p = 0; p < side.base; ++p) {
                ASSERT_TRUE(clean(middle_window_pixel(side, p), p)) << "middle of " << p;
                const double from = p * double(side.size) / side.base;
                const double to = (p + 1) * double(side.size) / side.base;
                for (int at = side.start + int(std::ceil(from)); at + 1 <= side.start + to; ++at)
                    ASSERT_TRUE(clean(at, p)) << "window pixel " << at << " inside " << p;
            }
        }
    }
    EXPECT_GE(sharp_layouts, 4);
}

}  // namespace
}  // namespace mirune
