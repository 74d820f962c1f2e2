// picture: PNG -> one of the three picture forms; topng: the way back.

#include <cstdio>
#include <string>

#include "formats/bitmap_header.h"
#include "formats/picture_files.h"
#include "formats/png_io.h"
#include "tool_commands.h"
#include "tool_files.h"

namespace mirune::tool {

namespace {

constexpr std::size_t max_expanded_for_inspection = 64u << 20;

std::optional<PictureForm> form_or_report(const std::string& name) {
    const auto form = picture_form_of(name);
    if (!form) report(name + ": the name must end in \".bmp\", \".BBM\" or \".zbm\"");
    return form;
}

}  // namespace

int picture_command(const Arguments& args) {
    if (!has_arguments(args, 2, "picture IN.png OUT")) return exit_usage;
    const auto form = form_or_report(args[1]);
    if (!form) return exit_usage;
    const auto png = read_file(args[0]);
    if (!png) return exit_failure;
    const auto image = read_png(*png);
    if (!image.ok()) {
        report(args[0] + ": " + image.error);
        return exit_failure;
    }
    const RgbImage& picture = image.value;
    // The loader reads at most this much of each form: a bigger picture would come out cut.
    const bool wide = *form == PictureForm::bmp;
    const std::size_t stored = bitmap_pixels_offset + bitmap_row_bytes(picture.width, wide ? 24 : 16) *
                                                          static_cast<std::size_t>(picture.height);
    const std::size_t limit = wide ? max_bmp_file_bytes : max_16bit_file_bytes;
    if (stored > limit) {
        report(args[0] + ": " + std::to_string(picture.width) + " x " + std::to_string(picture.height) +
               " makes " + std::to_string(stored) + " bytes, more than the " + std::to_string(limit) +
               " the game reads of this form");
        return exit_failure;
    }
    if (!wide && picture.width % 4 != 0)
        report("warning: " + args[0] + " is " + std::to_string(picture.width) +
               " pixels wide, not a multiple of 4: its rows shift when shown at 24 bits per pixel");
    const std::vector<std::uint8_t> file = write_picture(picture, *form);
    if (!write_file(args[1], file)) return exit_failure;
    std::printf("%s: %d x %d, %zu bytes\n", args[1].c_str(), picture.width, picture.height, file.size());
    return exit_ok;
}

int topng_command(const Arguments& args) {
    if (!has_arguments(args, 2, "topng IN OUT.png")) return exit_usage;
    const auto form = form_or_report(args[0]);
    if (!form) return exit_usage;
    const auto file = read_file(args[0]);
    if (!file) return exit_failure;
    auto image = *form == PictureForm::zbm ? read_zbm_picture(*file, max_expanded_for_inspection)
                                           : read_picture(*file, *form);
    if (!image.ok()) {
        report(args[0] + ": " + image.error);
        return exit_failure;
    }
    // A 16-bit picture comes out as the window shows it, its 5-bit channels widened to full range.
    if (*form != PictureForm::bmp)
        for (std::uint8_t& channel : image.value.rgb) channel = widen_five_bits(channel >> 3);
    const auto png = write_png(image.value);
    if (!png.ok()) {
        report(png.error);
        return exit_failure;
    }
    if (!write_file(args[1], png.value)) return exit_failure;
    std::printf("%s: %d x %d\n", args[1].c_str(), image.value.width, image.value.height);
    return exit_ok;
}

}  // namespace mirune::tool
