#pragma once
// A packed clip played out the way a mixer channel takes it in: frame after frame from its start
// and, for a looping clip, its loop again and again after the opening (the frames before
// loopStart play once), one block unpacked at a time into a buffer of its own. The sound device
// plays a theme through it on the audio thread, so the theme is never held unpacked.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/PackedPcm.h"

namespace mz {

class PackedStream {
public:
    // Starts the clip over (on the game's thread, before the mixer is given the stream). The clip
    // must outlive the playback; a loopStart at or past its end loops the whole clip.
    void Start(const PackedPcm* clip, std::size_t loopStart, bool loop);
    // Lets go of the clip: Read gives silence.
    void Clear() { clip = nullptr; }
    bool Active() const { return clip != nullptr; }

    // The next `frames` stereo frames, interleaved; silence once a clip that does not loop is over.
    void Read(int16_t* out, std::size_t frames);

private:
    const PackedPcm* clip = nullptr;
    std::size_t loopStart = 0;
    bool loop = false;
    std::size_t position = 0; // the clip's next frame
    std::vector<int16_t> block; // the unpacked block position is in
    std::size_t blockFirst = 0; // its frames in the clip
    std::size_t blockEnd = 0;
    bool blockReady = false;
};

} // namespace mz
