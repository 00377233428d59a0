/*
 * Plays a packed clip from one unpacked block at a time: Start sets the place, and each Read
 * copies on from where the last one stopped.
 */
#include "platform/audio/PackedStream.h"

#include <algorithm>

namespace mz {

void PackedStream::Start(const PackedPcm* packed, std::size_t start, bool looping) {
    clip = packed;
    loop = looping;
    loopStart = packed && start < packed->Frames() ? start : 0;
    position = 0;
    blockReady = false;
    // Sized here, so Read need not allocate on the audio thread.
    block.resize(2 * PackedPcm::blockFrames);
}

void PackedStream::Read(int16_t* out, std::size_t frames) {
    const std::size_t total = clip ? clip->Frames() : 0;
    while (frames > 0) {
        if (position >= total && loop && total > 0) position = loopStart;
        if (position >= total) {
            std::fill_n(out, 2 * frames, int16_t{0});
            return;
        }
        // A loop that jumps back within the held block does not unpack it again.
        if (!blockReady || position < blockFirst || position >= blockEnd) {
            const std::size_t index = clip->BlockOf(position);
            blockFirst = clip->BlockStart(index);
            blockEnd = blockFirst + clip->UnpackBlock(index, block.data());
            blockReady = true;
        }
        // A run stops at the block's end: at position 4000 in frames 2048 to 4096, a read of 512
        // takes 96 first.
        const std::size_t run = std::min(frames, blockEnd - position);
        const std::size_t from = position - blockFirst;
        std::copy_n(block.data() + 2 * from, 2 * run, out);
        out += 2 * run;
        frames -= run;
        position += run;
    }
}

} // namespace mz
