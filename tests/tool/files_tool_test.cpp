// mirune-tool picture info, lz and save --json, run as a program; lz against Debian's mscompress
// and msexpand; what each command reads is a regular file or nothing.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "formats/picture_files.h"
#include "formats/png_io.h"
#include "formats/save_records.h"
#include "formats/scramble.h"
#include "formats/szdd.h"
#include "tool/tool_run.h"

namespace mirune {
namespace {

using namespace test;

// Runs mirune-tool on small files made for the purpose and judges it by its exit status, its two
// output streams and the files it leaves. A test fills a TempDir through the writers of the
// formats library, hands run_tool a command line and compares. Status 0 stands for success, with
// or without warnings, 1 for input that cannot be used and 2 for a bad command line. The images
// come from gradient and the longer byte data from mixed_data. The two tests that need an outside
// program ask have_program first and skip when it is not installed.
RgbImage gradient(int w, int h) {
    RgbImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = image.pixel(x, y);
            // The cast keeps the low 8 bits, so a wide image starts over: x = 31 gives 248, while
            // x = 32 gives 256, stored as 0.
            p[0] = static_cast<std::uint8_t>(x * 8);
            p[1] = static_cast<std::uint8_t>(y * 8);
            // The third channel depends on both coordinates, which tells apart pixels that lie on
            // one diagonal in the other two only.
            p[2] = static_cast<std::uint8_t>((x + y) * 4);
        }
    return image;
}

TEST(ToolPictureInfo, TellsFormSizeDepthAndCompressionFromTheBytes) {
    TempDir dir;
    const RgbImage image = gradient(32, 20);
    // One row for a picture form: the file name to write it under and the texts its report must
    // hold. `compressed` picks which of the two size lines is expected.
    struct Case {
        const char* name;
        PictureForm form;
        const char* form_line;
        const char* depth;
        bool compressed;
    };
    const Case cases[] = {
        {"a.bmp", PictureForm::bmp, "form: .bmp (24-bit, plain)", "depth: 24 bits", false},
        {"a.BBM", PictureForm::bbm, "form: .BBM (16-bit, masked head)", "depth: 16 bits", false},
        {"a.zbm", PictureForm::zbm, "form: .zbm (16-bit, masked head, SZDD-compressed)",
         "depth: 16 bits", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The written bytes are kept because their count is part of the expected report.
        const Bytes file = write_picture(image, c.form);
        dir.write(c.name, file);
        const ToolRun run = run_tool(dir, std::string("picture info ") + c.name);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_NE(run.out.find(c.form_line), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("size: 32 x 20"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(c.depth), std::string::npos) << run.out;
        // A compressed picture reports two sizes. The expanded one is what write_bbm_picture gives
        // for the same image, so a .zbm has to hold exactly a packed .BBM.
        const std::string compressed =
            c.compressed
                ? "compressed: yes, " + std::to_string(file.size()) + " bytes expanding to " +
                      std::to_string(write_bbm_picture(image).size())
                : "compressed: no, " + std::to_string(file.size()) + " bytes";
        EXPECT_NE(run.out.find(compressed), std::string::npos) << run.out;
    }

    // Bytes of another form than the name says; uncompressed 16-bit bytes under ".zbm" are read
    // right.
    dir.write("wrong.BBM", write_bmp_picture(image));
    dir.write("wrong.bmp", write_zbm_picture(image));
    dir.write("plain.zbm", write_bbm_picture(image));
    // The mismatch is only a warning, so the status stays 0. The text is checked up to "as", since
    // what follows depends on the extension.
    for (const char* name : {"wrong.BBM", "wrong.bmp"}) {
        const ToolRun run = run_tool(dir, std::string("picture info ") + name);
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.err.find(std::string("warning: ") + name +
                               ": the game reads a file of this name as"),
                  std::string::npos)
            << run.err;
    }
    // The lack of compression under this name must not bring up the warning that the two files
    // above get.
    EXPECT_EQ(run_tool(dir, "picture info plain.zbm").err, "");

    // A cut file is a warning; bytes that hold no bitmap are an error.
    Bytes cut = write_bmp_picture(image);
    // Ten bytes off the end leave the heads whole, so the file is still known as a bitmap. A
    // 24-bit row of 32 pixels takes 96 bytes, so only the last row in the file is short.
    cut.resize(cut.size() - 10);
    dir.write("cut.bmp", cut);
    const ToolRun cut_run = run_tool(dir, "picture info cut.bmp");
    EXPECT_EQ(cut_run.status, 0);
    EXPECT_NE(cut_run.err.find("the pixel rows are cut short"), std::string::npos) << cut_run.err;
    dir.write("junk.zbm", Bytes(40, 7));
    const ToolRun junk = run_tool(dir, "picture info junk.zbm");
    EXPECT_EQ(junk.status, 1);
    EXPECT_NE(junk.err.find("junk.zbm: no bitmap"), std::string::npos) << junk.err;
    // A missing file name is a bad command line, status 2, unlike the unusable content above with
    // status 1.
    EXPECT_EQ(run_tool(dir, "picture info").status, 2);
}

// The shell's own `command -v` succeeds only for a name it can find. std::system then returns 0;
// both output streams are thrown away to keep the test log quiet.
bool have_program(const char* name) {
    return std::system((std::string("command -v ") + name + " > /dev/null 2>&1").c_str()) == 0;
}

// Data that compress in every way SZDD can: runs, repeats at every distance, the window's spaces.
Bytes mixed_data() {
    Bytes data;
    // The largest product, 8999 * 7919, is about 71 million and fits an int; the cast then takes
    // the low byte of the shifted value.
    for (int i = 0; i < 9000; ++i) data.push_back(static_cast<std::uint8_t>((i * 7919) >> 5));
    // An SZDD match covers at most 18 bytes, so a run of 300 spaces needs many matches in a row.
    data.insert(data.end(), 300, ' ');
    // In each stretch of 251 bytes the first 40 are the letters a, b and c in turn and the rest
    // are the low byte of i. For example i = 40 gives 40, and i = 251 gives 'a' + 2, a "c".
    for (int i = 0; i < 5000; ++i)
        data.push_back(static_cast<std::uint8_t>(i % 251 < 40 ? 'a' + i % 3 : i));
    // The bytes are copied out first because a vector must not insert a range of itself. They land
    // at 14300 and come from 100, a distance of 14200, far beyond the 4096-byte window, so this
    // repeat cannot be packed as a match with its first occurrence.
    const Bytes copy(data.begin() + 100, data.begin() + 5100);
    data.insert(data.end(), copy.begin(), copy.end());
    return data;
}

TEST(ToolLz, PackOutputExpandsWithMsexpand) {
    if (!have_program("msexpand")) GTEST_SKIP() << "msexpand is not installed";
    TempDir dir;
    const RgbImage image = gradient(64, 40);
    // The empty input and the single byte are the edge cases: no data at all, and data too short
    // for any match.
    for (const Bytes& data : {mixed_data(), write_bbm_picture(image), Bytes{}, Bytes(1, 'x')}) {
        SCOPED_TRACE(data.size());
        dir.write("data", data);
        ASSERT_EQ(run_tool(dir, "lz pack data data.sz_").status, 0);
        // The command must write just what the library function gives, so the msexpand check below
        // holds for both.
        EXPECT_EQ(dir.read("data.sz_"), write_szdd(data));
        // The redirection empties `expanded` before msexpand writes, so nothing of a longer round
        // before can remain when the empty input is compared.
        ASSERT_EQ(
            std::system(
                ("cd '" + dir.path().string() + "' && msexpand < data.sz_ > expanded").c_str()),
            0);
        EXPECT_EQ(dir.read("expanded"), data);
    }
}

TEST(ToolLz, MscompressOutputUnpacksAndReadsAsAPicture) {
    if (!have_program("mscompress")) GTEST_SKIP() << "mscompress is not installed";
    TempDir dir;
    const RgbImage image = gradient(64, 40);
    const Bytes bbm = write_bbm_picture(image);
    // mscompress 0.4 writes wrong data for files shorter than 16 bytes: the shortest taken is 16.
    for (const Bytes& data : {mixed_data(), bbm, bytes_of("sixteen bytes...")}) {
        SCOPED_TRACE(data.size());
        dir.write("data", data);
        // The `data_` of the round before is removed first, so the bytes read below can only come
        // from this run. The && chain makes a failure of any step fail the assertion.
        ASSERT_EQ(std::system(("cd '" + dir.path().string() +
                               "' && rm -f data_ && mscompress data > /dev/null")
                                  .c_str()),
                  0);
        // This makes sure mscompress gave the signature that lz unpack looks for, so a failure
        // further down concerns the unpacking.
        ASSERT_TRUE(has_szdd_signature(dir.read("data_")));
        const ToolRun run = run_tool(dir, "lz unpack data_ unpacked");
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(dir.read("unpacked"), data);
    }

    // A ".zbm" picture compressed by mscompress: topng gives back its pixels.
    dir.write("pic.BBM", bbm);
    // mscompress puts its result in pic.BBM_; the rename gives it the extension of a compressed
    // picture. pic.BBM itself stays, as the second topng needs it.
    ASSERT_EQ(std::system(("cd '" + dir.path().string() +
                           "' && mscompress pic.BBM > /dev/null && mv pic.BBM_ pic.zbm")
                              .c_str()),
              0);
    ASSERT_EQ(run_tool(dir, "topng pic.zbm back.png").status, 0);
    ASSERT_EQ(run_tool(dir, "topng pic.BBM from_bbm.png").status, 0);
    const auto back = read_png(dir.read("back.png"));
    ASSERT_TRUE(back.ok()) << back.error;
    // The two PNGs are compared with each other and not with `image`, because 16 bits a pixel
    // cannot hold every 24-bit colour.
    EXPECT_EQ(back.value, read_png(dir.read("from_bbm.png")).value);
    // Two empty images would be equal too; the width rules that out.
    EXPECT_EQ(back.value.width, 64);
}

TEST(ToolLz, ReportsWhatIsNoSzddAndBadCommandLines) {
    TempDir dir;
    dir.write("plain", bytes_of("no compression here"));
    const ToolRun plain = run_tool(dir, "lz unpack plain out");
    EXPECT_EQ(plain.status, 1);
    EXPECT_NE(plain.err.find("plain: not SZDD data"), std::string::npos) << plain.err;
    Bytes cut = write_szdd(mixed_data());
    // Half the data still begins with the SZDD signature, so the tool starts to unpack and must
    // notice the early end, where "plain" is turned down at once.
    cut.resize(cut.size() / 2);
    dir.write("cut", cut);
    const ToolRun cut_run = run_tool(dir, "lz unpack cut out");
    EXPECT_EQ(cut_run.status, 1);
    EXPECT_NE(cut_run.err.find("cut: SZDD data are cut short"), std::string::npos) << cut_run.err;
    // A file that is not there counts as bad input, status 1; an unknown word after lz or a
    // missing output name is a bad command line, status 2.
    EXPECT_EQ(run_tool(dir, "lz unpack missing out").status, 1);
    EXPECT_EQ(run_tool(dir, "lz squeeze plain out").status, 2);
    EXPECT_EQ(run_tool(dir, "lz pack plain").status, 2);
    EXPECT_EQ(run_tool(dir, "lz --help").status, 0);
}

TEST(ToolSaveJson, GivesSlotsSettingsAndFlagsAsOneObject) {
    TempDir dir;
    SaveFile file;
    // Slots are stored from 0 and reported from 1, so this one is looked for as "slot": 3 below.
    SlotRecord& slot = file.slots[2];
    slot.command_pos = 1234;
    slot.subject = 2;
    // The name is in Shift-JIS, where the first two bytes are one character. The report must turn
    // it into UTF-8 and put a backslash before the quote and before the backslash, as JSON asks.
    const std::string name = "\x83\x7e\x22\x5c";  // ミ, a quote and a backslash
    std::copy(name.begin(), name.end(), slot.speaker_name.begin());
    slot.save_stamp = make_save_stamp(2001, 2, 3, 4, 5);
    // The negative number shows that the coordinate is reported with its sign.
    slot.layer_x = {-8, 320};
    slot.choice_counts[0] = {1, 2, 0, 0};
    // Only flags that are not zero are listed, by index: the expected object is exactly {"7": 1,
    // "9": 2}.
    slot.story_flags[7] = 1;
    slot.story_flags[9] = 2;
    file.system.text_speed = 2;
    file.system.cg_seen[140] = 1;
    dir.write("mirune.sav", encode_save_file(file));

    const ToolRun run = run_tool(dir, "save --json mirune.sav");
    ASSERT_EQ(run.status, 0) << run.err;
    // rfind with a start of 0 can match only at the very beginning, so a result of 0 means that
    // the output starts with this text.
    EXPECT_EQ(
        run.out.rfind("{\n  \"file\": \"mirune.sav\",\n  \"bytes\": 4664,\n  \"slots\": [\n", 0),
        0u)
        << run.out;
    // The parts are searched for one by one, so their order is not checked. The one for slot 10
    // includes the closing bracket, which pins it as the last slot.
    for (const char* part :
         {"{\"slot\": 1, \"used\": false},\n", "\"slot\": 3,\n      \"used\": true,",
          "\"saved\": \"01/02/03 04:05\"", "\"script_position\": 1234", "\"subject\": 2",
          "\"speaker\": \"ミ\\\"\\\\\"", "{\"picture\": \"\", \"x\": -8, \"y\": 0}",
          "\"choice_counts\": [[1, 2, 0, 0], [0, 0, 0, 0], [0, 0, 0, 0], [0, 0, 0, 0]]",
          "\"story_flags\": {\"7\": 1, \"9\": 2}\n", "{\"slot\": 10, \"used\": false}\n  ],",
          "\"text_speed\": 2,", "\"seen_flags\": {\"140\": 1}\n  }\n}\n"})
        EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;
    // The option may stand before or after the file name with the same result.
    EXPECT_EQ(run_tool(dir, "save mirune.sav --json").out, run.out);
    EXPECT_EQ(run_tool(dir, "save --json").status, 2);
}

TEST(ToolFiles, AFifoOrAFolderWhereAFileIsReadIsRefusedWithoutWaiting) {
    TempDir dir;
    // Named as pictures, so that topng takes them as far as reading them.
    ASSERT_EQ(::mkfifo((dir / "fifo.bmp").c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "folder.bmp");
    // The script itself is sound, so text import can fail only on the catalogue named after it.
    dir.write("story.txt", bytes_of(std::string(program_labels) + "\"one\n"));
    // Each command on a file it reads: a source, a catalogue, a save file, a picture, an SZDD.
    for (const char* command : {"script NAME out", "text import story.txt NAME out", "save NAME",
                                "topng NAME out.png", "lz unpack NAME out"}) {
        for (const char* name : {"fifo.bmp", "folder.bmp"}) {
            std::string args = command;
            // The 4 is the length of "NAME": "lz unpack NAME out" becomes "lz unpack fifo.bmp
            // out".
            args.replace(args.find("NAME"), 4, name);
            SCOPED_TRACE(args);
            // A plain open of a FIFO for reading waits until something opens it for writing, and
            // nothing does here. A command that did not look at the file type first would hang the
            // test.
            const ToolRun run = run_tool(dir, args);
            EXPECT_EQ(run.status, 1);
            EXPECT_NE(run.err.find(std::string("cannot open ") + name + ": not a regular file"),
                      std::string::npos)
                << run.err;
        }
    }
}

}  // namespace
}  // namespace mirune
