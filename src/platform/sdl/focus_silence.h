#pragma once
// Music and sounds fall silent while another window has the keyboard focus, unless the reader
// asked to keep them.

#include "platform/sdl/sdl_audio.h"

namespace mirune {

class FocusSilence {
  public:
    FocusSilence(SdlAudio& audio, bool keep_sound_unfocused)
        : audio_(audio), keep_sound_unfocused_(keep_sound_unfocused) {}

    // The window gained or lost the keyboard focus: the sound comes back or falls silent.
    void focus_changed(bool focused) {
        focused_ = focused;
        apply();
    }

    void keep_sound_unfocused(bool keep) {
        keep_sound_unfocused_ = keep;
        apply();
    }

  private:
    void apply() { audio_.set_muted(!focused_ && !keep_sound_unfocused_); }

    SdlAudio& audio_;
    bool keep_sound_unfocused_;
    bool focused_ = true;
};

}  // namespace mirune
