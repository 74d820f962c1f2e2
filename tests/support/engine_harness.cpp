/*
 * Builds small game folders and drives an engine over them without a real window. The writers turn
 * script text and pixel functions into the files the engine loads, and the harness then starts the
 * engine and steps it under a virtual clock. A test that plays a game calls write_game before
 * start, since start-up reads those files; with_surfaces skips both and makes only the surfaces.
 * The pass, run_for and drain methods differ in how far they let the clock move.
 */
#include "support/engine_harness.h"

#include <stdexcept>

#include "formats/little_endian.h"
#include "formats/scramble.h"
#include "formats/script_source.h"
#include "graphics/surfaces.h"
#include "shell/input_driver.h"
#include "shell/main_loop.h"
#include "shell/start_up.h"

namespace mirune::test {

void write_script(const TempDir& dir, std::string_view text) {
    const ScriptSource script = compile_script(text, SourceText::shift_jis);
    // A script mistake in a test stops it here with the first error, before any file is written.
    if (!script.errors.empty()) throw std::runtime_error(script.errors.front());
    const Result<ScriptFiles> files = script_files(script);
    if (!files.ok()) throw std::runtime_error(files.error);
    dir.write("scene00.bdt", files.value.scenario);
    dir.write("indexw.dat", files.value.label_index);
}

namespace {

std::vector<std::uint8_t> bitmap_file(int width, int height, int bits) {
    // The pixels start at byte 54: 14 bytes of file header and 40 of info header. The same 54 goes
    // into the offset field at byte 10.
    const std::size_t row = bitmap_row_bytes(width, bits);
    std::vector<std::uint8_t> file(54 + row * std::size_t(height));
    file[0] = 'B';
    file[1] = 'M';
    write_u32(&file[2], static_cast<std::uint32_t>(file.size()));
    write_u32(&file[10], 54);
    BitmapInfoHeader h;
    h.size = 40;
    h.width = width;
    h.height = height;
    h.planes = 1;
    h.bit_count = static_cast<std::uint16_t>(bits);
    h.size_image = static_cast<std::uint32_t>(row * std::size_t(height));
    h.write(std::span<std::uint8_t>(file).subspan(14, 40));
    return file;
}

}  // namespace

void write_bbm(const TempDir& dir, std::string_view name, int width, int height,
               std::uint16_t (*pixel)(int x, int y)) {
    auto file = bitmap_file(width, height, 16);
    const std::size_t row = bitmap_row_bytes(width, 16);
    // Bitmap rows are stored bottom-up, while pixel() counts from the top: in an 80-row picture, y
    // 0 is written to stored row 79.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            write_u16(&file[54 + std::size_t(height - 1 - y) * row + 2 * std::size_t(x)],
                      pixel(x, y));
    // Must come last, as it masks the finished bytes: the 54 header bytes and the first 46 of the
    // pixels. The minimum keeps the span inside a tiny picture's file.
    scramble(std::span<std::uint8_t>(file).first(std::min<std::size_t>(100, file.size())));
    dir.write(std::string(name) + ".BBM", file);
}

void write_bmp(const TempDir& dir, std::string_view name, int width, int height,
               std::uint32_t (*pixel)(int x, int y)) {
    auto file = bitmap_file(width, height, 24);
    const std::size_t row = bitmap_row_bytes(width, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = pixel(x, y);
            // Stored bottom-up like the 16-bit pictures, three bytes to a pixel with blue first,
            // so the low byte of 0xRRGGBB goes in front.
            std::uint8_t* p = &file[54 + std::size_t(height - 1 - y) * row + 3 * std::size_t(x)];
            p[0] = static_cast<std::uint8_t>(c);
            p[1] = static_cast<std::uint8_t>(c >> 8);
            p[2] = static_cast<std::uint8_t>(c >> 16);
        }
    dir.write(std::string(name) + ".bmp", file);
}

void write_kept_pictures(const TempDir& dir) {
    write_bbm(dir, "p_meswin", 520, 136,
              [](int x, int y) { return std::uint16_t((x + y) & 0x7FFF); });
    write_bbm(dir, "pmeswinl", 80, 80, [](int x, int y) { return std::uint16_t(x * 31 + y); });
    write_bbm(dir, "pvideop2", 160, 120, [](int x, int) { return std::uint16_t(x); });
}

// The engine is given the platform and the folder, so both have to be declared before it in the
// struct: members are built in that order and destroyed in reverse.
EngineHarness::EngineHarness(HeadlessPlatform::Options options)
    : platform(options), engine(std::make_unique<Engine>(platform, dir.path())) {}

std::unique_ptr<EngineHarness> EngineHarness::with_surfaces(int depth) {
    HeadlessPlatform::Options o;
    o.desktop_depth = depth;
    auto h = std::make_unique<EngineHarness>(o);
    // Start-up does not run here, so the depth is set by hand before the surfaces are made.
    h->e().display_bpp = depth;
    create_surfaces(h->e());
    return h;
}

void EngineHarness::write_game(std::string_view script) {
    write_kept_pictures(dir);
    write_script(dir, script);
}

bool EngineHarness::start() {
    return start_up(*engine) == StartUp::ready;
}

void EngineHarness::pass(int count) {
    // The limit has to be lifted again after the loop, or later runs would be held at this
    // instant.
    platform.set_wait_limit(platform.now_ms());  // a pass at this instant: the clock stays
    for (int i = 0; i < count && !engine->quit; ++i) run_main_loop_pass(*engine);
    platform.set_wait_limit(std::nullopt);
}

void EngineHarness::run_for(std::uint32_t ms) {
    run_headless_until(*engine, platform, platform.now_ms() + ms);
}

void EngineHarness::drain() {
    run_headless_messages(*engine, platform);
}

}  // namespace mirune::test
