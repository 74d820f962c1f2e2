// The program's own WAVE resources: well-formed files of the sizes the opening expects.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "formats/little_endian.h"
#include "resources/sounds.h"

namespace mirune {
namespace {

TEST(Sounds, ResourcesAreEightBitMonoPcmOfTheirRatesAndLengths) {
    struct Case {
        int id;
        std::uint32_t rate;
        std::uint32_t samples;
    };
    for (const Case c : {Case{110, 22050, 7040}, Case{127, 11025, 21312}}) {
        SCOPED_TRACE(c.id);
        const auto w = wave_resource(c.id);
        // Fatal, because the reads below rely on the 44-byte header being present. Each sample
        // takes one byte, so 7040 samples make 7084 bytes.
        ASSERT_EQ(w.size(), 44 + c.samples);
        EXPECT_EQ(std::memcmp(w.data(), "RIFF", 4), 0);
        // The RIFF size leaves out its own field and the tag before it: 7084 bytes give 7076.
        EXPECT_EQ(read_u32(w.data() + 4), w.size() - 8);
        EXPECT_EQ(std::memcmp(w.data() + 8, "WAVEfmt ", 8), 0);
        EXPECT_EQ(read_u32(w.data() + 16), 16u);
        EXPECT_EQ(read_u16(w.data() + 20), 1u);  // PCM
        EXPECT_EQ(read_u16(w.data() + 22), 1u);  // mono
        EXPECT_EQ(read_u32(w.data() + 24), c.rate);
        // Bytes per second equal the sample rate only because a mono 8-bit frame is one byte, the
        // block size checked next.
        EXPECT_EQ(read_u32(w.data() + 28), c.rate);
        EXPECT_EQ(read_u16(w.data() + 32), 1u);
        EXPECT_EQ(read_u16(w.data() + 34), 8u);
        EXPECT_EQ(std::memcmp(w.data() + 36, "data", 4), 0);
        EXPECT_EQ(read_u32(w.data() + 40), c.samples);

        // Audible, not clipped, and silent (128) at both ends so that it does not click.
        int lowest = 255, highest = 0;
        // The extremes start reversed, so the first sample sets both.
        for (std::size_t i = 44; i < w.size(); ++i) {
            lowest = std::min<int>(lowest, w[i]);
            highest = std::max<int>(highest, w[i]);
        }
        EXPECT_GT(highest - lowest, 100);
        EXPECT_GT(lowest, 0);
        EXPECT_LT(highest, 255);
        EXPECT_EQ(w[44], 128);
        EXPECT_NEAR(w[w.size() - 1], 128, 1);
    }
}

TEST(Sounds, SameImageEveryTimeAndNoneForOtherIds) {
    // Comparing addresses, not contents, requires both calls to return the same storage.
    EXPECT_EQ(wave_resource(110).data(), wave_resource(110).data());
    // The ids next to 110 and 127 catch a lookup that accepts a range or the nearest match.
    for (int id : {0, 109, 111, 126, 128, -1}) EXPECT_TRUE(wave_resource(id).empty()) << id;
}

}  // namespace
}  // namespace mirune
