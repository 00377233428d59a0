// Packed clips give back exactly the frames that went in, block by block and whole, for the waves
// that stretch the packing most (silence, full-scale jumps, opposite channels, noise), whatever
// the length and however the frames were handed over; and every theme packed for the sound device
// is the theme as rendered, in far less memory.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "RenderedSounds.h"
#include "platform/audio/PackedPcm.h"
#include "platform/audio/SoundRecipes.h"

namespace mz {
namespace {

std::vector<int16_t> Wave(std::size_t frames, const std::function<void(std::size_t, int16_t&, int16_t&)>& make) {
    std::vector<int16_t> out(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) make(i, out[2 * i], out[2 * i + 1]);
    return out;
}

PackedPcm Pack(const std::vector<int16_t>& samples, std::size_t piece) {
    PackedPcm packed;
    const std::size_t frames = samples.size() / 2;
    for (std::size_t from = 0; from < frames; from += piece)
        packed.Append(samples.data() + 2 * from, std::min(piece, frames - from));
    packed.Finish();
    return packed;
}

TEST(PackedPcm, GivesBackExactlyTheFramesPacked) {
    uint32_t noise = 12345u;
    auto next = [&noise] {
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        return static_cast<int16_t>(noise & 0xFFFFu);
    };
    const std::size_t block = PackedPcm::blockFrames;
    struct Case {
        std::string name;
        std::vector<int16_t> samples;
        std::size_t piece; // frames handed over at a time
    };
    const std::vector<Case> cases = {
        {"nothing", {}, 100},
        {"one frame", {-32768, 32767}, 1},
        {"silence over several blocks", Wave(3 * block, [](std::size_t, int16_t& l, int16_t& r) { l = r = 0; }), 1000},
        {"full-scale square, the channels opposite",
         Wave(block + 1, [](std::size_t i, int16_t& l, int16_t& r) {
             l = (i / 3) % 2 ? 32767 : -32768;
             r = static_cast<int16_t>(-1 - l);
         }),
         block},
        {"white noise, each channel its own", Wave(2 * block + 17, [&](std::size_t, int16_t& l, int16_t& r) {
             l = next();
             r = next();
         }), 333},
        {"a loud sine and a quiet one, a block and five frames short of two",
         Wave(2 * block - 5, [](std::size_t i, int16_t& l, int16_t& r) {
             l = static_cast<int16_t>(std::lround(32000.0 * std::sin(i * 0.031)));
             r = static_cast<int16_t>(std::lround(90.0 * std::sin(i * 0.17)));
         }),
         7},
        {"a frame short of a block and the same in mono",
         Wave(block - 1, [](std::size_t i, int16_t& l, int16_t& r) { l = r = static_cast<int16_t>(i * 37); }), block},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PackedPcm packed = Pack(c.samples, c.piece);
        const std::size_t frames = c.samples.size() / 2;
        EXPECT_EQ(packed.Frames(), frames);
        EXPECT_EQ(packed.Blocks(), (frames + block - 1) / block);
        EXPECT_EQ(packed.Unpack(), c.samples);
        // Any block alone, last first, as a loop's restart needs.
        std::vector<int16_t> out(2 * block);
        for (std::size_t b = packed.Blocks(); b-- > 0;) {
            const std::size_t n = packed.UnpackBlock(b, out.data());
            ASSERT_EQ(n, std::min(block, frames - b * block));
            EXPECT_TRUE(std::equal(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(2 * n),
                                   c.samples.begin() + static_cast<std::ptrdiff_t>(2 * b * block)))
                << "block " << b;
        }
        EXPECT_EQ(packed.UnpackBlock(packed.Blocks(), out.data()), 0u);
    }
}

// The level-complete theme's loop is packed before its opening and added behind it as it is: the
// opening ends on a short block, and every block still unpacks alone to its own frames.
TEST(PackedPcm, AClipAddedBehindAnotherKeepsItsBlocks) {
    const std::size_t block = PackedPcm::blockFrames;
    std::vector<int16_t> opening(2 * (block + 5)), loop(2 * (2 * block + 3));
    for (std::size_t i = 0; i < opening.size(); ++i) opening[i] = static_cast<int16_t>(i * 7 % 20011);
    for (std::size_t i = 0; i < loop.size(); ++i) loop[i] = static_cast<int16_t>(-static_cast<int>(i * 13 % 19997));
    const PackedPcm packedLoop = Pack(loop, block);
    PackedPcm whole;
    whole.Append(opening.data(), opening.size() / 2);
    whole.Append(packedLoop);
    whole.Finish();
    std::vector<int16_t> expected = opening;
    expected.insert(expected.end(), loop.begin(), loop.end());
    EXPECT_EQ(whole.Frames(), expected.size() / 2);
    EXPECT_EQ(whole.Unpack(), expected);
    // Blocks: the opening's whole one and its short end, then the loop's three.
    ASSERT_EQ(whole.Blocks(), 5u);
    const std::vector<std::size_t> starts = {0, block, block + 5, 2 * block + 5, 3 * block + 5};
    std::vector<int16_t> out(2 * block);
    for (std::size_t b = 0; b < whole.Blocks(); ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(whole.BlockStart(b), starts[b]);
        EXPECT_EQ(whole.BlockOf(starts[b]), b);
        if (b > 0) {
            EXPECT_EQ(whole.BlockOf(starts[b] - 1), b - 1);
        }
        const std::size_t n = whole.UnpackBlock(b, out.data());
        EXPECT_EQ(n, whole.BlockStart(b + 1) - starts[b]);
        EXPECT_TRUE(std::equal(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(2 * n),
                               expected.begin() + static_cast<std::ptrdiff_t>(2 * starts[b])));
    }
    EXPECT_EQ(whole.BlockOf(whole.Frames()), whole.Blocks());
}

TEST(PackedPcm, EveryThemePacksToItsRenderedFramesInLessThanHalfTheMemory) {
    for (const std::string& name : SoundRecipes::Names()) {
        if (!SoundRecipes::IsMusic(name)) continue;
        SCOPED_TRACE(name);
        const PcmClip& plain = test::Rendered(name);
        const PcmClip packed = SoundRecipes::Render(name, true);
        EXPECT_TRUE(packed.samples.empty());
        EXPECT_EQ(packed.Frames(), plain.Frames());
        EXPECT_EQ(packed.loopStart, plain.loopStart);
        EXPECT_EQ(packed.packed.Unpack(), plain.samples);
        EXPECT_LT(packed.packed.Bytes(), plain.samples.size() * sizeof(int16_t) / 2);
        std::printf("%s: %.1f MB packed, %.1f MB as samples\n", name.c_str(), packed.packed.Bytes() / 1048576.0,
                    plain.samples.size() * sizeof(int16_t) / 1048576.0);
    }
}

} // namespace
} // namespace mz
