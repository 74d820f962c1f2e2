// The three picture forms: exact bytes of the writers, and the readers on good and bad files.

#include "formats/picture_files.h"

#include <gtest/gtest.h>

#include <vector>

#include "formats/bitmap_header.h"
#include "formats/little_endian.h"
#include "formats/scramble.h"
#include "formats/szdd.h"

namespace mirune {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Each channel follows its own formula, so in all but the tiniest images exchanged channels, rows
// or columns make a comparison fail. Values wrap at 256: at x = 40, y = 0 the first channel is
// 280, stored as 24.
RgbImage gradient(int w, int h) {
    RgbImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = image.pixel(x, y);
            p[0] = static_cast<std::uint8_t>(x * 7 + y);
            p[1] = static_cast<std::uint8_t>(y * 13);
            p[2] = static_cast<std::uint8_t>(x ^ y);
        }
    return image;
}

// Each channel cut to its top five bits, as 16 bits keep it.
RgbImage to_five_bits(RgbImage image) {
    // Clearing the low three bits turns 255 into 248 and 15 into 8. The 16-bit readers are
    // expected to give exactly this, not to stretch a full 31 back to 255.
    for (auto& c : image.rgb) c = static_cast<std::uint8_t>(c & 0xF8);
    return image;
}

TEST(PictureFiles, Bmp24LayoutIsBottomUpBgrWithPaddedRows) {
    RgbImage image(3, 2);  // 9 bytes a row, padded to 12
    const std::uint8_t colours[6][3] = {{1, 2, 3},    {4, 5, 6},    {7, 8, 9},
                                        {10, 11, 12}, {13, 14, 15}, {16, 17, 18}};
    // Pixels are numbered from the top row, left to right: i = 4 lands at x = 1, y = 1 and gets
    // 13, 14, 15.
    for (int i = 0; i < 6; ++i) std::copy(colours[i], colours[i] + 3, image.pixel(i % 3, i / 3));
    const Bytes file = write_bmp_picture(image);
    // 54 is the 14-byte file header plus the 40-byte info header; 24 is two padded rows of 12.
    ASSERT_EQ(file.size(), 54u + 24u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(read_u32(&file[2]), 78u);
    EXPECT_EQ(read_u32(&file[10]), 54u);
    const BitmapInfoHeader h = BitmapInfoHeader::read(std::span(file).subspan(14));
    EXPECT_EQ(h.size, 40u);
    EXPECT_EQ(h.width, 3);
    EXPECT_EQ(h.height, 2);
    EXPECT_EQ(h.planes, 1);
    EXPECT_EQ(h.bit_count, 24);
    EXPECT_EQ(h.compression, 0u);
    EXPECT_EQ(h.size_image, 24u);
    // First stored row is the bottom row of the image.
    const Bytes rows(file.begin() + 54, file.end());
    // The pixel 10, 11, 12 is stored blue first as 12, 11, 10, and three zero bytes fill up each
    // row.
    EXPECT_EQ(rows, (Bytes{12, 11, 10, 15, 14, 13, 18, 17, 16, 0, 0, 0,
                           3,  2,  1,  6,  5,  4,  9,  8,  7,  0, 0, 0}));
    const auto back = read_bmp_picture(file);
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(back.value, image);
}

TEST(PictureFiles, Bbm16IsX1r5g5b5WithTheFirstHundredBytesMasked) {
    RgbImage image(640, 480);
    image.pixel(0, 479)[0] = 255;  // bottom-left: the first stored pixel
    image.pixel(0, 479)[1] = 255;
    image.pixel(0, 479)[2] = 255;
    std::uint8_t* p = image.pixel(1, 479);
    // 15 shows that the low bits are dropped, not rounded: rounding to the nearest step of 8 would
    // give 2.
    p[0] = 8, p[1] = 15, p[2] = 8;            // 15 >> 3 = 1: value 0x0421
    std::uint8_t* q = image.pixel(100, 479);  // beyond the masked head
    q[0] = 0x80, q[1] = 0x40, q[2] = 0x20;
    const Bytes file = write_bbm_picture(image);
    // Two bytes a pixel make 640 * 480 * 2 = 614400; a row of 1280 bytes needs no padding.
    ASSERT_EQ(file.size(), 54u + 614400u);

    Bytes plain = file;
    // The mask is an exclusive or, so applying it a second time removes it. This is done on a
    // copy, because the masked bytes in file are still compared and read below. The 100 bytes
    // cover both headers and the first 23 pixels.
    scramble(std::span(plain).first(100));
    EXPECT_EQ(plain[0], 'B');
    const BitmapInfoHeader h = BitmapInfoHeader::read(std::span(plain).subspan(14));
    EXPECT_EQ(h.bit_count, 16);
    EXPECT_EQ(h.width, 640);
    EXPECT_EQ(h.height, 480);
    EXPECT_EQ(h.size_image, 614400u);
    EXPECT_EQ(read_u16(&plain[54]), 0x7FFF);
    EXPECT_EQ(read_u16(&plain[56]), 0x0421);
    // Pixel 100 of the row starts 200 bytes into the pixel data. Its channels shifted right by
    // three are 0x10, 0x08 and 0x04, with red in the highest field.
    EXPECT_EQ(read_u16(&plain[54 + 200]), (0x10 << 10) | (0x08 << 5) | 0x04);
    // Bytes from 100 on are stored plain, the head is not.
    EXPECT_TRUE(std::equal(file.begin() + 100, file.end(), plain.begin() + 100));
    EXPECT_EQ(file[0], 'B' ^ data_mask);

    const auto back = read_bbm_picture(file);
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(back.value.pixel(0, 479)[0], 248);
    EXPECT_EQ(back.value.pixel(1, 479)[1], 8);
    EXPECT_EQ(back.value, to_five_bits(image));
}

TEST(PictureFiles, ZbmIsTheBbmBytesCompressed) {
    const RgbImage image = gradient(640, 480);
    const Bytes zbm = write_zbm_picture(image);
    ASSERT_TRUE(has_szdd_signature(zbm));
    const auto expanded = read_szdd(zbm, max_16bit_file_bytes);
    ASSERT_TRUE(expanded.ok()) << expanded.error;
    // Expanding alone must give the .BBM file with its head still masked: the mask goes on before
    // compression and comes off after expansion.
    EXPECT_EQ(expanded.value, write_bbm_picture(image));
    const auto back = read_zbm_picture(zbm);
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(back.value, to_five_bits(image));
    // An uncompressed .BBM under the .zbm name also reads.
    const auto plain = read_zbm_picture(write_bbm_picture(image));
    ASSERT_TRUE(plain.ok()) << plain.error;
    EXPECT_EQ(plain.value, back.value);
}

TEST(PictureFiles, RoundTripsOddSizes) {
    // The widths vary the row padding. At 24 bits, rows of 3, 9, 15, 51 and 1926 bytes need 1, 3,
    // 1, 1 and 2 more to reach a multiple of four. The 1 by 1 picture also makes a .BBM file
    // shorter than 100 bytes, so masking has to stop at the file's end.
    for (auto [w, h] : {std::pair{1, 1}, {3, 5}, {5, 3}, {17, 2}, {642, 3}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        const RgbImage image = gradient(w, h);
        for (PictureForm form : {PictureForm::bmp, PictureForm::bbm, PictureForm::zbm}) {
            const auto back = read_picture(write_picture(image, form), form);
            ASSERT_TRUE(back.ok()) << back.error;
            EXPECT_EQ(back.value, form == PictureForm::bmp ? image : to_five_bits(image));
        }
    }
}

TEST(PictureFiles, ReadersReportBadFiles) {
    const Bytes bmp = write_bmp_picture(gradient(8, 8));
    const Bytes bbm = write_bbm_picture(gradient(8, 8));
    EXPECT_FALSE(read_bmp_picture({}).ok());
    // 53 bytes is one short of the two headers. Dropping just the last byte leaves the headers
    // whole but cuts a real pixel, as rows of 8 pixels have no padding at 24 bits.
    EXPECT_FALSE(read_bmp_picture(std::span(bmp).first(53)).ok());
    EXPECT_FALSE(read_bmp_picture(std::span(bmp).first(bmp.size() - 1)).ok());
    EXPECT_FALSE(read_bbm_picture(std::span(bbm).first(bbm.size() - 1)).ok());
    EXPECT_FALSE(read_bmp_picture(bbm).ok());  // masked head: not a 24-bit header
    EXPECT_FALSE(read_bbm_picture(bmp).ok());  // wrong depth once unmasked
    // Forty bytes keep the SZDD signature but not the whole compressed stream.
    const Bytes zbm = write_szdd(bbm);
    EXPECT_FALSE(read_zbm_picture(std::span(zbm).first(40)).ok());

    // Starts from a fresh copy of the good file each time and rewrites only its info header at
    // offset 14. Pixels and length stay right, so a refusal can only come from the changed field.
    auto with_header = [&](auto change) {
        Bytes b = bmp;
        BitmapInfoHeader h = BitmapInfoHeader::read(std::span(b).subspan(14));
        change(h);
        h.write(std::span(b).subspan(14));
        return b;
    };
    // In a BMP a negative height means rows stored from the top down; the reader refuses that
    // form.
    EXPECT_FALSE(read_bmp_picture(with_header([](BitmapInfoHeader& h) { h.height = -8; })).ok());
    EXPECT_FALSE(read_bmp_picture(with_header([](BitmapInfoHeader& h) { h.width = 0; })).ok());
    // Three bytes for each of 0x7FFFFFFF pixels does not fit in 32 bits, so the width has to be
    // refused without the row size wrapping to something small.
    EXPECT_FALSE(
        read_bmp_picture(with_header([](BitmapInfoHeader& h) { h.width = 0x7FFFFFFF; })).ok());
    EXPECT_FALSE(
        read_bmp_picture(with_header([](BitmapInfoHeader& h) { h.compression = 1; })).ok());
    // Fields the loader never looks at do not matter.
    EXPECT_TRUE(read_bmp_picture(with_header([](BitmapInfoHeader& h) {
                    h.size_image = 0, h.size = 12;
                })).ok());
}

TEST(PictureFiles, FormFromExtension) {
    // The case of the extension counts, and differs by form: .BBM is upper case, .bmp and .zbm
    // lower. A bare ".zbm" is a name without an extension and has no form.
    EXPECT_EQ(picture_form_of("logo.bmp"), PictureForm::bmp);
    EXPECT_EQ(picture_form_of("dir/162-206.BBM"), PictureForm::bbm);
    EXPECT_EQ(picture_form_of("p_meswin.zbm"), PictureForm::zbm);
    EXPECT_EQ(picture_form_of("logo.BMP"), std::nullopt);
    EXPECT_EQ(picture_form_of("logo.bbm"), std::nullopt);
    EXPECT_EQ(picture_form_of(".zbm"), std::nullopt);
    EXPECT_EQ(picture_form_of("logo.png"), std::nullopt);
}

}  // namespace
}  // namespace mirune
