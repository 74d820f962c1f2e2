// A translator's catalogue imported into the demo game: the game plays through to its end.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"
#include "tool/tool_run.h"

namespace mirune {
namespace {

using namespace test;
namespace fs = std::filesystem;

// The catalogue with the msgstr of the entry of `context` set to the PO string `field`.
std::string translated(std::string po, std::string_view context, std::string_view field) {
    const std::size_t entry = po.find("msgctxt \"" + std::string(context) + "\"\n");
    EXPECT_NE(entry, std::string::npos) << context;
    const std::size_t msgstr = po.find("msgstr \"\"\n", entry);
    return po.replace(msgstr, 10, "msgstr " + std::string(field) + "\n");
}

TEST(TranslatedDemo, PlaysThroughEveryEndingWithTheTranslatedTextsShown) {
    TempDir dir;
    // The demo's pictures and music as they are, its script to be replaced.
    fs::create_directory(dir / "game");
    for (const fs::directory_entry& file : fs::directory_iterator(MIRUNE_DEMO_GAME)) {
        const std::string name = file.path().filename().string();
        if (name == "scene00.bdt" || name == "indexw.dat" || name.starts_with("mirune.sav"))
            continue;
        fs::create_symlink(file.path(), dir / "game" / name);
    }
    ASSERT_EQ(run_tool(dir, "text export '" MIRUNE_DEMO_GAME "' demo.po").status, 0);
    std::string po = text_of(dir.read("demo.po"));
    po = translated(po, "111-10#1",
                    "\"Spring. At the top of the slope under the cherry trees stood the school I "
                    "would go to from today.\"");
    po = translated(po, "111-10#3", "\"???\"");
    po = translated(po, "111-10#4", "\"Hey! You there, the new student!\"");
    po = translated(po, "111-10#7", "\"Track team star\"");
    po = translated(po, "113-10#2", "\"Talk to Sato\"");  // longer than the original: the click
    po = translated(po, "113-10#3", "\"Talk to Yui\"");   // on the choice still lands on it
    dir.write("en.po", bytes_of(po));
    const ToolRun imported = run_tool(dir, "text import --wrap '" MIRUNE_DEMO_GAME "' en.po game");
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.err, "");

    const std::string command = "'" MIRUNE_PROGRAM "' --headless --input '" MIRUNE_SOURCE_DIR
                                "/tests/runs/demo_full/input.txt' --shots '" +
                                (dir / "shots").string() + "' '" + (dir / "game").string() +
                                "' > '" + (dir / "transcript.txt").string() + "' 2> '" +
                                (dir / "errors.txt").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << text_of(dir.read("errors.txt"));
    const std::string transcript = text_of(dir.read("transcript.txt"));
    // The wrapped lines, each filled with spaces to the window's width.
    const std::string wrapped =
        "message [] Spring. At the top of the slope under the" + std::string(1, ' ') +
        " | cherry trees stood the school I would go" + std::string(2, ' ') + " | to from today.\n";
    for (const std::string& shown : std::initializer_list<std::string>{
             wrapped,
             std::string("message [???] Hey! You there, the new student!\n"),
             "large [佐藤] Track team star\n",
             "choices 1 Talk to Sato | 2 Talk to Yui | 3 体育館を見まわす\n",
             "choice 1 Talk to Sato\n",
             // The last ending is reached, and the quit question is the only box.
             "large [] 三人の水槽\n",
             std::string("box 「ミルネ」終了 | 終了します。よろしいですか。 -> ok\n"),
         })
        EXPECT_NE(transcript.find(shown), std::string::npos) << shown;
    std::size_t boxes = 0;
    for (std::size_t at = transcript.find("\nbox "); at != std::string::npos;
         at = transcript.find("\nbox ", at + 1))
        ++boxes;
    EXPECT_EQ(boxes, 1u);
}

}  // namespace
}  // namespace mirune
