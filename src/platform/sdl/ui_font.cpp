/*
 * Finds a Japanese font file through fontconfig and builds an ImGui atlas with just the characters
 * that the shown texts need. Texts go through add_text, which marks their characters in chars_;
 * when it reports something new, build has to run, turning the marks into ranges_ and baking the
 * font from them. The atlas keeps pointing at ranges_, so the UiFont must outlive its use.
 */
#include "platform/sdl/ui_font.h"

#include <fontconfig/fontconfig.h>
#include <imgui_internal.h>

#include <array>

namespace mirune {

namespace {

// The file fontconfig matches for `pattern`, when that face has kanji ("終"); fontconfig always
// answers with some font, so the character set decides.
std::string match_with_kanji(const char* pattern_text) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(pattern_text));
    if (!pattern) return {};
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    if (match && result == FcResultMatch) {
        FcCharSet* chars = nullptr;
        FcChar8* path = nullptr;
        if (FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch &&
            FcCharSetHasChar(chars, 0x7D42) &&
            FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
            file = reinterpret_cast<const char*>(path);
    }
    // The path belongs to match, so file had to take its own copy before this.
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

}  // namespace

std::string find_japanese_font_file() {
    if (!FcInit()) return {};
    // The first pattern with kanji wins, so order is preference.
    for (const char* pattern : {"IPAGothic", "sans-serif:lang=ja", "monospace:lang=ja"}) {
        std::string file = match_with_kanji(pattern);
        if (!file.empty()) return file;
    }
    return {};
}

UiFont::UiFont(std::string file, float pixel_size)
    : file_(std::move(file)), pixel_size_(pixel_size) {
    // The closing 0 ends the list for AddRanges.
    static constexpr std::array<ImWchar, 3> printable_ascii{0x20, 0x7E, 0};
    chars_.AddRanges(printable_ascii.data());
}

namespace {

// Calls `use` with every character of `utf8` that is drawn (not a line break).
template <typename Use>
void for_each_char(std::string_view utf8, Use use) {
    const char* p = utf8.data();
    const char* end = p + utf8.size();
    while (p < end) {
        unsigned int c = 0;
        const int length = ImTextCharFromUtf8(&c, p, end);
        if (length <= 0) break;
        p += length;
        if (c != '\n' && c != '\r') use(c);
    }
}

}  // namespace

bool UiFont::add_text(std::string_view utf8) {
    bool added = false;
    for_each_char(utf8, [&](unsigned int c) {
        // A repeated character counts once: a second "終" adds nothing and asks for no rebuild.
        if (c > 0xFFFF || chars_.GetBit(c)) return;  // this ImGui holds 16-bit characters
        chars_.SetBit(c);
        added = true;
    });
    return added;
}

int UiFont::count_missing(std::string_view utf8, const ImFontAtlas& atlas) {
    if (atlas.Fonts.empty()) return 0;
    const ImFont* font = atlas.Fonts[0];
    int missing = 0;
    for_each_char(utf8, [&](unsigned int c) {
        // The plain FindGlyph would return the fallback glyph and hide the gap.
        if (c > 0xFFFF || !font->FindGlyphNoFallback(ImWchar(c))) ++missing;
    });
    return missing;
}

void UiFont::build(ImFontAtlas& atlas) {
    atlas.Clear();
    // BuildRanges appends, so old ranges must go first, after the atlas that pointed at them is
    // cleared.
    ranges_.clear();
    chars_.BuildRanges(&ranges_);
    ImFont* font = nullptr;
    if (!file_.empty()) {
        ImFontConfig config;
        config.OversampleH = 1;  // crisp at the one size it is drawn at
        config.PixelSnapH = true;
        font = atlas.AddFontFromFileTTF(file_.c_str(), pixel_size_, &config, ranges_.Data);
    }
    // Also reached when the file could not be loaded.
    if (!font) atlas.AddFontDefault();
    atlas.Build();
}

}  // namespace mirune
