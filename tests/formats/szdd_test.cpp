// SZDD: our writer against libmspack and Debian's msexpand, mscompress's output against our
// reader, and the reader on cut, damaged and uncompressed input.

#include "formats/szdd.h"
#include "formats/szdd_libmspack.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace mirune {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::TempDir;

Bytes random_bytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& x : b) x = static_cast<std::uint8_t>(rng());
    return b;
}

// Something like a 16-bit picture: flat areas, gradients, a noisy patch and repeats far apart.
Bytes picture_like(std::size_t n) {
    Bytes b(n);
    std::mt19937 rng(3);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t row = i / 1280, col = i % 1280;
        if (row < 120)
            b[i] = static_cast<std::uint8_t>(i & 1 ? 0x2A : 0x55);
        else if (row < 300)
            b[i] = static_cast<std::uint8_t>((col / 8 + row) & 0xFF);
        else if (row < 330)
            b[i] = static_cast<std::uint8_t>(rng());
        else
            b[i] = b[i - 1280 * 200];
    }
    return b;
}

struct Sample {
    const char* name;
    Bytes data;
};

std::vector<Sample> samples() {
    Bytes spaces(5000, ' ');
    Bytes long_runs;
    for (int k = 0; k < 50; ++k)
        long_runs.insert(long_runs.end(), static_cast<std::size_t>(k * 7 + 1),
                         static_cast<std::uint8_t>(k));
    // A block repeated exactly 4095 and 4096 bytes later: the edge of the window.
    Bytes far = random_bytes(12000, 9);
    for (std::size_t i = 0; i < 40; ++i) far[5000 + 4095 + i] = far[5000 + i];
    for (std::size_t i = 0; i < 40; ++i) far[1000 + 4096 + i] = far[1000 + i];
    return {
        {"empty", {}},
        {"one byte", {0x41}},
        {"leading spaces use the initial window", spaces},
        {"text", Bytes{'a', 'b', 'c', ' ', ' ', ' ', 'a', 'b', 'c', 'a', 'b', 'c', 'a', 'b', 'c',
                       'a', 'b', 'c', '\n'}},
        {"random", random_bytes(70000, 1)},
        {"runs of every length", long_runs},
        {"repeats at the window's edge", far},
        {"full 16-bit picture", picture_like(620000)},
    };
}

std::string quoted(const std::filesystem::path& p) {
    return '\'' + p.string() + '\'';
}

TEST(SzddWriter, LibmspackExpandsEverySample) {
    for (const Sample& s : samples()) {
        SCOPED_TRACE(s.name);
        const Bytes packed = write_szdd(s.data);
        ASSERT_TRUE(has_szdd_signature(packed));
        const auto expanded = read_szdd_with_libmspack(packed, 1'000'000);
        EXPECT_TRUE(expanded.ok()) << expanded.error;
        EXPECT_EQ(expanded.value, s.data);
    }
}

TEST(SzddWriter, MsexpandExpandsEverySample) {
    TempDir dir;
    for (const Sample& s : samples()) {
        SCOPED_TRACE(s.name);
        dir.write("in.szdd", write_szdd(s.data, '_'));
        const std::string command =
            "msexpand < " + quoted(dir / "in.szdd") + " > " + quoted(dir / "out.bin");
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        EXPECT_EQ(dir.read("out.bin"), s.data);
    }
}

TEST(SzddWriter, HeaderAndCompression) {
    const Bytes picture = picture_like(620000);
    const Bytes packed = write_szdd(picture, 'M');
    ASSERT_GE(packed.size(), szdd_header_bytes);
    const Bytes header(packed.begin(), packed.begin() + szdd_header_bytes);
    EXPECT_EQ(header, (Bytes{'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33, 'A', 'M', 0xE0, 0x75, 0x09,
                             0x00}));
    // Flat and repeated areas must shrink a lot; all-literal output would be 9/8 of the input.
    EXPECT_LT(packed.size(), picture.size() / 3);
    // Incompressible data cost at most one flag byte per eight literals.
    const Bytes noise = random_bytes(80000, 5);
    EXPECT_LE(write_szdd(noise).size(), szdd_header_bytes + noise.size() + noise.size() / 8 + 1);
}

TEST(SzddReader, ExpandsMscompressOutput) {
    TempDir dir;
    for (const Sample& s : samples()) {
        // mscompress 0.4 garbles inputs shorter than 16 bytes (msexpand gives zeros back).
        if (s.data.size() < 16) continue;
        SCOPED_TRACE(s.name);
        std::filesystem::remove(dir / "data.bin_");
        dir.write("data.bin", s.data);
        const std::string command = "mscompress " + quoted(dir / "data.bin");
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const Bytes packed = dir.read("data.bin_");
        ASSERT_TRUE(has_szdd_signature(packed));
        const auto expanded = read_szdd(packed, 1'000'000);
        EXPECT_TRUE(expanded.ok()) << expanded.error;
        EXPECT_EQ(expanded.value, s.data);
    }
}

TEST(SzddReader, ReportsCutData) {
    const Bytes picture = picture_like(620000);
    const Bytes packed = write_szdd(picture);
    for (std::size_t cut :
         {std::size_t{14}, std::size_t{15}, packed.size() / 2, packed.size() - 1}) {
        SCOPED_TRACE(cut);
        const auto r = read_szdd(std::span(packed).first(cut), 620000);
        EXPECT_FALSE(r.ok());
        // What was expanded is still given, and it is the start of the data; the message
        // tells how much of it there is.
        ASSERT_LT(r.value.size(), picture.size());
        EXPECT_TRUE(std::equal(r.value.begin(), r.value.end(), picture.begin()));
        EXPECT_EQ(r.error, "SZDD data are cut short: " + std::to_string(r.value.size()) +
                               " of 620000 bytes");
    }
    for (std::size_t cut : {std::size_t{8}, std::size_t{10}, std::size_t{13}}) {
        SCOPED_TRACE(cut);
        const auto r = read_szdd(std::span(packed).first(cut), 620000);
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.value.empty());
    }
}

TEST(SzddReader, ReportsInconsistentHeaders) {
    const Bytes data = picture_like(50000);
    Bytes packed = write_szdd(data);

    Bytes other_mode = packed;
    other_mode[8] = 'B';
    EXPECT_FALSE(read_szdd(other_mode, 620000).ok());

    Bytes short_length = packed;  // the header says 100 bytes, the data hold 50,000
    short_length[10] = 100;
    short_length[11] = short_length[12] = short_length[13] = 0;
    const auto r = read_szdd(short_length, 620000);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.value, Bytes(data.begin(), data.begin() + 100));

    // What mscompress 0.4 makes of an empty file: length 0, yet one literal byte.
    const Bytes zero_length = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33,
                               'A', 0,   0,   0,   0,    0,    0x01, 0x00};
    const auto z = read_szdd(zero_length, 620000);
    EXPECT_FALSE(z.ok());
    EXPECT_TRUE(z.value.empty());

    Bytes huge_length = packed;  // 0x7FFFFFFF: more than the data hold
    huge_length[10] = huge_length[11] = huge_length[12] = 0xFF;
    huge_length[13] = 0x7F;
    const auto h = read_szdd(huge_length, 620000);
    EXPECT_FALSE(h.ok());
    EXPECT_EQ(h.value, data);
}

TEST(SzddReader, StopsAtTheCallersLimit) {
    const Bytes data = picture_like(100000);
    const auto r = read_szdd(write_szdd(data), 30000);
    EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.value, Bytes(data.begin(), data.begin() + 30000));
}

TEST(SzddReader, PassesUncompressedBytesThrough) {
    const std::vector<Bytes> inputs = {
        {},
        {'S', 'Z'},
        {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27},
        random_bytes(5000, 4),
        {'B', 'M', 0x36, 0x00, 0x00, 0x00},
        // QBasic's variant of the header is not what the LZ library reads.
        {'S', 'Z', ' ', 0x88, 0xF0, 0x27, 0x33, 0xD1, 3, 0, 0, 0, 0xFF, 'a', 'b', 'c'},
    };
    for (const Bytes& in : inputs) {
        const auto r = read_szdd(in, 620000);
        EXPECT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.value, in);
    }
    const Bytes big = random_bytes(700000, 8);
    const auto r = read_szdd(big, 620000);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.value, Bytes(big.begin(), big.begin() + 620000));
}

}  // namespace
}  // namespace mirune
