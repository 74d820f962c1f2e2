#include "shell/demo_folder.h"

#include <system_error>

namespace mirune {

namespace {

namespace fs = std::filesystem;

// Where the demo lies seen from the program's folder: installed, then in a build folder.
constexpr const char* installed_demo = "../share/mirune/demo";
constexpr const char* built_demo = "../demo/game";

// The file every game folder holds (the label index is its other half).
constexpr const char* script_file_name = "scene00.bdt";

}  // namespace

fs::path find_demo_game(const fs::path& program) {
    const fs::path bin = program.parent_path();
    for (const char* relative : {installed_demo, built_demo}) {
        const fs::path folder = (bin / relative).lexically_normal();
        std::error_code ec;
        if (fs::is_regular_file(folder / script_file_name, ec)) return folder;
    }
    return {};
}

fs::path running_program() {
    std::error_code ec;
    fs::path program = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path{} : program;
}

}  // namespace mirune
