#pragma once
// Temporary pictures for post effects, taken and given back every frame, so a blur does not
// allocate per frame. It counts how many are held at once (the blur never needs more than two).
#include <memory>
#include <vector>

#include "platform/render/PixelBuffer.h"

namespace mz {

class RenderTexturePool {
public:
    // A picture of this size (contents undefined) until it is released.
    static PixelBuffer* GetTemporary(int width, int height);
    static void ReleaseTemporary(PixelBuffer* buffer);

    static int Held() { return held; }
    // The most held at once since the last ResetCounters.
    static int MaxHeld() { return maxHeld; }
    static void ResetCounters() { maxHeld = held; }
    // The size asked for by the last GetTemporary, in pixels.
    static int LastWidth() { return lastWidth; }
    static int LastHeight() { return lastHeight; }
    // Frees the pictures kept for reuse.
    static void Clear();

private:
    static inline std::vector<std::unique_ptr<PixelBuffer>> spare;
    static inline std::vector<std::unique_ptr<PixelBuffer>> taken;
    static inline int held = 0;
    static inline int maxHeld = 0;
    static inline int lastWidth = 0;
    static inline int lastHeight = 0;
};

} // namespace mz
