#pragma once
// The game's desktop window: portrait 540 x 960 by default, resizable, high-DPI aware (the game
// draws at the drawable size), F11 for fullscreen. It reads SDL's events into Input (mouse and
// the first touch as the pointer, in drawable pixels; Escape and the Android back key as the back
// key), passes a close request to the engine, tells listeners when the game loses focus or goes
// to the background, tells the renderer when the graphics card lost its pictures, keeps the
// screen awake, and paces frames at Time::targetFrameRate.
#include <memory>
#include <string>

#include "platform/render/CallbackList.h"
#include "platform/render/Renderer.h"

struct SDL_Window;
union SDL_Event;

namespace mz {

class Window {
public:
    struct Options {
        std::string title = "Mizzara";
        // Window size in screen coordinates (the drawable may be larger on high-DPI screens).
        int width = 540;
        int height = 960;
        bool fullscreen = false;
        // On the graphics card or in software; Auto: software on a machine without a card.
        WindowDrawing drawing = WindowDrawing::Auto;
    };

    // Opens the window; IsOpen() is false (with an error log) when SDL cannot.
    explicit Window(const Options& options);
    Window() : Window(Options{}) {}
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool IsOpen() const { return renderer != nullptr; }
    Renderer* GetRenderer() const { return renderer.get(); }
    SDL_Window* Handle() const { return window; }

    // Reads every pending event.
    void PumpEvents();
    // Handles one event (PumpEvents calls it; tests feed their own).
    void HandleEvent(const SDL_Event& event);
    // Waits until the next frame is due at Time::targetFrameRate (no wait when it is 0 or less)
    // and returns the real seconds since the previous call.
    double Pace();
    void ToggleFullscreen();
    bool IsFullscreen() const { return fullscreen; }

    // Called once when the game loses focus, is minimised or goes to the background (pause and
    // save there), and once when it comes back.
    static inline CallbackList onFocusLost;
    static inline CallbackList onFocusGained;

private:
    Vec2 ToDrawable(int x, int y) const;
    void SetFocused(bool on);
    void ApplySleepSetting();

    SDL_Window* window = nullptr;
    std::unique_ptr<Renderer> renderer;
    bool fullscreen = false;
    bool focused = true;
    bool sdlStarted = false;
    // The finger acting as the pointer; -1 while none.
    long long pointerFinger = -1;
    bool mouseDown = false;
    int appliedSleepTimeout = 0;
    unsigned long long lastFrame = 0;
    double nextDue = 0.0;
};

} // namespace mz
