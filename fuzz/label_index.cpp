// The label index and the token reader on arbitrary bytes: the first part of the input is the
// index file, the rest the script.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include <unistd.h>

#include "platform/headless/headless_platform.h"
#include "scenario/script_files.h"

using namespace mirune;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static HeadlessPlatform platform;
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("mirune-fuzz-" + std::to_string(getpid()));
    static std::unique_ptr<Engine> engine = [] {
        std::filesystem::create_directories(dir);
        return std::make_unique<Engine>(platform, dir);
    }();
    if (size < 2) return 0;
    const std::size_t index_size = std::min<std::size_t>(size - 1, data[0] * 64);
    {
        std::ofstream out(dir / "indexw.dat", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1),
                  static_cast<std::streamsize>(index_size));
    }
    Engine& e = *engine;
    load_label_index(e);
    const std::uint8_t* script = data + 1 + index_size;
    const std::size_t script_size = size - 1 - index_size;
    e.script_image.fill(0);
    std::memcpy(e.script_image.data() + script_image_size - script_size, script, script_size);

    // Labels named by the script's own bytes, then tokens with several delimiters to the end.
    Token token;
    e.script_pos = static_cast<std::int32_t>(script_image_size - script_size);
    for (int round = 0; round < 64 && e.script_pos < static_cast<std::int32_t>(script_image_size);
         ++round) {
        read_token(e, token, round % 2 ? ',' : '\r');
        const std::int32_t back = e.script_pos;
        jump_to_label(e, token.data());
        token_number(token.data());
        e.script_pos = back;
    }
    return 0;
}
