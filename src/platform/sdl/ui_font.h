#pragma once
// The font of the menu bar and the message boxes: IPAGothic (or another face with kanji) found
// through fontconfig, holding only the characters of the texts actually shown. ImGui's own
// Japanese range lacks characters the game uses (…, ―, ①, some kanji), and a small atlas
// builds in a moment, so the atlas grows with the texts instead.

#include <string>
#include <string_view>

#include <imgui.h>

namespace mirune {

// The file of a font that has kanji, or empty when fontconfig knows none.
std::string find_japanese_font_file();

class UiFont {
  public:
    UiFont(std::string file, float pixel_size);

    // Notes the characters of `text`; true when some of them are not in the atlas yet.
    bool add_text(std::string_view utf8);
    // Fills `atlas` anew with every character noted so far (between frames only).
    void build(ImFontAtlas& atlas);
    bool has_file() const { return !file_.empty(); }
    // How many characters of `text` the atlas's font cannot draw (after build).
    static int count_missing(std::string_view utf8, const ImFontAtlas& atlas);

  private:
    std::string file_;
    float pixel_size_;
    ImFontGlyphRangesBuilder chars_;
    ImVector<ImWchar> ranges_;  // the atlas keeps a pointer to these while it lives
};

}  // namespace mirune
