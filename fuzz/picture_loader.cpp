// The picture loader on arbitrary file bytes, in every form and both depths, followed by the
// drawing of the result as callers draw it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>

#include <unistd.h>

#include "graphics/picture_loader.h"
#include "graphics/surfaces.h"
#include "platform/headless/headless_platform.h"

using namespace mirune;

namespace {

struct Setup {
    std::filesystem::path dir;
    HeadlessPlatform platform;
    std::unique_ptr<Engine> engine;
    Setup() {
        dir = std::filesystem::temp_directory_path() / ("mirune-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        engine = std::make_unique<Engine>(platform, dir);
    }
};

void write(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup s;
    if (size < 1) return 0;
    const int form = data[0] % 3;
    const int depth = (data[0] / 3) % 2 ? 16 : 24;
    static const char* const extensions[] = {".bmp", ".zbm", ".BBM"};
    for (const char* ext : extensions) std::filesystem::remove(s.dir / (std::string("f") + ext));
    write(s.dir / (std::string("f") + extensions[form]), data + 1, size - 1);

    Engine& e = *s.engine;
    e.display_bpp = depth;
    create_surfaces(e);
    // A form the depth does not read: the empty picture. The answers and the boxes recorded
    // would only grow over a long run.
    if (s.platform.pending_answers() == 0) s.platform.queue_answer(Answer::cancel);
    s.platform.boxes.clear();
    load_picture(e, "f");
    const int w = e.picture_header.width, h = e.picture_header.height;
    put_picture(e, e.work_surface, 0, 0, w, h, 0, 0, h);
    put_picture(e, e.screen_surface, 13, 400, 640, 480, 5, 7, 480);
    return 0;
}
