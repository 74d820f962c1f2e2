#pragma once
// Where the 640 by 480 picture lies in the room a window or a full display gives it, and how it
// is scaled there. Pure arithmetic: the drawing and the pointer both read it, so that a pointer
// over a window pixel finds the picture pixel that window pixel shows.

#include "platform/platform.h"

namespace mirune {

enum class PictureFilter {
    automatic,  // nearest, or sharp where the largest whole scale leaves much of the room unused
    nearest,    // the largest whole scale that fits, between black bands
    sharp,      // as large as fits: a whole scale by nearest neighbour, the rest linear
    smooth,     // as large as fits, linear over the whole picture
};

// The automatic filter turns sharp once the picture that fits is at least 5/4 the size of the
// one at the largest whole scale (on a 1280 by 800 screen: 800 rows, not 480).
inline constexpr int sharp_gain_numerator = 5;
inline constexpr int sharp_gain_denominator = 4;

// The sharp filter's nearest-neighbour step enlarges at most this many times (a texture of 3200
// by 2400), enough for every size where the automatic filter is sharp.
inline constexpr int max_prescale = 5;

struct PictureLayout {
    int x = 0, y = 0;      // top-left, in window pixels from the room's top-left
    int w = 640, h = 480;  // size in window pixels
    // The picture is enlarged `prescale` times by nearest neighbour, then scaled linearly to w
    // by h where that is another size. 1 with another size: linear over the whole picture.
    int prescale = 1;

    // Drawn by nearest neighbour alone: every picture pixel a prescale by prescale square.
    bool whole() const { return w == 640 * prescale && h == 480 * prescale; }
    bool operator==(const PictureLayout&) const = default;
};

// The picture in a room of room_w by room_h pixels, centred and keeping its shape. Where not
// even the whole scale 1 fits, every filter scales it down linearly to what fits. A room too
// small for one row still gets one.
PictureLayout lay_out_picture(int room_w, int room_h, PictureFilter filter);

// The picture pixel whose span holds the centre of window pixel (x, y) (room coordinates),
// the one that window pixel shows; outside the picture it lies beyond 0..639 or 0..479.
Point picture_pixel_at(const PictureLayout& layout, int x, int y);

}  // namespace mirune
