// The desktop backend's drawing: the window surface into the streaming texture, the menu bar
// and the message box over it, and presenting only when something changed.

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/sdl/frame_texture.h"
#include "platform/sdl/message_box_view.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/ui_font.h"
#include "platform/sdl/window_renderer.h"

namespace mirune {

namespace {

constexpr std::uint32_t ui_frame_ms = 16;
// The rectangle lies wholly inside a window of w by h pixels.
bool inside_window(const SDL_Rect& r, int w, int h) {
    return r.x >= 0 && r.y >= 0 && r.x + r.w <= w && r.y + r.h <= h;
}

}  // namespace

void SdlPlatform::show(const FrameView& frame, const Rect& dirty) {
    // A different surface or depth than before needs the whole picture converted.
    const bool new_frame =
        frame.pixels != frame_.pixels || frame.bits_per_pixel != frame_.bits_per_pixel;
    frame_ = frame;
    dirty_ = new_frame ? Rect{0, 0, 640, 480} : unite(dirty_, clip_to_picture(dirty));
}

SdlPlatform::PictureArea SdlPlatform::picture_area() const {
    if (!full_display_) {
        // Below the bar, centred: at the largest whole scale that fits (the window's own scale
        // while it keeps its fitted size), or as large as fits with --smooth or where not even
        // scale 1 fits (a window made smaller than its minimum where nothing enforces that).
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        const int room_h = h - bar_height();
        const int whole = std::min(w / 640, room_h / 480);
        float pw = 640.0f * whole, ph = 480.0f * whole;
        if (options_.smooth || whole < 1) {
            // The side that limits the picture takes all its room, to the pixel.
            if (w * 480 <= room_h * 640) {
                pw = float(w);
                ph = w * 480 / 640.0f;
            } else {
                ph = float(room_h);
                pw = room_h * 640 / 480.0f;
            }
        }
        if (ph < 1) {  // no room at all: a picture of one row, which the pointer can still find
            ph = 1;
            pw = 640 / 480.0f;
        }
        return PictureArea{std::floor((w - pw) / 2), bar_height() + std::floor((room_h - ph) / 2),
                           pw, ph};
    }
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0)
        SDL_GetWindowSize(window_, &w, &h);
    // Scaled to fit and centred; an attached bar pushes the picture below it.
    const float fit = std::min(w / 640.0f, h / 480.0f);
    PictureArea area{(w - 640 * fit) / 2, (h - 480 * fit) / 2, 640 * fit, 480 * fit};
    area.y = std::max(area.y, float(bar_height()));
    return area;
}

int SdlPlatform::ui_frame_timeout() const {
    const std::uint32_t now = static_cast<std::uint32_t>(SDL_GetTicks64());
    // Input to the bar, an open menu or a box a moment ago: frames keep coming, about 60 a
    // second, while the UI settles. A menu or a box that waits untouched needs none; a change
    // of the picture or of the menu draws it again.
    const bool ui_active = static_cast<std::int32_t>(ui_busy_until_ - now) > 0;
    if (!window_shown_ || !ui_active) return -1;
    return std::max(0,
                    static_cast<int>(static_cast<std::int32_t>(last_present_ + ui_frame_ms - now)));
}

bool SdlPlatform::needs_present() {
    if (!window_shown_) return false;
    absorb_dirty_area();
    return redraw_ || !stale_.empty() || ui_frame_timeout() == 0;
}

void SdlPlatform::present_if_needed() {
    if (needs_present()) present();
}

void SdlPlatform::absorb_dirty_area() {
    if (dirty_.empty() || !frame_.pixels) return;
    // Screens redraw parts that look the same as before (the button bar every 100 ms): only
    // what really changed makes the window present again.
    std::array<std::uint32_t, 640> row;
    int first_changed = -1, last_changed = -1;
    for (int y = dirty_.y; y < dirty_.y + dirty_.h; ++y) {
        convert_frame_area(frame_, Rect{dirty_.x, y, dirty_.w, 1}, row.data(), int(sizeof row));
        std::uint32_t* kept = converted_.data() + std::size_t(y) * 640 + dirty_.x;
        if (std::equal(row.begin(), row.begin() + dirty_.w, kept)) continue;
        std::copy_n(row.begin(), dirty_.w, kept);
        if (first_changed < 0) first_changed = y;
        last_changed = y;
    }
    if (first_changed >= 0)
        stale_ = unite(stale_,
                       Rect{dirty_.x, first_changed, dirty_.w, last_changed - first_changed + 1});
    dirty_ = Rect{};
}

void SdlPlatform::present() {
    absorb_dirty_area();
    const Rect changed = stale_;
    if (!stale_.empty()) {
        const SDL_Rect rect{stale_.x, stale_.y, stale_.w, stale_.h};
        SDL_UpdateTexture(picture_, &rect,
                          converted_.data() + std::size_t(stale_.y) * 640 + stale_.x, 640 * 4);
        stale_ = Rect{};
    }
    const PictureArea area = picture_area();
    // Only a part of the picture changed, nothing lies over the picture and the UI has settled:
    // a renderer that draws into the window's own surface copies just that part there and
    // shows it alone (the click wait's icon costs its few pixels, not the whole window). The
    // rest of the window stays as it was drawn. At a whole scale only, where the part's pixels
    // are exactly those of the whole picture.
    const int whole_scale = int(area.w / 640);
    bool part_alone = !redraw_ && !changed.empty() && !menu_bar_.is_open() && !box_.on_screen() &&
                      ui_frame_timeout() < 0 && area.w == 640.0f * whole_scale &&
                      whole_scale >= 1 && area.x == std::floor(area.x) &&
                      area.y == std::floor(area.y) && renders_to_window_surface(renderer_);
    const SDL_Rect from{changed.x, changed.y, changed.w, changed.h};
    const SDL_Rect to{int(area.x) + changed.x * whole_scale, int(area.y) + changed.y * whole_scale,
                      changed.w * whole_scale, changed.h * whole_scale};
    // The window's surface takes no rectangle that reaches past its edge (the X server stops
    // the program for one): a part outside the window, as under a bar that pushes the picture
    // down, is drawn with the whole window instead.
    int out_w = 0, out_h = 0;
    if (part_alone && (SDL_GetRendererOutputSize(renderer_, &out_w, &out_h) != 0 ||
                       !inside_window(to, out_w, out_h)))
        part_alone = false;
    if (part_alone) {
        SDL_RenderCopy(renderer_, picture_, &from, &to);
        SDL_RenderFlush(renderer_);
        SDL_UpdateWindowSurfaceRects(window_, &to, 1);
        last_present_ = static_cast<std::uint32_t>(SDL_GetTicks64());
        ++presents_;
        return;
    }
    // Whole multiples stay sharp; other sizes are smoothed.
    const bool whole = area.w == std::floor(area.w / 640) * 640 && area.w >= 640;
    SDL_SetTextureScaleMode(picture_, whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_FRect target{area.x, area.y, area.w, area.h};
    SDL_RenderCopyF(renderer_, picture_, nullptr, &target);
    draw_ui();
    SDL_RenderPresent(renderer_);
    last_present_ = static_cast<std::uint32_t>(SDL_GetTicks64());
    redraw_ = false;
    ++presents_;
    if (box_.placed() && on_message_box_frame) on_message_box_frame(facts());
    if (backlog_.is_open() && on_backlog_frame) on_backlog_frame(facts());
}

}  // namespace mirune
