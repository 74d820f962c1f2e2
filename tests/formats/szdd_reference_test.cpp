// Our SZDD reader against libmspack's expansion, which it must match byte for byte and outcome
// for outcome: on the demo's compressed pictures whole and damaged, on streams made to reach
// the corners of the window, and on random streams.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "formats/little_endian.h"
#include "formats/szdd.h"
#include "formats/szdd_libmspack.h"

namespace mirune {
namespace {

using Bytes = std::vector<std::uint8_t>;
// The roomy limit: the largest header length in the corner cases is 100000, so there the smaller
// limits do the cutting.
constexpr std::size_t picture_limit = 620'000;

// A path that cannot be opened yields an empty vector, not an error.
Bytes read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Both readers on one input and limit; the trace names the input.
void expect_same_expansion(const Bytes& input, std::size_t limit, const std::string& what) {
    SCOPED_TRACE(what + ", limit " + std::to_string(limit));
    const auto ours = read_szdd(input, limit);
    const auto reference = read_szdd_with_libmspack(input, limit);
    EXPECT_EQ(ours.error, reference.error);
    // The three-iterator std::mismatch below reads as many reference bytes as `ours` holds, so
    // unequal sizes have to stop here. The assertion leaves only this function; the caller's loop
    // goes on to its next input.
    ASSERT_EQ(ours.value.size(), reference.value.size());
    const auto differ =
        std::mismatch(ours.value.begin(), ours.value.end(), reference.value.begin());
    EXPECT_TRUE(differ.first == ours.value.end())
        << "first different byte at " << (differ.first - ours.value.begin());
}

// An SZDD file of the given stream, its header giving `length` as the expanded length.
Bytes szdd_file(const Bytes& stream, std::uint32_t length) {
    // Packing nothing supplies the header, whose length field at byte 10 is then overwritten;
    // `stream` follows unchecked, so it may be damaged or disagree with `length`.
    Bytes file = write_szdd({});
    write_u32(file.data() + 10, length);
    file.insert(file.end(), stream.begin(), stream.end());
    return file;
}

// Writes a stream item by item, a flag byte before every eight.
class Stream {
  public:
    // item() has to come first: it may append a new flag byte, which must stand before the data it
    // describes.
    Stream& literal(std::uint8_t byte) {
        item(true);
        bytes_.push_back(byte);
        return *this;
    }
    // Byte values count up from `first` and wrap after 255, so literals(5000, 1) writes 1, 2, ...
    // 255, 0, 1 and so on.
    Stream& literals(std::size_t count, std::uint8_t first) {
        for (std::size_t k = 0; k < count; ++k) literal(static_cast<std::uint8_t>(first + k));
        return *this;
    }
    // A reference to window position `from` (0 to 4095) of `length` (3 to 18) bytes.
    Stream& reference(unsigned from, unsigned length) {
        item(false);
        // The low eight bits of the position go first; its top four share the second byte with
        // length - 3. Position 4090 (0xFFA) with length 18 gives 0xFA 0xFF. A length outside 3 to
        // 18 would spill into the position bits.
        bytes_.push_back(static_cast<std::uint8_t>(from & 0xFF));
        bytes_.push_back(static_cast<std::uint8_t>(((from >> 4) & 0xF0) | (length - 3)));
        return *this;
    }
    // Ends the stream with a flag byte whose first item is a literal or a reference, and half
    // of a reference's two bytes.
    Stream& flag_alone(std::uint8_t flags) {
        // flag_at_ still points at the earlier flag byte, so only raw() may follow. The byte is
        // read as flags only where a group of eight is complete, as after 5000 literals (625
        // groups).
        bytes_.push_back(flags);
        items_ = 0;
        return *this;
    }
    // Sets no flag bit and counts no item, which lets a reference be left half written.
    Stream& raw(std::uint8_t byte) {
        bytes_.push_back(byte);
        return *this;
    }
    const Bytes& bytes() const { return bytes_; }

  private:
    void item(bool is_literal) {
        // A group's flag byte is written as 0 before its items are known and filled in as they
        // arrive.
        if (items_ == 8 || flag_at_ == npos) {
            flag_at_ = bytes_.size();
            bytes_.push_back(0);
            items_ = 0;
        }
        // Bits fill from the lowest up, 1 for a literal and 0 for a reference: three literals
        // alone give 0x07.
        if (is_literal) bytes_[flag_at_] |= static_cast<std::uint8_t>(1u << items_);
        ++items_;
    }
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    Bytes bytes_;
    // An index, not a pointer, because push_back may move the bytes.
    std::size_t flag_at_ = npos;
    int items_ = 8;
};

// The window position of output byte n.
unsigned window_pos(std::size_t n) {
    // Output starts 16 cells before the window's end: byte 0 lands at 4080, byte 16 at 0, and byte
    // 5000 at 888.
    return static_cast<unsigned>((4096 - 16 + n) % 4096);
}

TEST(SzddReference, SameAsLibmspackOnEveryDemoPictureWholeAndDamaged) {
    std::vector<std::filesystem::path> pictures;
    for (const auto& entry : std::filesystem::directory_iterator(MIRUNE_DEMO_GAME))
        if (entry.path().extension() == ".zbm") pictures.push_back(entry.path());
    // Directory order is unspecified, and the random draws below are handed out in this order;
    // sorting keeps each picture's damage the same from run to run.
    std::sort(pictures.begin(), pictures.end());
    ASSERT_FALSE(pictures.empty()) << "no compressed pictures in " << MIRUNE_DEMO_GAME;

    std::mt19937 rng(11);
    for (const auto& path : pictures) {
        const Bytes file = read_file(path);
        const std::string name = path.filename().string();
        ASSERT_TRUE(has_szdd_signature(file)) << name;
        expect_same_expansion(file, picture_limit, name);
        expect_same_expansion(file, 5000, name);

        const std::size_t body = file.size() - szdd_header_bytes;
        // Keeps the whole header and loses at least the last byte, since the remainder is at most
        // body - 1.
        Bytes cut(file.begin(), file.begin() + std::ptrdiff_t(szdd_header_bytes + rng() % body));
        expect_same_expansion(cut, picture_limit, name + " cut at " + std::to_string(cut.size()));

        Bytes flipped = file;
        const std::size_t at = szdd_header_bytes + rng() % body;
        // Flipping one bit always changes the byte; in a flag byte it turns a literal into a
        // reference or the reverse, shifting how the rest is read.
        flipped[at] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
        expect_same_expansion(flipped, picture_limit, name + " flipped at " + std::to_string(at));

        Bytes shorter = file;
        // The stream stays whole, so it holds more than the header now promises.
        write_u32(shorter.data() + 10, read_u32(file.data() + 10) / 3);
        expect_same_expansion(shorter, picture_limit, name + " with a third of its length");
    }
}

TEST(SzddReference, SameAsLibmspackAtTheCornersOfTheWindow) {
    struct Case {
        const char* name;
        Stream stream;
    };
    // Far enough into the output that every reference reads bytes written before.
    const std::size_t filled = 5000;
    // literals() returns a reference to the temporary Stream; the plain `auto` return type copies
    // it out before the temporary dies.
    auto after_fill = [&] { return Stream().literals(filled, 1); };
    // A reference longer than its distance back reads bytes it has itself just written: one 'x' at
    // 4080 and a copy of 18 from there make 19 of them. Position 4090 with length 18 reads 4090 to
    // 4095, then 0 to 11.
    std::vector<Case> cases = {
        {"the window's first spaces", Stream().reference(0, 18).reference(4000, 5)},
        {"spaces then the first output",
         Stream().literals(3, 'a').reference(window_pos(0) - 4, 10)},
        {"the cell about to be written, at the start", Stream().reference(window_pos(0), 18)},
        {"the cell about to be written, later", after_fill().reference(window_pos(filled), 18)},
        {"across the window's end", after_fill().reference(4090, 18).reference(4095, 3)},
        {"repeats of one byte", Stream().literals(1, 'x').reference(window_pos(0), 18)},
        {"repeats of two bytes", after_fill().reference(window_pos(filled - 2), 18)},
        {"repeats of seven bytes", after_fill().reference(window_pos(filled - 7), 18)},
        {"eight bytes back", after_fill().reference(window_pos(filled - 8), 18)},
        {"nine bytes back", after_fill().reference(window_pos(filled - 9), 17)},
        {"every length",
         [&] {
             // The source stays put while the output grows by 3 + 4 + ... + 18 = 168 bytes, to
             // 5168 in all.
             Stream s = after_fill();
             for (unsigned len = 3; len <= 18; ++len) s.reference(window_pos(filled - 100), len);
             return s;
         }()},
        {"a literal flagged but missing", after_fill().flag_alone(0x01)},
        {"a reference cut after its first byte", after_fill().flag_alone(0x00).raw(0x12)},
        {"a flag byte alone", Stream().literals(3, 'a').flag_alone(0xFF)},
    };
    for (const Case& c : cases) {
        const Bytes& stream = c.stream.bytes();
        // Lengths below, at and above what the stream holds, and limits that cut it.
        for (std::uint32_t length : {0u, 7u, 5020u, 5050u, 6000u, 100000u}) {
            // Limit 5008 falls inside a reference wherever one of 17 or 18 bytes follows the fill,
            // so the copy itself has to be cut.
            const Bytes file = szdd_file(stream, length);
            for (std::size_t limit : {std::size_t{5}, std::size_t{5008}, picture_limit})
                expect_same_expansion(file, limit,
                                      std::string(c.name) + ", length " + std::to_string(length));
        }
    }
}

TEST(SzddReference, SameAsLibmspackOnRandomStreams) {
    std::mt19937 rng(5);
    for (int round = 0; round < 400; ++round) {
        // Mostly references: random data would make every item a literal half of the time.
        Bytes stream(rng() % 6000);
        // Eight references and their flag byte take 17 bytes, so flags fall on multiples of 17
        // until a literal shifts them. Combining two draws with & leaves each bit set a quarter of
        // the time.
        for (std::size_t k = 0; k < stream.size(); ++k)
            stream[k] = static_cast<std::uint8_t>(k % 17 == 0 ? rng() & rng() : rng());
        // Every fourth round may claim any 32-bit length, far beyond what under 6000 bytes of
        // stream can expand to.
        const std::uint32_t length = round % 4 == 0 ? rng() : rng() % 60000;
        const std::size_t limit = round % 3 == 0 ? rng() % 40000 : picture_limit;
        expect_same_expansion(szdd_file(stream, length), limit, "round " + std::to_string(round));
    }
}

TEST(SzddExpand, WritesWhatExpandsAndNothingAfterIt) {
    const Bytes data = [] {
        Bytes d(30000);
        // Runs of 40 equal bytes with values 0 to 2, which repeat well and never equal the 0xA5
        // filler used below.
        for (std::size_t k = 0; k < d.size(); ++k) d[k] = static_cast<std::uint8_t>(k / 40 % 3);
        return d;
    }();
    const Bytes packed = write_szdd(data);
    struct Case {
        const char* name;
        Bytes file;
        std::size_t room;
    };
    // In the long reference case 9000 + 18 = 9018 is exactly the header's length, so the output
    // ends with the copy's last byte and any overrun would land in the filler.
    const Case cases[] = {
        {"whole, room to spare", packed, 40000},
        {"cut by the room", packed, 12345},
        {"cut short", Bytes(packed.begin(), packed.begin() + std::ptrdiff_t(packed.size() / 2)),
         40000},
        {"ending in a long reference",
         szdd_file(Stream().literals(9000, 0).reference(7, 18).bytes(), 9018), 40000},
        {"not compressed", data, 40000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes out(c.room, 0xA5);
        const auto r = expand_szdd(c.file, out);
        // The room serves as the reference's limit, so both stop at the same byte.
        const auto reference = read_szdd_with_libmspack(c.file, c.room);
        EXPECT_EQ(r.error, reference.error);
        // The comparisons below index `out` by these sizes, so a mismatch ends the test here.
        ASSERT_EQ(r.value, reference.value.size());
        EXPECT_TRUE(std::equal(reference.value.begin(), reference.value.end(), out.begin()));
        // Starts at the count returned, so the check also covers input that fails part way.
        EXPECT_TRUE(std::all_of(out.begin() + std::ptrdiff_t(r.value), out.end(),
                                [](std::uint8_t b) { return b == 0xA5; }))
            << "a byte after the " << r.value << " expanded was written";
    }
}

}  // namespace
}  // namespace mirune
