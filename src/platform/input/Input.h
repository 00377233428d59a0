#pragma once
// What the player does this frame: the pointer (mouse, or a touch acting as the pointer) going
// down, held and up, its screen position in pixels (origin top-left, y down), and the back key
// (Escape, or the Android back button). The window or the automation script feeds it; game code
// only reads it.
#include "platform/core/Math.h"

namespace mz {

class Input {
public:
    static bool GetMouseButtonDown(int button = 0) { return button == 0 && downThisFrame; }
    static bool GetMouseButton(int button = 0) { return button == 0 && held; }
    static bool GetMouseButtonUp(int button = 0) { return button == 0 && upThisFrame; }
    static Vec2 MousePosition() { return position; }
    // Reads false while the back key is ignored (below).
    static bool GetBackKeyDown() { return backThisFrame && !backIgnored; }
    // Once a screen has begun to change scene the back key is ignored until the next scene is
    // loaded (the engine lifts it at every load) or the change is called off.
    static void IgnoreBackKeyUntilSceneLoad() { backIgnored = true; }
    static void StopIgnoringBackKey() { backIgnored = false; }
    static bool BackKeyIgnored() { return backIgnored; }
    // Only the pointer counts as touches: 1 while held, else 0.
    static int TouchCount() { return held ? 1 : 0; }

    // Feeding, by the window driver or the script runner, between frames.
    static void FeedPointerDown(Vec2 screen);
    static void FeedPointerMove(Vec2 screen);
    static void FeedPointerUp(Vec2 screen);
    static void FeedBackKey();

    // Turns what was fed since the last frame into this frame's state.
    static void BeginFrame();
    static void Reset();

private:
    static inline Vec2 position{};
    static inline bool held = false;
    static inline bool downThisFrame = false;
    static inline bool upThisFrame = false;
    static inline bool backThisFrame = false;
    static inline bool backIgnored = false;
    static inline bool pendingDown = false;
    static inline bool pendingUp = false;
    static inline bool pendingBack = false;
    static inline bool pendingHeld = false;
};

} // namespace mz
