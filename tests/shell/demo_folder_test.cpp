// The demo found from the program's own place: installed under a prefix, or in a build folder.

#include "shell/demo_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace mirune {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// The search has only the program's path to go on: no case creates the program file, just the demo
// files around it. Both candidates hang from the parent of the program's folder, with
// share/mirune/demo preferred to demo/game, and scene00.bdt marks a folder as a demo. So
// usr/bin/mirune leads to usr/share/mirune/demo, or to usr/demo/game when the first lacks the
// script.
TEST(DemoFolder, FoundBesideTheProgramInstalledOrBuilt) {
    struct Case {
        const char* what;
        std::vector<std::string> files;  // made under the test's folder
        std::string program;
        std::string demo;  // expected, under the test's folder; empty: none
    };
    const Case cases[] = {
        {"installed",
         {"usr/share/mirune/demo/scene00.bdt"},
         "usr/bin/mirune",
         "usr/share/mirune/demo"},
        {"installed among the games",
         {"usr/share/mirune/demo/scene00.bdt"},
         "usr/games/mirune",
         "usr/share/mirune/demo"},
        {"in a build folder",
         {"build/demo/game/scene00.bdt"},
         "build/src/mirune",
         "build/demo/game"},
        {"an installed prefix with a stray demo/game beside it takes its own",
         {"opt/share/mirune/demo/scene00.bdt", "opt/demo/game/scene00.bdt"},
         "opt/bin/mirune",
         "opt/share/mirune/demo"},
        {"a folder without the script is no demo",
         {"usr/share/mirune/demo/indexw.dat", "usr/demo/game/scene00.bdt"},
         "usr/bin/mirune",
         "usr/demo/game"},
        {"the demo of another prefix is not taken",
         {"usr/share/mirune/demo/scene00.bdt"},
         "usr/local/bin/mirune",
         ""},
        {"nothing installed", {}, "usr/bin/mirune", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        for (const std::string& file : c.files) {
            fs::create_directories((dir / file).parent_path());
            // A single byte will do, since the expected answers turn on which files exist and not
            // on what they hold.
            dir.write(file, {1});
        }
        const fs::path found = find_demo_game(dir / c.program);
        // An empty `demo` must become an empty path by itself: joined to the test's folder it
        // would name that folder instead of no demo.
        EXPECT_EQ(found, c.demo.empty() ? fs::path{} : dir / c.demo);
    }
}

}  // namespace
}  // namespace mirune
