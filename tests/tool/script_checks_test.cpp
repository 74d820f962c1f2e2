// mirune-tool script: what the engine would read otherwise than written is an error or a
// warning with its line; unscript and script again give back the same files.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tool/tool_run.h"

namespace mirune {
namespace {

using namespace test;

// Compiles short scripts with the tool and checks what it reports about them. An error means
// status 1 and no scene00.bdt; a warning means status 0 and a compiled script. The faulty scripts
// are rows of Finding, run one by one in a folder of their own. Other tests cover a script at its
// limits, which must bring no message, and the lookup of pictures in a game folder. The last ones
// go through expect_round_trip, which turns compiled files back into text and compiles that again.
std::string repeated(std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

struct Finding {
    std::string source;  // a script; the program's labels are added after it
    std::string where;   // "line N: " as reported
    // Looked for as a part of the error output right after `where`, so a row may give just the
    // beginning of a longer message.
    std::string message;
};

TEST(ToolScriptChecks, WhatTheEngineWouldGetWrongIsAnErrorWithItsLine) {
    const std::string choices2 = "QS2,1,1\n";
    // Lengths count Shift-JIS bytes, two for a kana: 28 of them make 56, over the 54 of a choice,
    // and five make 10, over the 8 of a speaker name. The second byte of a character can also
    // equal an ASCII one: "ス" ends in the byte of "X" and "ァ" in that of "@". The row with a zero
    // byte passes its length, 7, because a string built from a plain literal would end at that
    // byte.
    const Finding cases[] = {
        {"G112-10\n",
         "line 1: ", "\"G\" names the label \"112-10\", which the script does not define"},
        {"*here\n\"a\nXthere\n", "line 3: ", "\"X\" names the label \"there\""},
        {"G101-10xy\n", "line 1: ",
         "\"G\" names the label \"101-10xy\", longer than the 7 characters a label has: the "
         "engine goes on at the start of the script"},
        {"*1234567\nG1234567x\n", "line 2: ",
         "\"G\" names the label \"1234567x\", longer than the 7 characters a "
         "label has: the engine goes on at label \"1234567\""},
        {"FS1\n?1,nowhere\n", "line 2: ", "\"?\" names the label \"nowhere\""},
        {"QS1,1\nQPa\nQA1-1\nQXnowhere,1\n", "line 4: ", "\"QX\" names the label \"nowhere\""},
        {"$ scene 5 is seen\nZ145\n",
         "line 2: ", "seen flag 145 makes recollection scene 5 available, but no label \"999-05\""},
        {"FS161\n", "line 1: ", "\"FS\": flag 161 is outside 0 to 160"},
        {"FC-1\n", "line 1: ", "\"FC\": flag -1 is outside"},
        {"?200,101-10\n", "line 1: ", "\"?\": flag 200 is outside"},
        {"Z999\n", "line 1: ", "\"Z\": flag 999 is outside"},
        {"FSone\n", "line 1: ", "\"FS\": the flag number \"one\" is not a number"},
        {choices2 + "QP" + repeated("あ", 28) + ",b\nQA1-1\nQE\nQA2-1\nQE\n",
         "line 2: ", "choice 1 \"" + repeated("あ", 28) + "\" has 56 bytes, more than the 54"},
        {"!あいうえお\"text\n",
         "line 1: ", "the speaker name \"あいうえお\" has 10 bytes, more than the 8"},
        {"[かきくけこ@text\n", "line 1: ", "the speaker name \"かきくけこ\" has 10 bytes"},
        {"[ァ@text\n",
         "line 1: ", "the speaker name ends inside \"ァ\", whose second byte is \"@\""},
        {"!name text\n", "line 1: ", "no \"\"\" after the speaker name on this line"},
        {choices2 + "QPa,b\nQA1-1\nQE\n",
         "line 2: ", "no answer section \"QA2-1\" can be found after the choice list"},
        {"QS1,2\nQPa\nQA1-1\nQE\n", "line 2: ", "no answer section \"QA1-2\" can be found"},
        {choices2 + "QPa\nQA1-1\nQE\n",
         "line 2: ", "the choice list has 1 texts, but the question set at line 1 defines 2"},
        {choices2 + "QPa,b\nQA1-1\nQXnext,1\nQA2-1\nQE\n*next\n",
         "line 4: ", "\"QX\" gives 1 requirements"},
        {"QS2,1\n", "line 1: ", "\"QS\" names 2 choices but gives 1 limits"},
        {"QS5,1,1,1,1,1\n", "line 1: ", "a question set has 1 to 4 choices"},
        {"QS1,0\n", "line 1: ", "\"QS\": the limit of choice 1 must be 1 or more"},
        {"QPa\n", "line 1: ", "a choice list without a question set"},
        {"QS1,1\nQPa\n", "line 2: ", "no answer marker \"QA\" follows the choice list"},
        {"CF3\n", "line 1: ", "\"CF\" takes 2 arguments (effect, picture), this line gives 1"},
        {"CM0,0,2,pic\n", "line 1: ", "\"CM\" takes 5 arguments"},
        {"SR0,6,1\n", "line 1: ", "\"SR\" takes 2 arguments"},
        {"CF0,abcdefghijklmnop\n",
         "line 1: ", "\"CF\": the picture name \"abcdefghijklmnop\" has 16 bytes"},
        {"WK0\n", "line 1: ", "\"WK\" waits 1 second or more"},
        {"\"ab\rcd\n", "line 1: ", "a carriage return inside the line"},
        {std::string("\"ab\0cd\n", 7), "line 1: ", "a zero byte: the story stops there"},
        {"ス\n",
         "line 1: ", "the second byte of \"ス\" outside a text is read as the command \"X\""},
    };
    for (const Finding& c : cases) {
        SCOPED_TRACE(c.source);
        TempDir dir;
        // The labels go after the source so that the line numbers of the row stay true. Without
        // them the tool would also report the program's own labels as missing.
        dir.write("bad.txt", bytes_of(c.source + std::string(program_labels)));
        const ToolRun run = run_tool(dir, "script bad.txt game");
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("mirune-tool: bad.txt: " + c.where + c.message), std::string::npos)
            << run.err;
        // An error anywhere in the script means that no compiled script is written at all.
        EXPECT_FALSE(std::filesystem::exists(dir / "game/scene00.bdt"));
    }
}

TEST(ToolScriptChecks, TheProgramsOwnLabelsAreNamedWhenMissingAsTheHelpSays) {
    // The first label is needed to start; the title's and the subjects' only to reach them.
    const std::string labels(program_labels);
    // The temporary folder lives until the end of the full expression, so it is still there while
    // the command runs.
    const std::string help = run_tool(TempDir(), "script --help").out;
    // The help names errors first and warnings after this heading, so its offset divides the two
    // lists.
    const std::size_t warnings = help.find("\nWarnings");
    ASSERT_NE(warnings, std::string::npos) << help;
    for (const char* name : {"101-10", "101-11", "111-10", "211-10", "310-10"}) {
        SCOPED_TRACE(name);
        std::string source = labels;
        // Each of the five labels has 6 characters; with the star before and the line end after, 8
        // are taken out and the other labels stay.
        source.erase(source.find(std::string("*") + name + "\n"), 8);
        TempDir dir;
        dir.write("story.txt", bytes_of(source));
        const ToolRun run = run_tool(dir, "script story.txt game");
        // One flag decides the status, the word "warning: " in the message, whether the file
        // exists and which list of the help has the label.
        const bool needed = std::string_view(name) == "101-10";
        EXPECT_EQ(run.status, needed ? 1 : 0);
        const std::string said = std::string("mirune-tool: ") + (needed ? "" : "warning: ") +
                                 "story.txt: no label \"" + name + "\": ";
        EXPECT_NE(run.err.find(said), std::string::npos) << run.err;
        EXPECT_EQ(std::filesystem::exists(dir / "game/scene00.bdt"), !needed);
        // The help lists it among the errors or among the warnings, as it turns out.
        const std::size_t listed = help.find(std::string("\"") + name + '"');
        ASSERT_NE(listed, std::string::npos) << help;
        EXPECT_EQ(listed > warnings, !needed) << help;
    }
}

TEST(ToolScriptChecks, WhatTheEngineShowsOtherwiseIsAWarningWithItsLine) {
    // The widths are counted in bytes. 90 kana make 180, over 4 * 42 = 168. 21 make 42, over 2 *
    // 20 = 40, so the last one is dropped. An "a" and 21 kana make 43, and the last kana would
    // take bytes 42 and 43 of a 42-byte line, so it is cut in two.
    const Finding cases[] = {
        {'"' + repeated("あ", 90) + "\n",
         "line 1: ", "the message is over 4 lines of 42 bytes: \"ああ"},
        {"*a\n@" + repeated("い", 21) + "\n",
         "line 2: ", "the message is over 2 lines of 20 bytes: \"い\" is dropped"},
        {"!x\"a" + repeated("う", 21) + "\n",
         "line 1: ", "message line 1 is over its width of 42 bytes: \"う\" is cut in two"},
        {"hello\n", "line 1: ", "\"hello\" is no command: the engine skips it"},
        {"Mx\n", "line 1: ", "\"Mx\" is no command"},
        {'$' + std::string(210, 'c') + "\n", "line 1: ", "the comment is over 200 bytes"},
        {"{CF0,bg\n}\n", "line 1: ", "\"{\" takes the byte after it along"},
        {"Sato\n", "line 1: ", "\"Sat\" is no command: the engine opens a batch there"},
        {"!Bob\"hello\n",
         "line 1: ", "the speaker name \"Bob\" begins with \"B\", which stands for a preset name"},
        {"QS2,1,1\nQPyes,Go on\nQA1-1\nQE\nQA2-1\nQE\n", "line 2: ",
         "choice 2 \"Go on\": the letters A to I stand for preset names and do not show"},
    };
    for (const Finding& c : cases) {
        SCOPED_TRACE(c.source);
        TempDir dir;
        dir.write("odd.txt", bytes_of(c.source + std::string(program_labels)));
        const ToolRun run = run_tool(dir, "script odd.txt game");
        // This is what sets a warning apart from an error: the same kind of message, but the
        // script is compiled.
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.err.find("mirune-tool: warning: odd.txt: " + c.where + c.message),
                  std::string::npos)
            << run.err;
        // Together with the status this shows that the message did not stop the output.
        EXPECT_TRUE(std::filesystem::exists(dir / "game/scene00.bdt"));
    }
}

TEST(ToolScriptChecks, AScriptWithinEveryLimitCompilesWithoutAWord) {
    // Each text at its limit: four full message lines, each taking a closing mark; a speaker name
    // of 8 bytes; a choice text of 54; flags 0 and 160; every answer section of a question loop.
    const std::string line = repeated("え", 21) + "。";
    // 21 kana fill a line of 42 bytes and the mark after them may stand past the edge; in the "@"
    // message 10 kana fill the 20 bytes in the same way. 27 kana are the 54 bytes of a choice. The
    // second choice has the limit 2, so it needs QA2-1 and QA2-2, and QX gives two requirements
    // because the set has two choices.
    const std::string source =
        "$ at the limits\n"
        "!おおおお\"" +
        line + line + line + line +
        "\n"
        "[かかかか@" +
        repeated("き", 10) + "、" + repeated("く", 10) +
        "\n"
        "FS0\nFC160\nZ140\n?160,999-00\n"
        "QS2,1,2\n"
        "QP" +
        repeated("け", 27) +
        ",b\n"
        "QA1-1\nQE\nQA2-1\nQE\nQA2-2\nQX101-11,1,2\n"
        "(a comment\nover two lines)\n"
        "{\nCF0,BLACK\nCM0,0,2,0,ch\n}\nSR0,6\nWK1\nMP3\nMS\nEF3\nC0\nE\n"
        "*999-00\nR9\n" +
        std::string(program_labels);
    TempDir dir;
    dir.write("story.txt", bytes_of(source));
    const ToolRun run = run_tool(dir, "script story.txt game");
    EXPECT_EQ(run.status, 0);
    // A limit that was off by one would show up here as a message about text that just fits.
    EXPECT_EQ(run.err, "");
}

TEST(ToolScriptChecks, PicturesTheGameFolderDoesNotHoldAreNamed) {
    TempDir dir;
    std::filesystem::create_directory(dir / "game");
    // The pictures are empty files: the check goes by name and extension and does not need their
    // content.
    dir.write("game/bg.zbm", {});
    dir.write("game/ch.BBM", {});
    dir.write("game/wide.bmp", {});
    dir.write("game/PE_06.zbm", {});
    dir.write(
        "story.txt",
        bytes_of("CF0,bg\nCM0,0,2,0,ch\nCF0,wide\nCM0,0,2,0,gone\nCF0,BLACK\nSR0,6\nSR0,7\nSR0,8\n"
                 "CF0,gone\n" +
                 std::string(program_labels)));
    const ToolRun run = run_tool(dir, "script story.txt out --pictures game");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err,
              "mirune-tool: warning: story.txt: line 3: picture \"wide\" is in game only as a "
              "\".bmp\", which 16-bit "
              "displays do not read\n"
              "mirune-tool: warning: story.txt: line 4: picture \"gone\" is not in game\n"
              "mirune-tool: warning: story.txt: line 7: picture \"PE_07\" is not in game\n");
    // The value may follow as the next word or after an equals sign, with the same result.
    EXPECT_EQ(run_tool(dir, "script story.txt out --pictures=game").err, run.err);
    // Without the option no folder is looked at, so the same script brings no warning.
    EXPECT_EQ(run_tool(dir, "script story.txt out").err, "");
    // An option without its value, or with an empty one, is a bad command line and not a missing
    // folder, so the status is 2 and not 1.
    EXPECT_EQ(run_tool(dir, "script story.txt out --pictures").status, 2);
    EXPECT_EQ(run_tool(dir, "script story.txt out --pictures=").status, 2);

    // A folder that is not there: one error naming it, and nothing written.
    dir.write("plain", {});
    // "nowhere" does not exist and "plain" is a file; the two get different wording.
    for (const auto& [folder, what] :
         {std::pair{"nowhere", "does not exist"}, std::pair{"plain", "is not a folder"}}) {
        const ToolRun lost =
            run_tool(dir, std::string("script story.txt lost --pictures ") + folder);
        EXPECT_EQ(lost.status, 1);
        EXPECT_EQ(lost.err, std::string("mirune-tool: script: the game folder ") + folder +
                                " of --pictures " + what + "\n");
        // Not even the output folder is made, so the game folder is checked before anything is
        // written.
        EXPECT_FALSE(std::filesystem::exists(dir / "lost"));
    }
    EXPECT_EQ(run_tool(dir, "script story.txt out --frobnicate").status, 2);
}

// Compiles `source`, prints it back with unscript and compiles that: the same two files.
void expect_round_trip(const TempDir& dir, const std::string& name) {
    // Needs the folder `name` in `dir` to hold both compiled files already. The second file is
    // passed along because the labels have to be put back into the text.
    const ToolRun back = run_tool(dir, "unscript " + name + "/scene00.bdt " + name + "/indexw.dat");
    // A failed ASSERT leaves only this function; the caller goes on with its next source.
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(back.err, "");
    // unscript prints the source on its standard output, which becomes the input of the second
    // compilation.
    dir.write(name + ".again.txt", bytes_of(back.out));
    const ToolRun again = run_tool(dir, "script " + name + ".again.txt " + name + ".again");
    // Only the status is asked for, as a source that brought warnings the first time may bring
    // them again.
    ASSERT_EQ(again.status, 0) << again.err;
    // Both files must match byte for byte: the script text and the index made from its labels.
    EXPECT_EQ(dir.read(name + ".again/scene00.bdt"), dir.read(name + "/scene00.bdt"));
    EXPECT_EQ(dir.read(name + ".again/indexw.dat"), dir.read(name + "/indexw.dat"));
}

TEST(ToolScriptChecks, UnscriptThenScriptGivesTheSameFiles) {
    const std::string labels(program_labels);
    // It is the compiled files that are compared, not the sources. A byte-order mark, the kind of
    // line end or one of several spellings of a character may be lost in the printed text, as long
    // as it compiles to the same bytes.
    const std::string sources[] = {
        // A byte-order mark, CR LF and LF line ends, no line end at the end.
        "\xEF\xBB\xBF" + labels + "\"はじめ\r\n$ note\n\nG101-10",
        // Labels first, consecutive and last; empty lines; a script of labels only.
        labels + "*999-00\n\n\n*a\n*b\nR9\n*end\n",
        labels,
        // Characters with more than one spelling in UTF-8 for one in Shift-JIS, and the
        // extensions: ¥ is the backslash's byte, ‾ the tilde's, ∥ and ‖ one character.
        labels + "\"¥‾〜～−－¬￢∥‖ⅰ①㈱髙ｱ\\~\n$\ttab and a line over its width: a" +
            repeated("あ", 30) + "\n",
        // Warnings do not stop it.
        labels + "hello\n\"" + repeated("お", 100) + "\n",
    };
    int n = 0;
    for (const std::string& source : sources) {
        SCOPED_TRACE(source);
        TempDir dir;
        const std::string name = 's' + std::to_string(n++);
        dir.write(name + ".txt", bytes_of(source));
        // The error output is not checked here, since the last source has an unknown command and a
        // message that is too long, and both bring warnings.
        ASSERT_EQ(run_tool(dir, "script " + name + ".txt " + name).status, 0);
        expect_round_trip(dir, name);
    }
}

TEST(ToolScriptChecks, TheDemoGamesScriptComesBackTheSame) {
    TempDir dir;
    // The path is a macro that has to be set by the build.
    const std::filesystem::path demo = MIRUNE_DEMO_GAME;
    std::filesystem::create_directory(dir / "demo");
    // The two files are copied because the round trip writes its results beside them, and the demo
    // game's own folder must stay as it is.
    for (const char* file : {"scene00.bdt", "indexw.dat"}) {
        ASSERT_TRUE(std::filesystem::exists(demo / file)) << demo / file;
        std::filesystem::copy_file(demo / file, dir / "demo" / file);
    }
    // Here the compiled files are the starting point, so the test covers a whole game's script and
    // not only lines made up for a case.
    expect_round_trip(dir, "demo");
}

}  // namespace
}  // namespace mirune
