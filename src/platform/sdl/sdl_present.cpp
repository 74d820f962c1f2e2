// The desktop backend's drawing: the window surface into the streaming texture, the menu bar
// and the message box over it, and presenting only when something changed.

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <algorithm>
#include <array>

#include "platform/sdl/frame_texture.h"
#include "platform/sdl/message_box_view.h"
#include "platform/sdl/picture_layout.h"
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

PictureLayout SdlPlatform::picture_layout() const {
    int w = 0, h = 0;
    if (!full_display_) {
        // Below the bar, centred; at the fitted size the window's own scale.
        SDL_GetWindowSize(window_, &w, &h);
        PictureLayout layout = lay_out_picture(w, h - bar_height(), options_.filter);
        layout.y += bar_height();
        return layout;
    }
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0)
        SDL_GetWindowSize(window_, &w, &h);
    // Centred on the whole display; an attached bar pushes the picture below it.
    PictureLayout layout = lay_out_picture(w, h, options_.filter);
    layout.y = std::max(layout.y, bar_height());
    return layout;
}

SdlPlatform::PictureArea SdlPlatform::picture_area() const {
    const PictureLayout layout = picture_layout();
    return PictureArea{float(layout.x), float(layout.y), float(layout.w), float(layout.h)};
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
    const PictureLayout layout = picture_layout();
    // Only a part of the picture changed, nothing lies over the picture and the UI has settled:
    // a renderer that draws into the window's own surface copies just that part there and
    // shows it alone (the click wait's icon costs its few pixels, not the whole window). The
    // rest of the window stays as it was drawn. At a whole scale only, where the part's pixels
    // are exactly those of the whole picture; a linear step would blend them with their
    // neighbours outside the part.
    const int scale = layout.prescale;
    bool part_alone = !redraw_ && !changed.empty() && !menu_bar_.is_open() && !box_.on_screen() &&
                      !auto_mark_.on() && !settings_.is_open() && ui_frame_timeout() < 0 &&
                      layout.whole() && renders_to_window_surface(renderer_);
    const SDL_Rect from{changed.x, changed.y, changed.w, changed.h};
    const SDL_Rect to{layout.x + changed.x * scale, layout.y + changed.y * scale, changed.w * scale,
                      changed.h * scale};
    // The window's surface takes no rectangle that reaches past its edge (the X server stops
    // the program for one): a part outside the window, as under a bar that pushes the picture
    // down, is drawn with the whole window instead.
    int out_w = 0, out_h = 0;
    if (part_alone && (SDL_GetRendererOutputSize(renderer_, &out_w, &out_h) != 0 ||
                       !inside_window(to, out_w, out_h)))
        part_alone = false;
    if (part_alone) {
        SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
        SDL_RenderCopy(renderer_, picture_, &from, &to);
        SDL_RenderFlush(renderer_);
        SDL_UpdateWindowSurfaceRects(window_, &to, 1);
        last_present_ = static_cast<std::uint32_t>(SDL_GetTicks64());
        ++presents_;
        return;
    }
    draw_picture(layout);
    draw_ui();
    SDL_RenderPresent(renderer_);
    last_present_ = static_cast<std::uint32_t>(SDL_GetTicks64());
    redraw_ = false;
    ++presents_;
    if (box_.placed() && on_message_box_frame) on_message_box_frame(facts());
    if (backlog_.is_open() && on_backlog_frame) on_backlog_frame(facts());
    if (settings_.is_open() && on_settings_frame) on_settings_frame(facts());
}

void SdlPlatform::draw_picture(const PictureLayout& layout) {
    // The sharp filter's first step: the picture enlarged a whole number of times, each pixel
    // a square, in a texture of its own. Without one the picture is scaled linearly.
    SDL_Texture* enlarged = nullptr;
    if (!layout.whole() && layout.prescale > 1)
        enlarged = target_texture(renderer_, enlarged_picture_, 640 * layout.prescale,
                                  480 * layout.prescale);
    if (enlarged) {
        SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
        SDL_SetRenderTarget(renderer_, enlarged);
        SDL_RenderCopy(renderer_, picture_, nullptr, nullptr);
        SDL_SetRenderTarget(renderer_, nullptr);
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect target{layout.x, layout.y, layout.w, layout.h};
    if (enlarged) {
        SDL_RenderCopy(renderer_, enlarged, nullptr, &target);
        return;
    }
    SDL_SetTextureScaleMode(picture_, layout.whole() ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_RenderCopy(renderer_, picture_, nullptr, &target);
}

}  // namespace mirune
