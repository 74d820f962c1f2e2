// mirune-tool text: the texts of a script as a PO catalogue and back, run as a program.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "formats/label_index.h"
#include "formats/scramble.h"
#include "support/sjis_text.h"
#include "support/temp_dir.h"
#include "tool/tool_run.h"

namespace mirune {
namespace {

using namespace test;

// A script that the checker passes, with each kind of text: messages, a named one, a named large
// one, a question before a choice list of two.
constexpr std::string_view story =
    "*101-10\n*101-11\n*111-10\n*211-10\n*310-10\n"
    "\"春。桜並木の坂をのぼった先に、今日から通う学校があった。\n"
    "!佐藤\"あたし、佐藤！\n"
    "[ゆい@本が好きな図書委員\n"
    "*112-10\n"
    "\"どっちに行こう？\n"
    "QS2,1,1\n"
    "QP左へ行く,右へ行く\n"
    "QA1-1\n"
    "\"左だ。\n"
    "QX113-10,1,1\n"
    "QA2-1\n"
    "\"右だ。\n"
    "QX113-10,1,1\n"
    "*113-10\n"
    "E\n";

std::string read_text(const TempDir& dir, std::string_view name) {
    return text_of(dir.read(name));
}

// The catalogue with the msgstr of the entry of `context` set to `field` (a PO string, quotes
// and all, or several lines of them).
std::string translated(std::string po, std::string_view context, std::string_view field) {
    // The closing quote and the newline belong to the key, so that "101-10#1" does not also match
    // a context such as "101-10#12".
    const std::size_t entry = po.find("msgctxt \"" + std::string(context) + "\"\n");
    EXPECT_NE(entry, std::string::npos) << context;
    // The first empty msgstr at or after the entry is taken, so the entry must still be
    // untranslated: were it already filled, the search would run on and change the next empty one.
    // Set each context once.
    const std::size_t msgstr = po.find("msgstr \"\"\n", entry);
    // 10 is the length of an empty msgstr line with its newline. Where the context was not found
    // the position is npos and replace throws std::out_of_range, which ends the test; the
    // EXPECT_NE above does not.
    po.replace(msgstr, 10, "msgstr " + std::string(field) + "\n");
    return po;
}

// The line (from 1) of the msgstr of the entry of `context`.
std::size_t msgstr_line(std::string_view po, std::string_view context) {
    // Unlike translated(), this looks for "msgstr " without the quotes, so it works on filled
    // entries as well as empty ones. Of several entries with the same context it finds the first.
    const std::size_t entry = po.find("msgctxt \"" + std::string(context) + "\"\n");
    const std::size_t msgstr = po.find("msgstr ", entry);
    return static_cast<std::size_t>(std::count(po.begin(), po.begin() + msgstr, '\n')) + 1;
}

// Changes just the first occurrence, so `from` must be long enough to pick the entry that is
// meant. A missing one is reported, and then replace throws at npos.
std::string replaced(std::string text, std::string_view from, std::string_view to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

// The scenario as Shift-JIS bytes, unmasked but not converted to UTF-8: expectations compare it
// with sjis() text or byte escapes, and offsets into it are those of the label index.
std::string unmasked_scenario(const TempDir& dir, std::string_view game) {
    return text_of(unscrambled(dir.read(std::string(game) + "/scene00.bdt")));
}

TEST(ToolText, ExportGivesEachTextItsContextItsLinesItsLimitsAndItsSourceLine) {
    TempDir dir;
    dir.write("story.txt", bytes_of(story));
    const ToolRun run = run_tool(dir, "text export story.txt story.po");
    ASSERT_EQ(run.status, 0) << run.err;
    // Five under 101-10: a message, then two speaker names, each with its message. Five more under
    // 112-10: the question, two choices and two answers.
    EXPECT_EQ(run.out, "story.po: 10 texts\n");
    const std::string po = read_text(dir, "story.po");
    EXPECT_NE(po.find("\"Content-Type: text/plain; charset=UTF-8\\n\"\n"), std::string::npos);
    // Shared by the ordinary messages below. The one in large type has limits of its own, which
    // its entry spells out.
    const std::string limits =
        "at most 4 lines of 42 bytes (21 full-width characters; a half-width one is 1 byte); a "
        "line may end with one of 、。）」 more";
    // The first msgid breaks after 通う because 21 full-width characters are 42 bytes, a full window
    // line; the script itself holds no break there. A speaker's line gives two entries, the name
    // and then the message, with the same source line and consecutive numbers.
    const std::string entries[] = {
        // The labels at one place name the text by the first of them.
        "#. message\n#. " + limits +
            "\n#: story.txt:6\nmsgctxt \"101-10#1\"\nmsgid \"\"\n"
            "\"春。桜並木の坂をのぼった先に、今日から通う\\n\"\n\"学校があった。\"\nmsgstr \"\"\n",
        "#. speaker name: at most 8 bytes (4 full-width characters), one line\n"
        "#. no '\"' (it ends the name); a name beginning with A to E shows none\n"
        "#: story.txt:7\nmsgctxt \"101-10#2\"\nmsgid \"佐藤\"\nmsgstr \"\"\n",
        "#. message, spoken by 佐藤\n#. " + limits +
            "\n#: story.txt:7\nmsgctxt \"101-10#3\"\nmsgid \"あたし、佐藤！\"\nmsgstr \"\"\n",
        "#. speaker name: at most 8 bytes (4 full-width characters), one line\n"
        "#. no '@' (it ends the name)\n"
        "#: story.txt:8\nmsgctxt \"101-10#4\"\nmsgid \"ゆい\"\nmsgstr \"\"\n",
        "#. message in large type, spoken by ゆい\n"
        "#. at most 2 lines of 20 bytes (10 full-width characters; a half-width one is 1 byte); "
        "a line may end with one of 、。）」 more\n"
        "#: story.txt:8\nmsgctxt \"101-10#5\"\nmsgid \"本が好きな図書委員\"\nmsgstr \"\"\n",
        // The numbers start again after each label.
        "#. message\n#. the choice list after it answers it\n#. " + limits +
            "\n#: story.txt:10\nmsgctxt \"112-10#1\"\nmsgid \"どっちに行こう？\"\nmsgstr \"\"\n",
        "#. choice 1 of 2: at most 54 bytes (27 full-width characters), one line, no ','\n"
        "#. the half-width capitals A to I do not show in a choice\n"
        "#: story.txt:12\nmsgctxt \"112-10#2\"\nmsgid \"左へ行く\"\nmsgstr \"\"\n",
        "#. choice 2 of 2: at most 54 bytes (27 full-width characters), one line, no ','\n"
        "#. the half-width capitals A to I do not show in a choice\n"
        "#: story.txt:12\nmsgctxt \"112-10#3\"\nmsgid \"右へ行く\"\nmsgstr \"\"\n",
    };
    std::size_t from = 0;
    // Each search starts where the last match ended, which checks the order too. A missing entry
    // leaves `from` in place, so one failure does not drag the later entries down with it.
    for (const std::string& entry : entries) {
        const std::size_t at = po.find(entry, from);
        EXPECT_NE(at, std::string::npos) << "missing, or out of order:\n"
                                         << entry << "\nin\n"
                                         << po;
        if (at != std::string::npos) from = at + entry.size();
    }
    // The answers stand under no label line of their own, so the count from 112-10 runs on: 1 for
    // the question, 2 and 3 for the choices, 4 and 5 here.
    EXPECT_NE(po.find("msgctxt \"112-10#4\"\nmsgid \"左だ。\""), std::string::npos);
    EXPECT_NE(po.find("msgctxt \"112-10#5\"\nmsgid \"右だ。\""), std::string::npos);

    // From the game's files the references are lines of the script as "unscript" lists it.
    ASSERT_EQ(run_tool(dir, "script story.txt game").status, 0);
    ASSERT_EQ(run_tool(dir, "text export game game.po").status, 0);
    const std::string listing = run_tool(dir, "unscript game/scene00.bdt game/indexw.dat").out;
    const std::string from_game = read_text(dir, "game.po");
    // Just the first reference is followed. It belongs to the first message, the one the listing
    // must show on that line.
    const std::size_t ref = from_game.find("#: scene00.bdt:");
    ASSERT_NE(ref, std::string::npos);
    // 15 is the length of "#: scene00.bdt:"; stoi reads the digits after it and stops at the
    // newline.
    const int line = std::stoi(from_game.substr(ref + 15));
    std::size_t at = 0;
    for (int i = 1; i < line; ++i) at = listing.find('\n', at) + 1;
    EXPECT_TRUE(std::string_view(listing).substr(at).starts_with("\"春。桜並木"))
        << "line " << line << " of\n"
        << listing;
}

// Texts whose window lines are not simply cut: a closing mark kept past the line's width, spaces
// at a line's end, a character cut in two, more lines than the window shows, escapes, half-width
// katakana, a text before every label, labels sharing a place.
constexpr std::string_view layouts =
    "\"before any label\n"
    "*101-10\n*101-11\n*111-10\n*211-10\n*310-10\n"
    "\"ああああああああああああああああああああああ。次の行\n"
    "\"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa  b trailing spaces stay   \n"
    "\"aああああああああああああああああああああcut\n"
    "\"0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567"
    "8901234567890123456789012345678901234567890123456789012345678901234567890123456789012345"
    "67890123456789\n"
    "!x\"say \"hi\" \\ and\ttab\n"
    "\"ｱｲｳｴｵ half-width kana\n"
    "@ああああああああああああああああああああああああ\n"
    "[y@large\n"
    "\"\n"
    "!\"nobody\n"
    "QS4,1,1,1,1\n"
    "QPa,b,c,d\n"
    "QA1-1\nQE\nQA2-1\nQE\nQA3-1\nQE\nQA4-1\n"
    "QX101-10,1,1,1,1\n";

TEST(ToolText, ExportThenImportOfTheOriginalsGivesTheSameGameFilesByteForByte) {
    struct Case {
        const char* what;
        std::string source;
    };
    const Case cases[] = {
        {"the story", std::string(story)},
        {"texts laid out every way", std::string(layouts)},
        {"the demo", text_of(TempDir().read(MIRUNE_SOURCE_DIR "/demo/script.txt"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("story.txt", bytes_of(c.source));
        // The game compiled straight from the source is the reference. Importing a catalogue whose
        // translations equal the originals must rebuild it, whether the texts were taken from the
        // source or from the compiled game.
        ASSERT_EQ(run_tool(dir, "script story.txt game").status, 0);
        // Both inputs share the folder: the second pass overwrites story.po, same.po and out,
        // while game is built once and stays the reference for both.
        for (const char* input : {"story.txt", "game"}) {
            SCOPED_TRACE(input);
            ASSERT_EQ(run_tool(dir, std::string("text export ") + input + " story.po").status, 0);
            // gettext's own msgen fills every msgstr with its msgid, as a translator's "copy
            // the source" does.
            ASSERT_EQ(std::system(("msgen -o '" + (dir / "same.po").string() + "' '" +
                                   (dir / "story.po").string() + "'")
                                      .c_str()),
                      0);
            const ToolRun run = run_tool(dir, std::string("text import ") + input + " same.po out");
            ASSERT_EQ(run.status, 0) << run.err;
            // The originals that overflow the window are named, as "script" names them.
            EXPECT_EQ(run.err.find("error"), std::string::npos) << run.err;
            // Equal bytes mean that trailing spaces, cut characters and overlong texts came back
            // as they were; an equal index means that no label moved.
            EXPECT_EQ(dir.read("out/scene00.bdt"), dir.read("game/scene00.bdt"));
            EXPECT_EQ(dir.read("out/indexw.dat"), dir.read("game/indexw.dat"));
        }
    }
}

TEST(ToolText, AnUnchangedTextKeepsItsBytesWhereShiftJisHasTwoCodesOrTheBytesAreNone) {
    TempDir dir;
    // "ⅰ" as the NEC-selected code EE EF, which code page 932 writes back as FA 40; a byte 80,
    // which is no Shift-JIS.
    const std::string script =
        "\"\xEE\xEF" + sjis("と書く") + "\r\n\"" + sjis("次") + "\r\n\"a\x80" + "b\r\n";
    // Built from bytes, not with "script": a source must be UTF-8 and ⅰ is encoded as FA 40, so
    // neither EE EF nor the lone 80 could come from there.
    Bytes scenario = bytes_of(script);
    scramble(scenario);
    std::filesystem::create_directory(dir / "game");
    dir.write("game/scene00.bdt", scenario);
    // One label at byte 0 is enough to name the three messages 101-10#1 to 101-10#3.
    dir.write("game/indexw.dat", write_label_index(std::vector<Label>{{"101-10", 0}}).value);
    ASSERT_EQ(run_tool(dir, "text export game all.po").status, 0);
    std::string po = read_text(dir, "all.po");
    ASSERT_NE(po.find("msgid \"ⅰと書く\""), std::string::npos) << po;
    ASSERT_NE(po.find("#. 1 bytes of the original are not Shift-JIS (shown as U+FFFD)\n#: "
                      "scene00.bdt:4\nmsgctxt \"101-10#3\"\nmsgid \"a\uFFFDb\""),
              std::string::npos)
        << po;
    // Filled with its own msgid, the entry counts as unchanged, and the bytes EE EF must survive.
    po = translated(po, "101-10#1", "\"ⅰと書く\"");
    // This text does change, from 次 to ⅰ, so it is encoded anew and comes out as FA 40.
    po = translated(po, "101-10#2", "\"ⅰ\"");
    // U+FFFD has no Shift-JIS code, so encoding this text would fail. An import that succeeds
    // shows that the original bytes were kept.
    po = translated(po, "101-10#3", "\"a\uFFFDb\"");
    dir.write("all.po", bytes_of(po));
    const ToolRun run = run_tool(dir, "text import game all.po out");
    ASSERT_EQ(run.status, 0) << run.err;
    // The literal is split before "b" because a hex escape takes in the hex digits that follow it:
    // unsplit, 80 and b would be one escape.
    EXPECT_EQ(unmasked_scenario(dir, "out"),
              "\"\xEE\xEF" + sjis("と書く") + "\r\n\"\xFA\x40\r\n\"a\x80" + "b\r\n");
}

TEST(ToolText, ImportPutsEachTranslationInPlaceWithItsLinesAndMovesTheLabels) {
    TempDir dir;
    dir.write("story.txt", bytes_of(story));
    ASSERT_EQ(run_tool(dir, "text export story.txt story.po").status, 0);
    std::string po = read_text(dir, "story.po");
    // An empty first string and then one string for each line is the PO way to write text of
    // several lines. The \n inside the quotes is the break in the window.
    po = translated(
        po, "101-10#1",
        "\"\"\n\"Spring. Up the slope under the cherries\\n\"\n\"stood my new school.\"");
    po = translated(po, "101-10#2", "\"Sato\"");
    po = translated(po, "101-10#3", "\"I'm Sato!\"");
    // 101-10#4, the name that goes with this text, keeps its empty msgstr, so ゆい must stay in
    // front of the English words.
    po = translated(po, "101-10#5", "\"Library\\nmember\"");
    po = translated(po, "112-10#2", "\"Turn left\"");
    po = translated(po, "112-10#3", "\"Turn right\"");
    dir.write("en.po", bytes_of(po));
    const ToolRun run = run_tool(dir, "text import story.txt en.po game");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Six entries were filled above. What the tool says after the comma is not checked.
    EXPECT_EQ(run.out.substr(0, run.out.find(',')), "en.po: 6 of 10 texts translated");
    // The scenario marks a break inside a message by filling the window line with spaces: the
    // first line has 39 bytes and gets 3 to reach 42. The last line is not filled.
    const std::string first = "\"Spring. Up the slope under the cherries" + std::string(3, ' ') +
                              "stood my new school.\r\n";
    // Large type has 20 bytes to a line: "Library" has 7 and gets 13.
    const std::string before_label = first + "!Sato\"I'm Sato!\r\n" + sjis("[ゆい@") + "Library" +
                                     std::string(13, ' ') + "member\r\n";
    const std::string scenario = unmasked_scenario(dir, "game");
    EXPECT_EQ(scenario.substr(0, before_label.size()), before_label);
    EXPECT_NE(scenario.find("QPTurn left,Turn right\r\n"), std::string::npos);
    // The labels after the translated texts have moved with them.
    const std::vector<Label> labels = read_label_index(dir.read("game/indexw.dat"));
    // Five labels at the start, then 112-10 and 113-10 in the order of the source, hence the
    // indices 5 and 6 below.
    ASSERT_EQ(labels.size(), 7u);
    EXPECT_EQ(labels[5].name, "112-10");
    // 112-10 follows the third script line directly, so its position must be the byte length of
    // the translated text before it.
    EXPECT_EQ(labels[5].position, before_label.size());
    EXPECT_EQ(labels[6].name, "113-10");
    // From 113-10 to the end there must be just the last command. This holds only if the label
    // also moved with the translated choices, which lie after 112-10.
    EXPECT_EQ(scenario.substr(labels[6].position), "E\r\n");

    // Exported again, the translated game gives the translator's lines back, without the spaces
    // that fill them, so that the catalogue still fits it.
    ASSERT_EQ(run_tool(dir, "text export game again.po").status, 0);
    EXPECT_NE(read_text(dir, "again.po")
                  .find("msgctxt \"101-10#1\"\nmsgid \"\"\n\"Spring. Up the slope under the "
                        "cherries\\n\"\n\"stood my new school.\"\n"),
              std::string::npos);
    // The other entries keep an empty msgstr and with it the English now in the game, so one
    // changed text can be imported alone.
    dir.write("again.po",
              bytes_of(translated(read_text(dir, "again.po"), "101-10#5", "\"Books\"")));
    const ToolRun again = run_tool(dir, "text import game again.po twice");
    ASSERT_EQ(again.status, 0) << again.err;
    // CR LF comes right after the word: a text of one line is not filled, and the 13 spaces of the
    // old first line must be gone.
    EXPECT_NE(unmasked_scenario(dir, "twice").find(sjis("[ゆい@") + "Books\r\n"),
              std::string::npos);
}

TEST(ToolText, ImportNamesTheCatalogueLineOfEachProblemAndWritesNothingOnAnError) {
    struct Case {
        const char* context;
        std::string field;  // the msgstr
        bool error;
        std::string message;  // what the finding at the msgstr's line says, in part
    };
    // Several rows go just one past a limit: 43 bytes against 42, 21 against 20, 55 against 54, 5
    // lines against 4. Messages too long for the window give a warning and are still written. What
    // would break the script, such as a ',' in a choice or the mark that ends a name, is an error.
    // The text of five lines has two rows because it must give two findings.
    const Case cases[] = {
        {"101-10#1", "\"한국어\"", true, "cannot be written in Shift-JIS (code page 932)"},
        {"101-10#1", "\"" + std::string(43, 'x') + "\"", false,
         "line 1 has 43 bytes, more than the 42 of a line in the window"},
        {"101-10#1", "\"a\\nb\\nc\\nd\\ne\"", false,
         "the message has 5 lines, more than the 4 the window shows"},
        {"101-10#1", "\"a\\nb\\nc\\nd\\ne\"", false, "\"e\" is dropped"},  // the checker's
        {"101-10#1", "\"" + std::string(21, 'x') + "\\n。\"", false,
         "line 2 begins with \"。\", which the window puts at the end of the line before"},
        {"101-10#5", "\"" + std::string(21, 'x') + "\"", false,
         "line 1 has 21 bytes, more than the 20 of a line in the window"},
        {"112-10#2", "\"" + std::string(55, 'x') + "\"", true,
         "has 55 bytes, more than the 54 a choice holds"},
        {"112-10#2", "\"left, then right\"", true, "',' ends a choice"},
        {"112-10#2", "\"two\\nlines\"", true, "a choice is one line"},
        {"112-10#3", "\"Go to B\"", false,
         "the letters A to I stand for preset names and do not show"},
        {"101-10#2", "\"Alice\"", false, "begins with \"A\", which stands for a preset name"},
        {"101-10#2", "\"bartholomew\"", true, "has 11 bytes, more than the 8"},
        {"101-10#2", "\"say \\\"hi\"", true, "'\"' ends the speaker name there"},
        {"101-10#4", "\"a@b\"", true, "'@' ends the speaker name there"},
        {"101-10#4", "\"a\\nb\"", true, "a speaker name is one line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Each row gets a fresh folder, so a game left by an earlier row cannot be taken for this
        // one's output.
        TempDir dir;
        dir.write("story.txt", bytes_of(story));
        ASSERT_EQ(run_tool(dir, "text export story.txt cat.po").status, 0);
        const std::string po = translated(read_text(dir, "cat.po"), c.context, c.field);
        dir.write("cat.po", bytes_of(po));
        const ToolRun run = run_tool(dir, "text import story.txt cat.po game");
        EXPECT_EQ(run.status, c.error ? 1 : 0) << run.err;
        // The finding must point at the msgstr, so its line is counted in the catalogue after the
        // change.
        const std::string expected =
            "mirune-tool: cat.po:" + std::to_string(msgstr_line(po, c.context)) + ": " +
            (c.error ? "error: " : "warning: ");
        std::size_t at = run.err.find(expected);
        // One msgstr can have several findings with the same prefix, so they are tried in turn.
        // Each comparison stops at the newline; otherwise the text of a later finding would count
        // for this one.
        while (at != std::string::npos &&
               run.err.substr(at, run.err.find('\n', at) - at).find(c.message) == std::string::npos)
            at = run.err.find(expected, at + 1);
        EXPECT_NE(at, std::string::npos) << "no \"" << expected << "..." << c.message << "\" in\n"
                                         << run.err;
        // A warning must still give a game and an error must leave none, so the file exists
        // exactly when the row is no error.
        EXPECT_EQ(std::filesystem::exists(dir / "game/scene00.bdt"), !c.error);
    }
}

TEST(ToolText, FuzzyStaleAndUnknownEntriesAreNamedAndLeftOut) {
    TempDir dir;
    dir.write("story.txt", bytes_of(story));
    ASSERT_EQ(run_tool(dir, "script story.txt original").status, 0);
    ASSERT_EQ(run_tool(dir, "text export story.txt cat.po").status, 0);
    std::string po = translated(read_text(dir, "cat.po"), "101-10#3", "\"I'm Sato!\"");
    // A flag comment belongs to the entry that follows it, so it goes right before the msgctxt.
    po.insert(po.find("msgctxt \"101-10#3\""), "#, fuzzy\n");
    po = translated(po, "112-10#1", "\"Which way?\"");
    // With another msgid the entry looks as if it were made from an older script. It has a
    // translation, which must not be used.
    po = replaced(po, "msgid \"どっちに行こう？\"", "msgid \"どっち？\"");
    po += "\nmsgctxt \"999-99#1\"\nmsgid \"gone\"\nmsgstr \"weg\"\n";
    // The first entry for 101-10#2 is still empty. The second is left out all the same, so the
    // name must not become Sato.
    po += "\nmsgctxt \"101-10#2\"\nmsgid \"佐藤\"\nmsgstr \"Sato\"\n";
    dir.write("cat.po", bytes_of(po));
    const ToolRun run = run_tool(dir, "text import story.txt cat.po game");
    ASSERT_EQ(run.status, 0) << run.err;
    // The lines are counted in the finished catalogue, after the insertions have moved them.
    // msgstr_line finds the first of two equal contexts, so the second entry is counted from
    // 999-99#1: its msgstr is 4 lines further, past a blank line, the msgctxt and the msgid.
    const std::string lines[] = {
        "mirune-tool: cat.po:" + std::to_string(msgstr_line(po, "101-10#3")) +
            ": warning: the translation is marked fuzzy: it is left out and the original stays\n",
        "mirune-tool: cat.po:" + std::to_string(msgstr_line(po, "112-10#1")) +
            ": warning: the script's text \"112-10#1\" is now \"どっちに行こう？\", not the "
            "entry's msgid: the entry is left out\n",
        "mirune-tool: cat.po:" + std::to_string(msgstr_line(po, "999-99#1")) +
            ": warning: the script has no text \"999-99#1\": the entry is left out\n",
        "mirune-tool: cat.po:" + std::to_string(msgstr_line(po, "999-99#1") + 4) +
            ": warning: a second entry for the text \"101-10#2\": it is left out\n",
    };
    // Comparing the whole output also checks the order, which is that of the catalogue, and that
    // nothing else is said.
    EXPECT_EQ(run.err, lines[0] + lines[1] + lines[2] + lines[3]);
    // With these four entries left out nothing is translated, so the result must equal a plain
    // compile.
    EXPECT_EQ(dir.read("game/scene00.bdt"), dir.read("original/scene00.bdt"));
}

TEST(ToolText, ACatalogueThatIsNoPoFileIsNamedAtItsLine) {
    TempDir dir;
    dir.write("story.txt", bytes_of(story));
    ASSERT_EQ(run_tool(dir, "text export story.txt cat.po").status, 0);
    std::string po = read_text(dir, "cat.po");
    // Takes the closing quote off the msgid of 101-10#2, the first place where this string occurs.
    po = replaced(po, "msgid \"佐藤\"", "msgid \"佐藤");
    dir.write("cat.po", bytes_of(po));
    const ToolRun run = run_tool(dir, "text import story.txt cat.po game");
    EXPECT_EQ(run.status, 1);
    // The broken msgid is one line long and stands right above its msgstr.
    const std::size_t line = msgstr_line(po, "101-10#2") - 1;
    EXPECT_EQ(run.err, "mirune-tool: cat.po:" + std::to_string(line) +
                           ": a string in double quotes was expected\n");
    // Not even the folder may exist: a catalogue that cannot be parsed must stop the import before
    // any output is begun.
    EXPECT_FALSE(std::filesystem::exists(dir / "game"));
}

TEST(ToolText, ObsoleteEntriesAndCommentsArePassedOverAndAnotherCharsetIsRefused) {
    TempDir dir;
    dir.write("story.txt", bytes_of(story));
    ASSERT_EQ(run_tool(dir, "text export story.txt cat.po").status, 0);
    std::string po = translated(read_text(dir, "cat.po"), "101-10#3", "\"I'm\\t\"\n\"Sato\"");
    po = replaced(po, "msgctxt \"101-10#3\"", "# a translator's note\nmsgctxt \"101-10#3\"");
    // The script has no text 101-10#9, so taking this for a live entry would give a warning. The
    // empty err below shows that it was passed over.
    po += "\n#. an old text\n#~ msgctxt \"101-10#9\"\n#~ msgid \"old\"\n#~ msgstr \"alt\"\n";
    dir.write("cat.po", bytes_of(po));
    ToolRun run = run_tool(dir, "text import story.txt cat.po game");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(unmasked_scenario(dir, "game").find("\"I'm\tSato\r\n"), std::string::npos);

    // Just the name in the header changes and the bytes stay UTF-8, so the refusal rests on the
    // declared charset. The output folder is a new one because the first import has already made
    // game.
    dir.write("cat.po", bytes_of(replaced(po, "charset=UTF-8", "charset=EUC-JP")));
    run = run_tool(dir, "text import story.txt cat.po other");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "mirune-tool: cat.po: the catalogue is in EUC-JP, not UTF-8: convert it first "
              "(msgconv --to-code=UTF-8)\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "other"));
}

TEST(ToolText, WrapBreaksHalfWidthTextAtSpacesAndFullWidthTextBetweenCharacters) {
    struct Case {
        std::string field;
        std::string message;  // as the scenario holds it
    };
    // 20 characters of 2 bytes, 40 of a line's 42.
    const std::string fw20 = sjis(std::string_view("ああああああああああああああああああああ"));
    // The first line of the fox has 39 bytes and " dog" would make 43, so 3 spaces fill it.
    // "Short." has 6 and gets 36; of the 50 w, 42 fill a line and 8 go on. An a and twenty あ make
    // 41, too many for い to fit whole, so one space follows. Twenty あ and い make 42, and 。 stays
    // past them. After 41 a, one space brings the line to 42 before its mark.
    const Case cases[] = {
        {"\"The quick brown fox jumps over the lazy dog and keeps running far away.\"",
         "The quick brown fox jumps over the lazy" + std::string(3, ' ') +
             "dog and keeps running far away."},
        // The translator's own breaks stay; a word wider than a line is cut.
        {"\"Short.\\n" + std::string(50, 'w') + "\"",
         "Short." + std::string(36, ' ') + std::string(42, 'w') + std::string(8, 'w')},
        // Half-width and full-width text: the break comes before the character that would be cut.
        {"\"aああああああああああああああああああああいう\"", "a" + fw20 + " " + sjis("いう")},
        // A closing mark never begins a line: it stays past the line's width.
        {"\"ああああああああああああああああああああい。う\"", fw20 + sjis("い。う")},
        {"\"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa。\"",
         std::string(41, 'a') + " " + sjis("。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        TempDir dir;
        dir.write("story.txt", bytes_of(story));
        ASSERT_EQ(run_tool(dir, "text export story.txt cat.po").status, 0);
        dir.write("cat.po", bytes_of(translated(read_text(dir, "cat.po"), "101-10#1", c.field)));
        const ToolRun run = run_tool(dir, "text import --wrap story.txt cat.po game");
        ASSERT_EQ(run.status, 0) << run.err;
        // Without --wrap a line of more than 42 bytes gives a warning; once the tool has broken
        // the lines there must be none.
        EXPECT_EQ(run.err, "");
        const std::string scenario = unmasked_scenario(dir, "game");
        // Labels take no bytes in the scenario, so its first line is the first message, begun by
        // the double quote that marks it.
        EXPECT_EQ(scenario.substr(0, scenario.find("\r\n")), "\"" + c.message);
    }
}

TEST(ToolText, MsgfmtAcceptsTheDemosCatalogues) {
    TempDir dir;
    dir.write("script.txt", TempDir().read(MIRUNE_SOURCE_DIR "/demo/script.txt"));
    ASSERT_EQ(run_tool(dir, "text export script.txt from_source.po").status, 0);
    ASSERT_EQ(run_tool(dir, "text export '" MIRUNE_DEMO_GAME "' from_game.po").status, 0);
    for (const char* po : {"from_source.po", "from_game.po"}) {
        SCOPED_TRACE(po);
        // The shell enters the folder first, so the catalogue and msgfmt.err go by their bare
        // names. The compiled catalogue is thrown away; the status and the messages are what
        // counts.
        const std::string command = "cd '" + dir.path().string() +
                                    "' && msgfmt --check -o /dev/null " + po + " 2> msgfmt.err";
        EXPECT_EQ(std::system(command.c_str()), 0);
        // A template's header is to be filled in by the translator: msgfmt says so, and says
        // nothing else.
        const std::string said = read_text(dir, "msgfmt.err");
        // Each line that msgfmt wrote must be a header warning. If it wrote nothing, the loop does
        // not run.
        for (std::size_t at = 0; at < said.size(); at = said.find('\n', at) + 1)
            EXPECT_NE(said.substr(at, said.find('\n', at) - at).find("warning: header field"),
                      std::string::npos)
                << said;
    }
}

}  // namespace
}  // namespace mirune
