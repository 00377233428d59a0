#pragma once
// A 16-bit stereo clip (a minute of music, an effect) held in about a third of its size: the frames are
// packed losslessly in blocks of blockFrames (a part that ends early, before another packed clip
// is added, ends on a shorter one), each block on its own (a predictor of the wave and Rice codes
// of what it misses), so any block unpacks alone, to exactly the frames that went in.
// The sound device plays the built-in sounds from it a block at a time.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mz {

class PackedPcm {
public:
    static constexpr std::size_t blockFrames = 2048;

    // Adds `frames` stereo frames (left, right interleaved); each block is packed as it fills.
    void Append(const int16_t* interleaved, std::size_t frames);
    // Adds a finished packed clip's frames behind these as they are packed, without packing them
    // again.
    void Append(const PackedPcm& other);
    // Packs the last, shorter block and gives back what the buffers kept spare. Nothing may be
    // appended afterwards.
    void Finish();

    std::size_t Frames() const { return frames; }
    bool Empty() const { return frames == 0; }
    std::size_t Blocks() const { return blocks.size(); }
    // The block holding a frame (Blocks() past the end), and the first frame of a block.
    std::size_t BlockOf(std::size_t frame) const;
    std::size_t BlockStart(std::size_t block) const { return block < blocks.size() ? blocks[block].first : frames; }
    // Bytes held.
    std::size_t Bytes() const;

    // Unpacks a block into `out` (room for blockFrames stereo frames) and returns its frames
    // (blockFrames, or fewer for the last block of a part). Safe from any thread once finished.
    std::size_t UnpackBlock(std::size_t block, int16_t* out) const;
    // Every frame, interleaved, as they were appended.
    std::vector<int16_t> Unpack() const;

private:
    void PackBlock(const int16_t* interleaved, std::size_t frames);

    // The packed blocks go one after another into pages of pageBytes, filled as they come, so
    // packing a minute never holds a growing buffer and its spare copy at once.
    static constexpr std::size_t pageBytes = 256 * 1024;
    struct Where {
        uint32_t page = 0;
        uint32_t offset = 0;
        uint32_t first = 0; // the block's first frame
    };
    void Store(const uint8_t* packedBlock, std::size_t size, std::size_t firstFrame);
    std::vector<std::vector<uint8_t>> pages;
    std::vector<Where> blocks;
    std::vector<uint8_t> scratch;  // the block being packed
    std::vector<int16_t> pending;  // frames of the block being filled
    std::size_t frames = 0;       // appended
    std::size_t packedFrames = 0; // in blocks so far
    bool finished = false;
};

} // namespace mz
