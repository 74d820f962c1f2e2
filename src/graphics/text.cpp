#include "graphics/text.h"

#if MIRUNE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "formats/sjis.h"

namespace mirune {

// One character of the text font, rendered once and kept: a coverage mask (0 to 255) placed
// relative to the top-left corner of the character's cell.
struct Glyph {
    int left = 0;  // columns from the cell's left edge
    int top = 0;   // rows from the cell's top edge
    int width = 0;
    int rows = 0;
    std::vector<std::uint8_t> coverage;
};

struct TextFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int size = 0;      // pixel size the face is set to
    int baseline = 0;  // rows from the top of a cell to the baseline
    // Keyed by size << 16 | the character's Shift-JIS code (one or two bytes).
    std::unordered_map<std::uint32_t, Glyph> glyphs;

    ~TextFace() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

void TextFaceDeleter::operator()(TextFace* face) const {
    delete face;
}

namespace {

// "ＭＳ ゴシック" in Shift-JIS: the face the text font asks for.
constexpr char ms_gothic[] = "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E";

// Normal text is rendered one bit a pixel: at 16 pixels the strokes stay one pixel wide, sharp
// and in the full colour on the dimmed panel, where antialiased strokes turn grey and soft.
// Large text is antialiased: at 32 pixels its curves would otherwise show steps.
FT_Int32 glyph_load_flags(int size) {
    return size <= 16 ? FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME
                      : FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL;
}

#if MIRUNE_FONTCONFIG
bool has_japanese(FcCharSet* chars) {
    return FcCharSetHasChar(chars, 0x6F22) && FcCharSetHasChar(chars, 0x3042);  // 漢 and あ
}

// The file of a Japanese face through fontconfig, IPAGothic first; empty when there is none.
std::string find_face_file(int& index) {
    if (!FcInit()) return {};
    for (const char* name : {"IPAGothic", "monospace:lang=ja", "sans-serif:lang=ja"}) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
        if (!pattern) continue;
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcPatternDestroy(pattern);
        if (!match) continue;
        // fontconfig always answers with some face: take it only when it holds kanji.
        std::string file;
        FcChar8* path = nullptr;
        FcCharSet* chars = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
            FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch &&
            has_japanese(chars)) {
            file = reinterpret_cast<const char*>(path);
            if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
        }
        FcPatternDestroy(match);
        if (!file.empty()) return file;
    }
    return {};
}
#else
// A build without fontconfig opens the font file it was built to use.
std::string find_face_file(int& index) {
    index = 0;
    return MIRUNE_TEXT_FONT;
}
#endif

// Opens the text face: the file MIRUNE_FONT names, else what fontconfig finds (or the build's).
TextFace* open_text_face() {
    auto text = std::make_unique<TextFace>();
    if (FT_Init_FreeType(&text->library) != 0) return nullptr;
    if (const char* file = std::getenv("MIRUNE_FONT"); file && *file) {
        if (FT_New_Face(text->library, file, 0, &text->face) != 0) text->face = nullptr;
    }
    if (!text->face) {
        int index = 0;
        const std::string file = find_face_file(index);
        if (file.empty() || FT_New_Face(text->library, file.c_str(), index, &text->face) != 0)
            return nullptr;
    }
    return text.release();
}

void fill_font_record(LogFont& font, int size) {
    font = LogFont{};
    font.height = size;
    font.width = size / 2;
    font.weight = size <= 16 ? 200 : 400;
    std::copy(std::begin(ms_gothic), std::end(ms_gothic), font.face_name.begin());
}

// Sets the face to the font record's height. Both weights the game asks for (200 and 400) are
// below bold, so the face's regular strokes serve for both.
void size_face(Engine& e) {
    TextFace* text = e.text_face.get();
    if (!text || text->size == e.text_font.height) return;
    const int size = std::max(1, static_cast<int>(e.text_font.height));
    if (FT_Set_Pixel_Sizes(text->face, 0, static_cast<FT_UInt>(size)) != 0) return;
    text->size = size;
    // The em box fills the cell: a full-width character covers exactly size by size pixels.
    const long ascender = text->face->ascender, descender = text->face->descender;
    text->baseline = ascender - descender > 0
                         ? static_cast<int>((size * ascender + (ascender - descender) / 2) /
                                            (ascender - descender))
                         : size * 7 / 8;
}

const Glyph& glyph_of(TextFace& text, std::string_view bytes) {
    std::uint32_t code = 0;
    for (unsigned char b : bytes) code = code << 8 | b;
    const std::uint32_t key = std::uint32_t(text.size) << 16 | code;
    if (auto found = text.glyphs.find(key); found != text.glyphs.end()) return found->second;

    Glyph& glyph = text.glyphs[key];  // stays blank unless the bytes are one known character
    std::size_t invalid = 0;
    const std::u32string decoded = sjis_to_utf32(bytes, &invalid);
    if (invalid != 0 || decoded.size() != 1 || decoded[0] < 0x20) return glyph;
    const FT_UInt index = FT_Get_Char_Index(text.face, decoded[0]);
    if (index == 0 || FT_Load_Glyph(text.face, index, glyph_load_flags(text.size)) != 0)
        return glyph;

    const FT_Bitmap& bitmap = text.face->glyph->bitmap;
    glyph.left = text.face->glyph->bitmap_left;
    glyph.top = text.baseline - text.face->glyph->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.coverage.resize(std::size_t(glyph.width) * glyph.rows);
    for (int r = 0; r < glyph.rows; ++r) {
        const unsigned char* line = bitmap.buffer + std::ptrdiff_t(r) * bitmap.pitch;
        for (int c = 0; c < glyph.width; ++c) {
            const std::uint8_t a = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                                       ? ((line[c >> 3] >> (7 - (c & 7))) & 1 ? 255 : 0)
                                       : line[c];
            glyph.coverage[std::size_t(r) * glyph.width + c] = a;
        }
    }
    return glyph;
}

// Lays the glyph over the screen surface with its cell's top-left corner at (x, y).
void put_glyph(Surface& s, const Glyph& glyph, int x, int y, std::uint32_t colour) {
    const unsigned red = colour & 0xFF, green = colour >> 8 & 0xFF, blue = colour >> 16 & 0xFF;
    const int bpp = s.bytes_per_pixel();
    for (int r = 0; r < glyph.rows; ++r) {
        const int sy = y + glyph.top + r;
        if (sy < 0 || sy >= screen_h) continue;
        const std::uint8_t* cover = glyph.coverage.data() + std::size_t(r) * glyph.width;
        for (int c = 0; c < glyph.width; ++c) {
            const int sx = x + glyph.left + c;
            const unsigned a = cover[c];
            if (a == 0 || sx < 0 || sx >= screen_w) continue;
            std::uint8_t* p =
                s.pixels.data() + std::size_t((screen_h - 1 - sy) * screen_w + sx) * bpp;
            const auto mix = [a](unsigned under, unsigned over) {
                return (under * (255 - a) + over * a + 127) / 255;
            };
            if (bpp == 3) {
                p[0] = static_cast<std::uint8_t>(mix(p[0], blue));
                p[1] = static_cast<std::uint8_t>(mix(p[1], green));
                p[2] = static_cast<std::uint8_t>(mix(p[2], red));
            } else {
                const unsigned v = unsigned(p[0]) | unsigned(p[1]) << 8;
                const unsigned b = mix(v & 31, blue >> 3);
                const unsigned g = mix((v >> 5) & 31, green >> 3);
                const unsigned rd = mix((v >> 10) & 31, red >> 3);
                const unsigned q = b | g << 5 | rd << 10;
                p[0] = static_cast<std::uint8_t>(q);
                p[1] = static_cast<std::uint8_t>(q >> 8);
            }
        }
    }
}

void text_out(Engine& e, TextFace& text, int x, int y, std::string_view bytes) {
    const int full = text.size, half = text.size / 2;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const bool pair =
            is_sjis_lead_byte(static_cast<std::uint8_t>(bytes[i])) && i + 1 < bytes.size();
        const std::size_t length = pair ? 2 : 1;
        put_glyph(e.screen_surface, glyph_of(text, bytes.substr(i, length)), x, y, e.text_colour);
        x += pair ? full : half;
        i += length;
    }
}

}  // namespace

void make_text_font(Engine& e) {
    fill_font_record(e.text_font, 16);
    e.text_face.reset(open_text_face());  // without a face, text draws nothing
    size_face(e);
}

void set_font_size(Engine& e, int size) {
    fill_font_record(e.text_font, size);
    size_face(e);
}

void draw_text(Engine& e, int x, int y, std::uint32_t colour, std::string_view text) {
    text = text.substr(0, text.find('\0'));
    if (text.empty()) return;
    e.text_colour = colour;
    if (!e.text_face) return;
    size_face(e);
    text_out(e, *e.text_face, x, y, text);
    text_out(e, *e.text_face, x + 1, y, text);
}

}  // namespace mirune
