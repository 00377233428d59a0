#pragma once
// The game clock: scaled frame time, the fixed physics step and the time scale that pauses the game.
#include <functional>

namespace mz {

class Time {
public:
    // Seconds of scaled time of this frame; the fixed step while fixed updates run.
    static inline float deltaTime = 0.0f;
    // Seconds of real time of this frame, clamped like deltaTime.
    static inline float unscaledDeltaTime = 0.0f;
    // Seconds of scaled game time since the run began.
    static inline double time = 0.0;
    // Seconds of unscaled time since the run began.
    static inline double unscaledTime = 0.0;
    // Seconds of one physics step.
    static inline float fixedDeltaTime = 0.02f;
    // A frame never counts more than this many seconds, so a stall cannot snowball.
    static inline float maximumDeltaTime = 1.0f / 3.0f;
    // Physics steps made at most in one frame; the rest of a long frame is dropped.
    static inline int maxFixedStepsPerFrame = 5;
    static inline long frameCount = 0;
    // The frame rate the game asks for (frames per second); the window driver honours it.
    static inline int targetFrameRate = 60;

    static float TimeScale() { return timeScale; }
    // 0 freezes physics, updates' time and timed sequences; 1 is normal speed.
    static void SetTimeScale(float value);
    static void SetTimeScaleListener(std::function<void(float)> listener) { onTimeScale = std::move(listener); }

    // Puts the clock back to the start of a run (tests and a fresh engine).
    static void Reset();

private:
    static inline float timeScale = 1.0f;
    static inline std::function<void(float)> onTimeScale;
};

} // namespace mz
