#include "graphics/picture_loader.h"

#include <gtest/gtest.h>

#include <iterator>

#include "formats/scramble.h"
#include "formats/szdd.h"
#include "graphics/surfaces.h"
#include "support/engine_harness.h"

namespace mirune {
namespace {

using test::EngineHarness;

// Three pictures of the same name and size told apart by their first pixel.
void write_all_forms(const test::TempDir& dir, const std::string& name, bool bmp, bool zbm,
                     bool bbm) {
    if (bmp) test::write_bmp(dir, name, 8, 4, [](int, int) { return 0x0000FFu; });  // blue 255
    if (bbm) test::write_bbm(dir, name, 8, 4, [](int, int) { return std::uint16_t(31 << 10); });
    if (zbm) {
        test::write_bbm(dir, name + "-z", 8, 4, [](int, int) { return std::uint16_t(31 << 5); });
        const auto plain = dir.read(name + "-z.BBM");
        dir.write(name + ".zbm", write_szdd(plain));
    }
}

// Which form was loaded, from the first pixel in the loaded depth.
std::string loaded_form(const Engine& e) {
    const std::uint8_t* p = e.picture_buffer.data() + 54;
    if (e.display_bpp >= 24) {
        if (p[0] == 255) return "bmp";
        if (p[1] == 248) return "zbm";
        if (p[2] == 248) return "BBM";
    } else {
        const unsigned v = p[0] | (p[1] << 8);
        if (v == (31u << 5)) return "zbm";
        if (v == (31u << 10)) return "BBM";
    }
    return "none";
}

TEST(PictureLoader, FormsAreTriedInOrderByDepth) {
    struct Case {
        int depth;
        bool bmp, zbm, bbm;
        const char* expected;
    };
    for (Case c : {Case{24, true, true, true, "bmp"}, Case{24, false, true, true, "zbm"},
                   Case{24, false, false, true, "BBM"}, Case{32, true, false, false, "bmp"},
                   Case{16, true, true, true, "zbm"}, Case{16, true, false, true, "BBM"}}) {
        auto h = EngineHarness::with_surfaces(c.depth);
        write_all_forms(h->dir, "pic", c.bmp, c.zbm, c.bbm);
        load_picture(h->e(), "pic");
        EXPECT_EQ(loaded_form(h->e()), c.expected)
            << "depth " << c.depth << " bmp " << c.bmp << " zbm " << c.zbm << " BBM " << c.bbm;
        EXPECT_TRUE(h->platform.boxes.empty());
    }
}

// 16-bit values of the conversion test and the blue, green and red bytes each must become: the
// 5-bit channel shifted left by 3. Green spans both bytes of the value; bit 15 is no colour.
struct Converted {
    std::uint16_t value;
    std::uint8_t blue, green, red;
};
constexpr Converted conversions[] = {
    {0x7FFF, 248, 248, 248}, {0x0421, 8, 8, 8},      {0x7C00, 0, 0, 248},  // white, grey, red
    {0x03E0, 0, 248, 0},     {0x001F, 248, 0, 0},                          // green, blue
    {0x0E3D, 232, 136, 24},  {0x8E3D, 232, 136, 24},  // red 3, green 17, blue 29
    {0x1234, 160, 136, 32},                           // red 4, green 17, blue 20
};
constexpr int conversion_count = int(std::size(conversions));

TEST(PictureLoader, SixteenBitPicturesConvertOnTwentyFourBitSurfaces) {
    auto h = EngineHarness::with_surfaces(24);
    // Pixel x of the picture's bottom row holds value x of the table; every other pixel the last.
    test::write_bbm(h->dir, "full", 640, 480, [](int x, int y) {
        return conversions[y == 479 && x < conversion_count ? x : conversion_count - 1].value;
    });
    load_picture(h->e(), "full");
    const Engine& e = h->e();
    EXPECT_EQ(e.picture_header.bit_count, 24);
    EXPECT_EQ(e.picture_header.width, 640);
    EXPECT_EQ(e.picture_header.height, 480);
    EXPECT_EQ(e.picture_header.size_image, 614400u);  // as the file gave it
    // The header in the buffer says 24 bits too.
    EXPECT_EQ(BitmapInfoHeader::read(std::span(e.picture_buffer).subspan(14, 40)),
              e.picture_header);
    // The file's first stored row is its bottom row: value k lands on the k-th 3-byte pixel.
    for (int k = 0; k < conversion_count; ++k) {
        const Converted& c = conversions[k];
        const std::uint8_t* p = e.picture_buffer.data() + 54 + 3 * k;
        EXPECT_EQ(p[0], c.blue) << std::hex << c.value;
        EXPECT_EQ(p[1], c.green) << std::hex << c.value;
        EXPECT_EQ(p[2], c.red) << std::hex << c.value;
    }
    // 921,600 bytes of pixels: the last pixel is converted too.
    const std::uint8_t* last = e.picture_buffer.data() + 54 + 921600 - 3;
    const Converted& c = conversions[conversion_count - 1];
    EXPECT_EQ(last[0], c.blue);
    EXPECT_EQ(last[1], c.green);
    EXPECT_EQ(last[2], c.red);
}

TEST(PictureLoader, MissingPictureAsksAndRetries) {
    auto h = EngineHarness::with_surfaces(24);
    h->platform.queue_answer(Answer::ok);
    h->platform.queue_answer(Answer::cancel);
    int boxes_seen = 0;
    h->platform.on_message_box = [&](const HeadlessPlatform::BoxRecord&) {
        // The file appears while the first box is open: OK finds it.
        if (++boxes_seen == 1)
            test::write_bbm(h->dir, "logo", 16, 8, [](int, int) { return std::uint16_t(7); });
    };
    load_picture(h->e(), "logo");
    ASSERT_EQ(h->platform.boxes.size(), 1u);
    const auto& box = h->platform.boxes[0];
    EXPECT_EQ(box.text, "ＣＧ読み込みに失敗しました。リトライします。\n(logo)");
    EXPECT_EQ(box.caption, "グラフィックロード失敗");
    EXPECT_EQ(box.buttons, Buttons::ok_cancel);
    EXPECT_EQ(box.icon, Icon::error);
    EXPECT_EQ(h->e().picture_header.width, 16);
}

TEST(PictureLoader, CancelGivesTheEmptyPicture) {
    for (int depth : {16, 24}) {
        auto h = EngineHarness::with_surfaces(depth);
        h->e().picture_buffer.fill(0x99);
        h->platform.queue_answer(Answer::cancel);
        load_picture(h->e(), "absent");
        const Engine& e = h->e();
        EXPECT_EQ(e.picture_header.width, 0);
        EXPECT_EQ(e.picture_header.height, 0);
        EXPECT_EQ(e.picture_header.bit_count, depth == 24 ? 24 : 0);
        EXPECT_EQ(e.picture_buffer[54], 0);
        EXPECT_EQ(e.picture_buffer[54 + 600000], 0);
    }
}

TEST(PictureLoader, NamesThatCouldLeaveTheGameDirectoryNameNoFile) {
    auto h = EngineHarness::with_surfaces(16);
    // A picture outside the game directory that a careless loader would open.
    test::write_bbm(h->dir, "outside", 4, 4, [](int, int) { return std::uint16_t(1); });
    std::filesystem::create_directories(h->dir / "sub");
    test::TempDir other;
    test::write_bbm(other, "x", 4, 4, [](int, int) { return std::uint16_t(1); });
    const std::string long_name(36, 'a');
    test::write_bbm(h->dir, long_name, 4, 4, [](int, int) { return std::uint16_t(1); });
    for (const std::string& name :
         {std::string("sub/../outside"),
          std::string("../") + h->dir.path().filename().string() + "/outside",
          (other.path() / "x").string(), std::string("sub\\x"), long_name, std::string("")}) {
        h->platform.boxes.clear();
        load_picture(h->e(), name);
        EXPECT_EQ(h->platform.boxes.size(), 1u) << name;
        EXPECT_EQ(h->e().picture_header.width, 0) << name;
    }
    // 35 characters is still a name.
    const std::string longest(35, 'b');
    test::write_bbm(h->dir, longest, 4, 4, [](int, int) { return std::uint16_t(1); });
    h->platform.boxes.clear();
    load_picture(h->e(), longest);
    EXPECT_TRUE(h->platform.boxes.empty());
}

TEST(PictureLoader, DamagedFilesLoadWhatTheyHold) {
    auto h = EngineHarness::with_surfaces(24);
    // A compressed picture cut in half, a file of 3 bytes, an uncompressed file named .zbm.
    test::write_bbm(h->dir, "big", 64, 64, [](int x, int y) { return std::uint16_t(x * y); });
    auto packed = write_szdd(h->dir.read("big.BBM"));
    packed.resize(packed.size() / 2);
    h->dir.write("cut.zbm", packed);
    h->dir.write("tiny.BBM", {1, 2, 3});
    h->dir.write("plain.zbm", h->dir.read("big.BBM"));
    for (const char* name : {"cut", "tiny", "plain"}) {
        load_picture(h->e(), name);
        EXPECT_TRUE(h->platform.boxes.empty()) << name;
    }
    EXPECT_EQ(h->e().picture_header.width, 64);  // the uncompressed .zbm passed through
}

TEST(PictureLoader, SmallerCompressedPictureLeavesTheRestOfTheBuffer) {
    // On 16-bit surfaces the whole staging buffer is shown in `picture_buffer`: after a full
    // picture, a small compressed one replaces only the bytes it expands to.
    auto h = EngineHarness::with_surfaces(16);
    test::write_bbm(h->dir, "full", 640, 480, [](int x, int y) { return std::uint16_t(x + y); });
    test::write_bbm(h->dir, "small-plain", 40, 30, [](int x, int) { return std::uint16_t(x); });
    const auto small_plain = h->dir.read("small-plain.BBM");
    h->dir.write("small.zbm", write_szdd(small_plain));

    load_picture(h->e(), "full");
    const std::vector<std::uint8_t> after_full(h->e().picture_buffer.begin(),
                                               h->e().picture_buffer.end());
    load_picture(h->e(), "small");
    const auto& buffer = h->e().picture_buffer;
    EXPECT_EQ(h->e().picture_header.width, 40);
    const auto expanded = static_cast<std::ptrdiff_t>(small_plain.size());
    // The expanded bytes, the first 100 unmasked, are the small file's.
    EXPECT_TRUE(
        std::equal(buffer.begin() + 100, buffer.begin() + expanded, small_plain.begin() + 100));
    EXPECT_TRUE(std::equal(buffer.begin() + expanded, buffer.end(), after_full.begin() + expanded));
}

}  // namespace
}  // namespace mirune
