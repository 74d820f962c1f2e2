// picture: PNG -> one of the three picture forms; topng: the way back.

#include <cstdio>
#include <string>

#include "formats/bitmap_header.h"
#include "formats/picture_files.h"
#include "formats/picture_info.h"
#include "formats/png_io.h"
#include "tool_commands.h"
#include "tool_files.h"

namespace mirune::tool {

namespace {

// 64 * 1,048,576 = 67,108,864 bytes, the bound topng_command hands to read_zbm_picture.
constexpr std::size_t max_expanded_for_inspection = 64u << 20;

// Judges by the name alone and opens nothing, so callers can refuse a wrong extension as a usage
// error before they read or write a file.
std::optional<PictureForm> form_or_report(const std::string& name) {
    const auto form = picture_form_of(name);
    if (!form) report(name + ": the name must end in \".bmp\", \".BBM\" or \".zbm\"");
    return form;
}

// Takes the optional itself: an empty one compares unequal to each form and falls through to the
// last text, so callers need no test of their own.
const char* form_text(std::optional<PictureForm> form) {
    if (form == PictureForm::bmp) return ".bmp (24-bit, plain)";
    if (form == PictureForm::bbm) return ".BBM (16-bit, masked head)";
    if (form == PictureForm::zbm) return ".zbm (16-bit, masked head, SZDD-compressed)";
    return "none of the game's forms";
}

// picture info FILE: what the file's bytes hold.
int picture_info(const std::string& name) {
    const auto file = read_file(name);
    if (!file) return exit_failure;
    // The form found here comes from the bytes, not the name, which lets the code below compare
    // the two.
    const auto info = inspect_picture(*file);
    if (!info.ok()) {
        report(name + ": " + info.error);
        return exit_failure;
    }
    const PictureInfo& p = info.value;
    std::printf("%s\n", name.c_str());
    std::printf("  form: %s\n", form_text(p.form));
    std::printf("  size: %d x %d\n", p.header.width, p.header.height);
    std::printf("  depth: %d bits per pixel\n", p.header.bit_count);
    if (p.compressed)
        std::printf("  compressed: yes, %zu bytes expanding to %zu\n", p.file_bytes,
                    p.bitmap_bytes);
    else
        std::printf("  compressed: no, %zu bytes\n", p.file_bytes);
    std::printf("  masked head: %s\n", p.masked ? "yes" : "no");
    // Warnings go to standard error and leave the exit status at exit_ok; only an unreadable file
    // or a failed inspection makes the command fail.
    if (!p.problem.empty()) report("warning: " + name + ": " + p.problem);
    const auto named = picture_form_of(name);
    // At most one of these three warnings appears. The first test must stay first, because the
    // later ones dereference the optional. The width is judged only once name and bytes agree: 638
    // % 4 = 2 warns, 640 % 4 = 0 does not.
    if (!named)
        report("warning: " + name +
               ": the game finds pictures only by \".bmp\", \".BBM\" or \".zbm\"");
    else if (!form_fits_name(p, *named))
        report("warning: " + name + ": the game reads a file of this name as " + form_text(named) +
               ", which these bytes are not");
    else if (p.form != PictureForm::bmp && p.header.width % 4 != 0)
        report("warning: " + name + ": " + std::to_string(p.header.width) +
               " pixels wide, not a multiple of 4: its rows shift when shown at 24 bits per pixel");
    // The limit is held against the expanded size, not the file's own, so a small compressed file
    // can still be over it. An empty form gets the 16-bit limit.
    const std::size_t limit =
        p.form == PictureForm::bmp ? max_bmp_file_bytes : max_16bit_file_bytes;
    if (p.bitmap_bytes > limit)
        report("warning: " + name + ": " + std::to_string(p.bitmap_bytes) +
               " bytes, more than the " + std::to_string(limit) + " the game reads of this form");
    return exit_ok;
}

}  // namespace

int picture_command(const Arguments& args) {
    // Has to come before the count check, as both uses take two arguments. A PNG whose whole name
    // is "info" is therefore taken for the subcommand unless its path is written out, as in
    // "./info".
    if (args.size() == 2 && args[0] == "info") return picture_info(args[1]);
    if (!has_arguments(args, 2, "picture IN.png OUT | picture info FILE")) return exit_usage;
    // The output name is checked first, so a bad extension is told before the PNG is read.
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
    // Works out the bitmap's size from its dimensions before anything is converted. For ".zbm"
    // this is the size before compression, so a picture that would pack small can still be
    // refused. The cast keeps the product in std::size_t rather than int.
    const std::size_t stored =
        bitmap_pixels_offset +
        bitmap_row_bytes(picture.width, wide ? 24 : 16) * static_cast<std::size_t>(picture.height);
    const std::size_t limit = wide ? max_bmp_file_bytes : max_16bit_file_bytes;
    // A picture of exactly the limit passes. Returning here leaves an existing output file
    // untouched.
    if (stored > limit) {
        report(args[0] + ": " + std::to_string(picture.width) + " x " +
               std::to_string(picture.height) + " makes " + std::to_string(stored) +
               " bytes, more than the " + std::to_string(limit) + " the game reads of this form");
        return exit_failure;
    }
    // Unlike the size, the width only warns and the file is still written. The 24-bit form is
    // exempt.
    if (!wide && picture.width % 4 != 0)
        report("warning: " + args[0] + " is " + std::to_string(picture.width) +
               " pixels wide, not a multiple of 4: its rows shift when shown at 24 bits per pixel");
    const std::vector<std::uint8_t> file = write_picture(picture, *form);
    if (!write_file(args[1], file)) return exit_failure;
    std::printf("%s: %d x %d, %zu bytes\n", args[1].c_str(), picture.width, picture.height,
                file.size());
    return exit_ok;
}

int topng_command(const Arguments& args) {
    if (!has_arguments(args, 2, "topng IN OUT.png")) return exit_usage;
    const auto form = form_or_report(args[0]);
    if (!form) return exit_usage;
    const auto file = read_file(args[0]);
    if (!file) return exit_failure;
    // Only the ".zbm" reader takes the expansion bound. The form comes from the file name here, so
    // the reader is the one the extension asks for, whatever the bytes are.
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
