// mirune-tool, run as a program on files in a temporary folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "formats/label_index.h"
#include "formats/picture_files.h"
#include "formats/png_io.h"
#include "formats/save_records.h"
#include "formats/scramble.h"
#include "support/temp_dir.h"
#include "tool/tool_run.h"

namespace mirune {
namespace {

using namespace test;

TEST(ToolScript, CompilesToMaskedShiftJisWithCrLfAndALabelIndex) {
    TempDir dir;
    // LF and CR LF source lines, a BOM, consecutive labels, a label at the very end.
    dir.write("story.txt", bytes_of("\xEF\xBB\xBF*101-10\n"
                                    "$ opening\r\n"
                                    "!A\"こんにちは、世界。\\\n"
                                    "*111-10\n"
                                    "*999-00\n"
                                    "G101-10\n"
                                    "\n"
                                    "*101-11\n*211-10\n*310-10\n"
                                    "*end"));
    const ToolRun run = run_tool(dir, "script story.txt game");
    ASSERT_EQ(run.status, 0) << run.err;
    // Label lines leave no bytes behind, while the "$" line, the jump and the blank line stay. The
    // BOM is gone, and each line ends in CR LF whichever ending the source used.
    const std::string expected =
        "$ opening\r\n"
        "!A\"\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd\x81\x41\x90\xa2\x8a\x45\x81\x42\\\r\n"
        "G101-10\r\n"
        "\r\n";
    const Bytes scenario = dir.read("game/scene00.bdt");
    EXPECT_EQ(text_of(unscrambled(scenario)), expected);
    // unscrambled() would also undo a wrong mask if both directions shared it, so the first stored
    // byte is compared with the XOR written out.
    EXPECT_EQ(scenario[0], '$' ^ data_mask);
    // "$ opening" and its CR LF are 11 bytes. The message has 3 bytes up to its quote, 9
    // full-width characters of 2 bytes, the backslash and CR LF: 3 + 18 + 1 + 2 = 24.
    const std::uint32_t after_message = 11 + 24;
    // Labels in a row share the position of what follows them, so 111-10 and 999-00 are both at
    // 35. The last four are at 46, the size of the scenario, which is a valid place for a label.
    // The index keeps the order of the source, and "end" counts although no newline follows it.
    EXPECT_EQ(read_label_index(dir.read("game/indexw.dat")),
              (std::vector<Label>{{"101-10", 0},
                                  {"111-10", after_message},
                                  {"999-00", after_message},
                                  {"101-11", static_cast<std::uint32_t>(expected.size())},
                                  {"211-10", static_cast<std::uint32_t>(expected.size())},
                                  {"310-10", static_cast<std::uint32_t>(expected.size())},
                                  {"end", static_cast<std::uint32_t>(expected.size())}}));
    // The index is just its records, 16 bytes for each of the 7 labels, with nothing before or
    // after them.
    EXPECT_EQ(dir.read("game/indexw.dat").size(), 7u * 16u);
}

TEST(ToolScript, ReportsErrorsWithTheirLineAndWritesNothing) {
    struct Case {
        std::string source;
        std::string message;  // part of the error
    };
    std::string many_labels;
    for (int i = 0; i < 801; ++i) many_labels += "*L" + std::to_string(i) + "\nx\n";
    const std::string long_line(1000, 'x');
    std::string too_big;
    for (int i = 0; i < 600; ++i) too_big += long_line + "\n";  // 601,200 bytes with CR LF
    const Case cases[] = {
        {"ok\n\"한국\n", "line 2: "},
        {"*12345678\n", "line 1: label \"12345678\" is longer than 7"},
        {"a\n*\n", "line 2: label line \"*\" has no name"},
        {"*ab\nx\n*ab\n", "line 3: label \"ab\" is defined twice"},
        {"*\xe3\x81\x82\n", "line 1: label"},
        {"ok\n\xff\xfe\n", "line 2: invalid UTF-8"},
        {many_labels, "line 1601: more than 800 labels"},
        {too_big, "601200 bytes, more than the 600000"},
    };
    for (const Case& c : cases) {
        // A fresh folder for each source, so that a file found afterwards can come from this run
        // alone.
        TempDir dir;
        dir.write("bad.txt", bytes_of(c.source));
        const ToolRun run = run_tool(dir, "script bad.txt game");
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // Neither file may appear. One without the other would leave label positions that belong
        // to a different scenario.
        EXPECT_FALSE(std::filesystem::exists(dir / "game/scene00.bdt"));
        EXPECT_FALSE(std::filesystem::exists(dir / "game/indexw.dat"));
    }
    // Exactly 800 labels and exactly 600,000 bytes still fit.
    TempDir dir;
    // program_labels gives the first five, which a script needs to compile, so the loop starts at
    // 5 to reach 800.
    std::string fits(program_labels);
    for (int i = 5; i < 800; ++i) fits += "*L" + std::to_string(i) + "\n";
    for (int i = 0; i < 598; ++i) fits += long_line + "\n";
    // 598 lines of 1002 bytes are 599,196. The last line has 802 y and CR LF, 804 bytes, which
    // makes 600,000; the labels add nothing.
    fits += std::string(600000 - 598 * 1002 - 2, 'y') + "\n";
    dir.write("fits.txt", bytes_of(fits));
    const ToolRun run = run_tool(dir, "script fits.txt game");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(dir.read("game/scene00.bdt").size(), 600000u);
    EXPECT_EQ(dir.read("game/indexw.dat").size(), 800u * 16u);
}

TEST(ToolScript, UnscriptGivesTheSourceBack) {
    TempDir dir;
    // In Shift-JIS the second byte of ソ and of 表 is 5C, the code of the backslash, so these catch
    // a reader that does not take bytes in pairs. ① and ～ are characters on which code page 932
    // and other Shift-JIS tables differ.
    const std::string source =
        "*101-10\n$ start\n\"ソ表①～\\\n*a\nQS1,2\n*z\n*101-11\n*111-10\n*211-10\n*310-10\n";
    dir.write("story.txt", bytes_of(source));
    ASSERT_EQ(run_tool(dir, "script story.txt .").status, 0);
    const ToolRun run = run_tool(dir, "unscript scene00.bdt indexw.dat");
    EXPECT_EQ(run.status, 0) << run.err;
    // Labels must return to their places between the lines, and those that share a position must
    // keep the order of the source.
    EXPECT_EQ(run.out, source);
    EXPECT_EQ(run.err, "");

    // A label inside a line and one past the end are named; bad bytes are shown and counted.
    Bytes scenario = bytes_of("ab\r\nc\xff\r\nlast");
    scramble(scenario);
    dir.write("odd.bdt", scenario);
    dir.write("odd.idx",
              write_label_index(std::vector<Label>{{"mid", 1}, {"past", 99}, {"top", 4}}).value);
    const ToolRun odd = run_tool(dir, "unscript odd.bdt odd.idx");
    EXPECT_EQ(odd.status, 0);
    // Of the three labels just "top" can stand on a line of its own. FF is shown as U+FFFD, which
    // is EF BF BD in UTF-8, and the last line gets a newline although the scenario has none there.
    EXPECT_EQ(odd.out, "ab\n*top\nc\xEF\xBF\xBD\nlast\n");
    EXPECT_NE(odd.err.find("label \"mid\" at byte 1 is not at the start of a line"),
              std::string::npos)
        << odd.err;
    EXPECT_NE(odd.err.find("label \"past\" at byte 99 lies past the end"), std::string::npos)
        << odd.err;
    EXPECT_NE(odd.err.find("line 2: 1 bytes are not Shift-JIS"), std::string::npos) << odd.err;
    EXPECT_NE(odd.err.find("line 3 does not end with CR LF"), std::string::npos) << odd.err;
}

TEST(ToolScript, UnscriptWarnsWhenWhatItDecodesIsNotText) {
    TempDir dir;
    // Zero bytes to the size of four index records; the index plays no part in what is checked
    // here.
    dir.write("empty.idx", Bytes(64, 0));
    // Bytes that are no script: every byte value, masked as a scenario; the same text of a
    // script but left unmasked, whose unmasking gives control characters; a script with a tab.
    Bytes every(256);
    for (int i = 0; i < 256; ++i) every[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    // Masked first, so that unmasking in the tool gives back the values 0 to 255 in order.
    scramble(every);
    // A tab is a control character too, but one that a script may hold, so it must not set off the
    // warning.
    Bytes tabbed = bytes_of("$\tnote\r\n");
    scramble(tabbed);
    struct Case {
        const char* name;
        Bytes stored;
        bool warned;
    };
    for (const Case& c :
         {Case{"every.bdt", every, true}, Case{"plain.bdt", bytes_of("\"abc\r\n"), true},
          Case{"tabbed.bdt", tabbed, false}}) {
        SCOPED_TRACE(c.name);
        dir.write(c.name, c.stored);
        const ToolRun run = run_tool(dir, std::string("unscript ") + c.name + " empty.idx");
        EXPECT_EQ(run.status, 0);
        // The warning does not change the status, so stderr is the place to look. Comparing with
        // c.warned makes a needless warning fail as well as a missing one.
        const bool warned = run.err.find(std::string("warning: ") + c.name +
                                         " does not decode as text") != std::string::npos;
        EXPECT_EQ(warned, c.warned) << run.err;
    }
}

// A 16-bit picture's channels as the window widens them: (c << 3) | (c >> 2).
RgbImage as_the_window_shows(RgbImage image, PictureForm form) {
    // The channels arrive as c << 3 with the low 3 bits zero, so channel >> 5 is c >> 2 and fills
    // those bits: for c = 16, 128 | 4 = 132. A bmp is left as it is.
    if (form != PictureForm::bmp)
        for (std::uint8_t& channel : image.rgb)
            channel = static_cast<std::uint8_t>(channel | (channel >> 5));
    return image;
}

RgbImage test_image(int w, int h) {
    RgbImage image(w, h);
    // The cast keeps the low byte. 31 * i alone would repeat after 256 bytes; adding i / 7 shifts
    // the pattern, so that misplaced rows or pixels show.
    for (std::size_t i = 0; i < image.rgb.size(); ++i)
        image.rgb[i] = static_cast<std::uint8_t>(i * 31 + i / 7);
    return image;
}

TEST(ToolPicture, ConvertsPngToEachFormAndBack) {
    TempDir dir;
    // The width is a multiple of 4; another width brings a warning, which a test below covers.
    const RgbImage image = test_image(64, 48);
    dir.write("in.png", write_png(image).value);
    for (PictureForm form : {PictureForm::bmp, PictureForm::bbm, PictureForm::zbm}) {
        // The extension chooses the form and its case counts: ".BBM" is a form, while "out.bbm" is
        // refused in a test below.
        const std::string name = form == PictureForm::bmp   ? "pic.bmp"
                                 : form == PictureForm::bbm ? "pic.BBM"
                                                            : "pic.zbm";
        SCOPED_TRACE(name);
        const ToolRun to = run_tool(dir, "picture in.png " + name);
        ASSERT_EQ(to.status, 0) << to.err;
        // The tool's file must be byte for byte what write_picture gives for the same picture.
        EXPECT_EQ(dir.read(name), write_picture(image, form));
        const ToolRun back = run_tool(dir, "topng " + name + " back.png");
        ASSERT_EQ(back.status, 0) << back.err;
        const auto png = read_png(dir.read("back.png"));
        ASSERT_TRUE(png.ok()) << png.error;
        // The original cannot be compared directly, since the 16-bit forms drop the low bits of
        // each channel. The expected picture therefore goes through the same form and is then
        // widened.
        EXPECT_EQ(png.value,
                  as_the_window_shows(read_picture(write_picture(image, form), form).value, form));
    }
}

TEST(ToolPicture, SixteenBitChannelsComeOutAsTheWindowShowsThem) {
    TempDir dir;
    // White, black, and channels of 16 and 1 out of 31.
    RgbImage image(4, 1);
    // Dropping the low 3 bits turns 255 into 31, 128 into 16 and 8 into 1.
    const std::uint8_t in[4][3] = {{255, 255, 255}, {0, 0, 0}, {128, 8, 128}, {8, 128, 8}};
    // 16 comes back as 128 | 4 = 132, 1 as 8 | 0 = 8 and 31 as 248 | 7 = 255, so white stays
    // white. The last two pixels swap their values, which tells green from red and blue.
    const std::uint8_t shown[4][3] = {{255, 255, 255}, {0, 0, 0}, {132, 8, 132}, {8, 132, 8}};
    for (int x = 0; x < 4; ++x) std::copy_n(in[x], 3, image.pixel(x, 0));
    dir.write("in.png", write_png(image).value);
    for (const char* name : {"pic.BBM", "pic.zbm"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(run_tool(dir, std::string("picture in.png ") + name).status, 0);
        ASSERT_EQ(run_tool(dir, std::string("topng ") + name + " back.png").status, 0);
        const auto png = read_png(dir.read("back.png"));
        ASSERT_TRUE(png.ok()) << png.error;
        for (int x = 0; x < 4; ++x)
            EXPECT_TRUE(std::equal(shown[x], shown[x] + 3, png.value.pixel(x, 0))) << "pixel " << x;
    }
}

TEST(ToolPicture, ReportsWhatCannotWork) {
    TempDir dir;
    dir.write("in.png", write_png(test_image(64, 48)).value);
    dir.write("odd.png", write_png(test_image(30, 4)).value);
    // The height is the first that is too large for both limits tested below: 484 rows would give
    // 619,574 bytes at 16 bits and 929,334 at 24.
    dir.write("huge.png", write_png(test_image(640, 485)).value);  // 54 + 620,800 bytes at 16 bits
    dir.write("junk.BBM", Bytes(30, 1));

    // Status 2 marks a command line that is wrong in itself; a command that fails on its files
    // gives 1.
    const ToolRun wrong_ext = run_tool(dir, "picture in.png out.bbm");
    EXPECT_EQ(wrong_ext.status, 2);
    EXPECT_NE(wrong_ext.err.find("\".bmp\", \".BBM\" or \".zbm\""), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "out.bbm"));

    // A width of 30 is allowed and brings a warning, so the status stays 0.
    const ToolRun odd = run_tool(dir, "picture odd.png odd.zbm");
    EXPECT_EQ(odd.status, 0);
    EXPECT_NE(odd.err.find("not a multiple of 4"), std::string::npos) << odd.err;

    const ToolRun huge = run_tool(dir, "picture huge.png huge.zbm");
    EXPECT_EQ(huge.status, 1);
    EXPECT_NE(huge.err.find("more than the 620000"), std::string::npos) << huge.err;
    // The limit depends on the form, 620,000 bytes for a zbm and 930,000 for a bmp, so the same
    // picture is tried in both.
    const ToolRun huge_bmp = run_tool(dir, "picture huge.png huge.bmp");  // 54 + 931,200 bytes
    EXPECT_EQ(huge_bmp.status, 1);
    EXPECT_NE(huge_bmp.err.find("more than the 930000"), std::string::npos) << huge_bmp.err;

    // Three ways to fail while reading the input: junk under a known extension, a file that does
    // not exist, and a file that is not a PNG.
    EXPECT_EQ(run_tool(dir, "topng junk.BBM x.png").status, 1);
    EXPECT_EQ(run_tool(dir, "topng missing.bmp x.png").status, 1);
    EXPECT_EQ(run_tool(dir, "picture junk.BBM x.bmp").status, 1);
}

TEST(ToolSave, PrintsSlotsAndSettings) {
    TempDir dir;
    SaveFile file;
    // Index 9 is the tenth slot, printed as slot 10. The others stay unused and must be listed as
    // empty.
    SlotRecord& slot = file.slots[9];
    slot.command_pos = 4321;
    slot.subject = 3;
    slot.text_speed = 1;
    const std::string name = "\x83\x7e\x83\x8b\x83\x6c";  // ミルネ
    // The name is copied as Shift-JIS bytes without a terminator, and the tool must print it in
    // UTF-8.
    std::copy(name.begin(), name.end(), slot.speaker_name.begin());
    slot.save_stamp = make_save_stamp(1998, 7, 15, 21, 3);
    const std::string bg = "162-206";
    std::copy(bg.begin(), bg.end(), slot.layer_names[0].begin());
    // The arrays go by axis but the output by character: character 1 is at (12, 56), the first of
    // each array, and character 2 at (34, 78).
    slot.layer_x = {12, 34};
    slot.layer_y = {56, 78};
    // Second group, third number: it must come out as [0 0 9 0] after a group of zeros.
    slot.choice_limits[1][2] = 9;
    // Flags are listed by their index with the count in front, so these two give "(2) 5 160".
    slot.story_flags[5] = 1;
    slot.story_flags[160] = 1;
    file.system.full_screen = 1;
    file.system.skip_kind = 1;
    // Differs from the slot's text speed of 1, so that mixing up the two records would show.
    file.system.text_speed = 2;
    file.system.fade_speed = 1;
    file.system.music_state = 2;
    // Of these two entries just the one holding 1 counts as seen, so the output must say "(1) 3".
    file.system.cg_seen[3] = 1;
    file.system.cg_seen[4] = 2;  // not seen
    dir.write("mirune.sav", encode_save_file(file));

    const ToolRun run = run_tool(dir, "save mirune.sav");
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* part :
         {"slot 01: empty", "slot 09: empty", "slot 10: saved 98/07/15 21:03",
          "script position 4321, subject 3 (生物)\n", "  text speed 1 (high: a whole message",
          "speaker \"ミルネ\"", "music track 0, played once, state 0 (on, nothing playing)",
          "background \"162-206\"\n", "character 1 \"\" (none) at (12, 56)",
          "character 2 \"\" (none) at (34, 78)", "question set 0 (none), hovered choice 0 (none)",
          "choice limits [0 0 0 0] [0 0 9 0]", "story flags set (2) 5 160",
          "display 1 (full screen)", "skip kind 1 (eternal skip", "  text speed 2 (normal: a ",
          "fade speed 1 (speedy)", "music state 2 (switched off by the reader)",
          "pictures seen (1) 3\n"})
        EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;

    // A short or long file is read as far as it goes, and the warning says how long it is.
    for (const auto& [size, told] :
         {std::pair{100, "sized.sav has 100 bytes, fewer than the 4664"},
          std::pair{4700, "sized.sav has 4700 bytes, more than the 4664"}}) {
        // Zero bytes make empty slots and valid settings, so the length is the one thing to warn
        // about. The status stays 0, whereas a file of no bytes at all is refused in a test below.
        dir.write("sized.sav", Bytes(static_cast<std::size_t>(size), 0));
        const ToolRun short_file = run_tool(dir, "save sized.sav");
        EXPECT_EQ(short_file.status, 0);
        EXPECT_NE(short_file.out.find("slot 01: empty"), std::string::npos) << short_file.out;
        EXPECT_NE(short_file.err.find(told), std::string::npos) << short_file.err;
    }
}

// A save file of ten used slots with the settings given.
SaveFile saved_everywhere(std::int32_t text_speed, std::int32_t music_state) {
    SaveFile file;
    for (int k = 0; k < save_slot_count; ++k) {
        SlotRecord& slot = file.slots[static_cast<std::size_t>(k)];
        // The years run from 2000 to 2009 and the stamp keeps two digits, so slot 10 reads
        // 09/12/31 23:59.
        slot.save_stamp = make_save_stamp(2000 + k, 12, 31, 23, 59);
        // Runs through the subjects 0 to 3.
        slot.subject = k % 4;
        slot.text_speed = text_speed;
        slot.music_state = music_state;
        slot.command_pos = 1000 * k;
    }
    // The settings get the same two values as the slots. With values the game stores, the file is
    // valid as a whole, and the tests below spoil it in one place at a time.
    file.system.text_speed = text_speed;
    file.system.music_state = music_state;
    return file;
}

TEST(ToolSave, TakesWhatTheGameWritesWithItsMeaning) {
    TempDir dir;
    // The file of a first run: every byte zero; its text speed is the one nobody chose yet.
    dir.write("first.sav", Bytes(save_file_bytes, 0));
    const ToolRun first = run_tool(dir, "save first.sav");
    EXPECT_EQ(first.status, 0) << first.err;
    // Zero bytes of the right length must pass without a warning, although nothing has been saved
    // yet.
    EXPECT_EQ(first.err, "");
    EXPECT_NE(first.out.find("  text speed 0 (not chosen yet, as a first run leaves it: messages "
                             "show at once and the menu marks High Speed)\n"),
              std::string::npos)
        << first.out;
    EXPECT_EQ(first.out.find('?'), std::string::npos) << first.out;

    // Every slot used, every value of the settings the game stores.
    const std::pair<std::int32_t, const char*> speeds[] = {
        {0, "not chosen yet"}, {1, "high"}, {2, "normal"}};
    // With the three speeds these make twelve files. 99 stands apart from 0, 1 and 2 but is just
    // as valid.
    const std::pair<std::int32_t, const char*> states[] = {
        {0, "on, nothing playing"}, {1, "on, playing"}, {2, "switched off"}, {99, "no music"}};
    for (const auto& [speed, speed_meaning] : speeds)
        for (const auto& [state, state_meaning] : states) {
            SCOPED_TRACE(std::to_string(speed) + " " + std::to_string(state));
            SaveFile file = saved_everywhere(speed, state);
            // The settings with two values are derived from the loop values, so both occur without
            // further loops: speeds 0, 1, 2 give display 0, 1, 0 and fade 1, 0, 1; states 0, 1, 2,
            // 99 give skip 0, 1, 0, 1.
            file.system.full_screen = speed % 2;
            file.system.skip_kind = state % 2;
            file.system.fade_speed = 1 - speed % 2;
            dir.write("all.sav", encode_save_file(file));
            const ToolRun run = run_tool(dir, "save all.sav");
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.err, "");
            EXPECT_NE(run.out.find("slot 10: saved 09/12/31 23:59\n"), std::string::npos);
            // Slots and settings hold the same speed here, so a match on either line is enough.
            EXPECT_NE(run.out.find("  text speed " + std::to_string(speed) + " (" + speed_meaning),
                      std::string::npos)
                << run.out;
            EXPECT_NE(run.out.find("  music state " + std::to_string(state) + " (" + state_meaning),
                      std::string::npos)
                << run.out;
            // The JSON output must accept the same files; its content is not looked at here.
            EXPECT_EQ(run_tool(dir, "save --json all.sav").status, 0);
        }
}

TEST(ToolSave, WhatTheGameDoesNotWriteIsNoSaveFile) {
    // A fixed seed gives the same bytes on each run, so the reason expected for the noise does not
    // vary.
    std::mt19937 random(7);
    Bytes noise(save_file_bytes);
    for (std::uint8_t& b : noise) b = static_cast<std::uint8_t>(random());
    // The loop below makes the text longer than the 4664 bytes of a save file, so that each field
    // would be read from text.
    std::string text;
    while (text.size() < 6000) text += "# mirune\nThe runtime of a visual novel, in layers.\n";

    SaveFile stampless;
    // A script position in slot 05 with no stamp: a slot that was saved has a stamp, so this one
    // contradicts itself.
    stampless.slots[4].command_pos = 77;
    SaveFile bad_stamp = saved_everywhere(2, 0);
    const std::string not_a_date = "1998-07-15 21:03";
    std::copy(not_a_date.begin(), not_a_date.end(), bad_stamp.slots[2].save_stamp.begin());
    SaveFile unended_stamp = saved_everywhere(2, 0);
    // "YY/MM/DD hh:mm" takes the indices 0 to 13, so 14 is the zero byte that ends it.
    unended_stamp.slots[0].save_stamp[14] = '7';
    // Applies a change to the system record of a valid file and encodes it, so the changed setting
    // is the one cause of a refusal.
    auto with_settings = [](auto change) {
        SaveFile file = saved_everywhere(2, 0);
        change(file.system);
        return encode_save_file(file);
    };

    // The long text and the noise are wrong in more than one place, and the reason names slot 01,
    // where the tool must meet the first fault. "hello" is too short to reach the stamp, so there
    // it is missing rather than malformed. Fade speed 256 has a low byte of zero, which a check of
    // one byte would let pass.
    const struct {
        const char* what;
        Bytes bytes;
        std::string why;
    } cases[] = {
        {"a text file", bytes_of(text),
         "slot 01's stamp is not a date and time as the game writes them (YY/MM/DD hh:mm)"},
        {"a short text file", bytes_of("hello\n"), "slot 01 has no stamp but holds data"},
        {"random bytes", noise,
         "slot 01's stamp is not a date and time as the game writes them (YY/MM/DD hh:mm)"},
        {"an empty file", {}, "it is empty"},
        {"a slot with data and no stamp", encode_save_file(stampless),
         "slot 05 has no stamp but holds data"},
        {"a stamp of another form", encode_save_file(bad_stamp),
         "slot 03's stamp is not a date and time as the game writes them (YY/MM/DD hh:mm)"},
        {"a stamp without its zero byte", encode_save_file(unended_stamp),
         "slot 01's stamp is not a date and time as the game writes them (YY/MM/DD hh:mm)"},
        {"display 2", with_settings([](SystemRecord& s) { s.full_screen = 2; }),
         "its display setting is neither 0 nor 1"},
        {"skip kind -1", with_settings([](SystemRecord& s) { s.skip_kind = -1; }),
         "its skip setting is neither 0 nor 1"},
        {"text speed 3", with_settings([](SystemRecord& s) { s.text_speed = 3; }),
         "its text speed is none of 0, 1 and 2"},
        {"fade speed 256", with_settings([](SystemRecord& s) { s.fade_speed = 256; }),
         "its fade setting is neither 0 nor 1"},
        {"music state 3", with_settings([](SystemRecord& s) { s.music_state = 3; }),
         "its music state is none of 0, 1, 2 and 99"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("x.sav", c.bytes);
        // Both kinds of output must refuse alike: status 1, nothing on stdout that could be taken
        // for a result, and one exact line on stderr.
        for (const char* options : {"", "--json "}) {
            const ToolRun run = run_tool(dir, std::string("save ") + options + "x.sav");
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, "mirune-tool: x.sav is not a save file: " + c.why + "\n");
        }
    }
}

TEST(ToolCommandLine, HelpUsageAndUnknownCommands) {
    TempDir dir;
    const ToolRun help = run_tool(dir, "--help");
    EXPECT_EQ(help.status, 0);
    for (const char* command : {"script", "unscript", "picture", "topng", "save"})
        EXPECT_NE(help.out.find(std::string("mirune-tool ") + command), std::string::npos);
    const ToolRun script_help = run_tool(dir, "script --help");
    EXPECT_EQ(script_help.status, 0);
    EXPECT_NE(script_help.out.find("*NAME"), std::string::npos);
    // The short option must print the same text as the long one, for the program and for a single
    // command.
    EXPECT_EQ(run_tool(dir, "-h").out, help.out);
    EXPECT_EQ(run_tool(dir, "script -h").out, script_help.out);
    const ToolRun version = run_tool(dir, "--version");
    EXPECT_EQ(version.status, 0) << version.err;
    // MIRUNE_VERSION joins the literals around it, so the tool and this test must be built with
    // the same value.
    EXPECT_EQ(version.out, "mirune-tool " MIRUNE_VERSION "\n");
    EXPECT_NE(help.out.find("--version"), std::string::npos);
    // No command, an unknown one and too few arguments are errors of usage and give 2. The last
    // call is well formed but its file is missing, which gives 1.
    EXPECT_EQ(run_tool(dir, "").status, 2);
    EXPECT_EQ(run_tool(dir, "frobnicate").status, 2);
    EXPECT_EQ(run_tool(dir, "script only-one").status, 2);
    EXPECT_EQ(run_tool(dir, "save missing.sav").status, 1);
}

}  // namespace
}  // namespace mirune
