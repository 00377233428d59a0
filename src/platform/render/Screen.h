#pragma once
// The size of the drawn picture in pixels, and the screen settings the game may change.
namespace mz {

class Screen {
public:
    static inline int width = 540;
    static inline int height = 960;
    // -1: the screen never dims or sleeps while the game runs.
    static inline int sleepTimeout = -1;
    // Sync intervals per frame; 0 turns vertical sync off.
    static inline int vSyncCount = 0;
    static inline int antiAliasing = 0;
    static inline int shadowCascades = 0;
    static inline float shadowDistance = 0.0f;
};

} // namespace mz
