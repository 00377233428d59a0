#pragma once
// Writes how long every frame took, one line a frame: the frame's number, its scene, then the whole
// frame, the game's part (input, physics, updates, sequences), the drawing and the hand-over to the
// screen, in microseconds of wall time, separated by tabs under a header line starting with '#'.
// `mizzara --frame-times FILE` turns it on; the benchmarks read the same figures.
#include <cstdint>
#include <cstdio>
#include <string>

namespace mz {

class FrameTimeLog {
public:
    FrameTimeLog() = default;
    ~FrameTimeLog();
    FrameTimeLog(const FrameTimeLog&) = delete;
    FrameTimeLog& operator=(const FrameTimeLog&) = delete;

    // False when the file cannot be written.
    bool Open(const std::string& path);
    bool IsOpen() const { return file != nullptr; }
    // Times in microseconds; update is what is left of total after drawing and presenting.
    void Write(long frame, const std::string& scene, std::int64_t total, std::int64_t draw, std::int64_t present);

    // Microseconds on a steady clock, for timing a frame.
    static std::int64_t NowMicros();

private:
    std::FILE* file = nullptr;
};

} // namespace mz
