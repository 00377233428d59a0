/*
 * Lends pictures out and takes them back for reuse. The pool owns each one throughout, moving it
 * between the taken and spare lists, so callers hold a plain pointer that they must release and
 * not delete.
 */
#include "platform/render/RenderTexturePool.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace mz {

PixelBuffer* RenderTexturePool::GetTemporary(int width, int height) {
    lastWidth = width;
    lastHeight = height;
    // An exact fit comes first because it needs no resizing; it still shows its last user's
    // pixels.
    auto match = std::find_if(spare.begin(), spare.end(),
                              [&](const auto& b) { return b->width == width && b->height == height; });
    std::unique_ptr<PixelBuffer> buffer;
    if (match != spare.end()) {
        buffer = std::move(*match);
        spare.erase(match);
    } else if (!spare.empty()) {
        buffer = std::move(spare.back());
        spare.pop_back();
        buffer->Resize(width, height);
    } else {
        buffer = std::make_unique<PixelBuffer>(width, height);
    }
    PixelBuffer* raw = buffer.get();
    taken.push_back(std::move(buffer));
    ++held;
    maxHeld = std::max(maxHeld, held);
    return raw;
}

void RenderTexturePool::ReleaseTemporary(PixelBuffer* buffer) {
    auto it = std::find_if(taken.begin(), taken.end(), [&](const auto& b) { return b.get() == buffer; });
    // A second release of the same picture also ends here, leaving the held count right.
    if (it == taken.end()) {
        Log::Warning("A picture was given back to the pool that did not come from it");
        return;
    }
    spare.push_back(std::move(*it));
    taken.erase(it);
    --held;
    // A few spare pictures are enough; larger sets come from a resize and are not needed again.
    while (spare.size() > 4) spare.erase(spare.begin());
}

void RenderTexturePool::Clear() { spare.clear(); }

} // namespace mz
