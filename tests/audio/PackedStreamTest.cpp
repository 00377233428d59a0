// A packed clip played out as the mixer takes it in, in pieces of any size: once through, or its
// opening once and then its loop over and over, frame for frame what the clip holds, and silence
// after a clip that does not loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/PackedPcm.h"
#include "platform/audio/PackedStream.h"

namespace mz {
namespace {

// Every frame different, so a frame out of place shows.
std::vector<int16_t> Numbered(std::size_t frames) {
    std::vector<int16_t> out(2 * frames);
    for (std::size_t i = 0; i < frames; ++i) {
        out[2 * i] = static_cast<int16_t>(i % 30011);
        out[2 * i + 1] = static_cast<int16_t>(-static_cast<int>(i % 29989));
    }
    return out;
}

TEST(PackedStream, PlaysTheOpeningOnceThenTheLoopOverAndOver) {
    const std::size_t block = PackedPcm::blockFrames;
    struct Case {
        std::string name;
        std::size_t frames;
        std::size_t loopStart;
        bool loop;
        std::size_t piece; // frames the mixer asks for at a time
        std::size_t part = 0; // packed in two parts split here, as the level-complete theme is
    };
    const std::vector<Case> cases = {
        {"a loop of a whole number of blocks", 2 * block, 0, true, 1024},
        {"an opening ending inside a block, the loop ending inside another", 3 * block + 77, block + 5, true, 1000},
        {"an opening longer than its loop", 2 * block + 9, 2 * block - 3, true, 4099},
        {"a loop shorter than the mixer's piece", 100, 40, true, 333},
        {"a loop start past the end loops the whole clip", 500, 900, true, 128},
        {"played once, then silence", block + 3, 0, false, 1000},
        {"packed in two parts, the loop starting at the second", 3 * block + 10, block + 7, true, 1024, block + 7},
        {"packed in two parts, the loop starting inside the first", 3 * block + 10, 100, true, 777, block + 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int16_t> samples = Numbered(c.frames);
        PackedPcm packed;
        if (c.part > 0) {
            PackedPcm second;
            second.Append(samples.data() + 2 * c.part, c.frames - c.part);
            second.Finish();
            packed.Append(samples.data(), c.part);
            packed.Append(second);
        } else {
            packed.Append(samples.data(), c.frames);
        }
        packed.Finish();
        const std::size_t loopStart = c.loopStart < c.frames ? c.loopStart : 0;
        // What is heard: the clip, then its loop again, three times over.
        std::vector<int16_t> expected = samples;
        for (int round = 0; round < 3; ++round)
            if (c.loop) expected.insert(expected.end(), samples.begin() + static_cast<std::ptrdiff_t>(2 * loopStart), samples.end());
            else expected.insert(expected.end(), samples.size() - 2 * loopStart, int16_t{0});

        PackedStream stream;
        stream.Start(&packed, c.loopStart, c.loop);
        std::vector<int16_t> heard(expected.size(), 1);
        for (std::size_t from = 0; from < expected.size() / 2; from += c.piece)
            stream.Read(heard.data() + 2 * from, std::min(c.piece, expected.size() / 2 - from));
        ASSERT_EQ(heard.size(), expected.size());
        for (std::size_t i = 0; i < heard.size(); ++i)
            ASSERT_EQ(heard[i], expected[i]) << "frame " << i / 2;

        // Started again, it starts from the first frame.
        stream.Start(&packed, c.loopStart, c.loop);
        std::vector<int16_t> again(2 * 3);
        stream.Read(again.data(), 3);
        EXPECT_TRUE(std::equal(again.begin(), again.end(), expected.begin()));
    }
}

} // namespace
} // namespace mz
