/*
 * Runs one SDL window from opening to closing: it feeds input and focus changes to the game and
 * holds the frame rate. PumpEvents drains SDL's queue through HandleEvent, which passes each event
 * on to Input, the engine, the renderer or the focus listeners. Mouse and touch share a single
 * pointer, so mouseDown and pointerFinger shut each other out until the one that pressed lets go.
 * Pace keeps its own clock between calls, in nextDue and lastFrame.
 */
#include "platform/render/Window.h"

#include <SDL.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"

namespace mz {

// A failure returns early with renderer still null, which is what IsOpen looks at. The destructor
// still runs then, so each step leaves the members fit for it.
Window::Window(const Options& options) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Error(std::string("Cannot start the video system: ") + SDL_GetError());
            return;
        }
        // Remembered so that the destructor shuts down the video system only when this window
        // started it.
        sdlStarted = true;
    }
    // Touches arrive as finger events; mouse events made from them would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    // The renderer draws in two dimensions and never tests depth: a window without a depth or
    // stencil buffer saves their memory (8 MB at 1080 x 1920 under Mesa's software renderer).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    // SDL reads these attributes and the hints above when it creates the window and renderer, so
    // they have to be set before both.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                              options.height, flags);
    if (!window) {
        Log::Error(std::string("Cannot open the window: ") + SDL_GetError());
        return;
    }
    fullscreen = options.fullscreen;
    SDL_SetWindowMinimumSize(window, 180, 320);
    renderer = Renderer::CreateForWindow(window, options.drawing);
    // The handle is cleared along with the window, or the destructor would destroy it a second
    // time.
    if (!renderer) {
        SDL_DestroyWindow(window);
        window = nullptr;
        return;
    }
    // Starts from a value that differs from the wanted one, so the call below cannot return early:
    // a wanted -1 gives 0 here, anything else gives -1.
    appliedSleepTimeout = Screen::sleepTimeout == -1 ? 0 : -1;
    ApplySleepSetting();
    // The first Pace measures from here; from zero it would report a huge first frame.
    lastFrame = SDL_GetPerformanceCounter();
}

Window::~Window() {
    // The renderer draws into the window, so it goes first, and the video system goes last.
    renderer.reset();
    if (window) SDL_DestroyWindow(window);
    SDL_EnableScreenSaver();
    if (sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Mouse events come in window coordinates. With a window 540 wide and a drawable of 1080, x = 270
// becomes 540. A window size of zero leaves the coordinate unscaled.
Vec2 Window::ToDrawable(int x, int y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    float sx = ww > 0 ? static_cast<float>(Screen::width) / ww : 1.0f;
    float sy = wh > 0 ? static_cast<float>(Screen::height) / wh : 1.0f;
    return {x * sx, y * sy};
}

void Window::SetFocused(bool on) {
    // Minimising can bring both a minimised and a focus-lost event; only the first gets past here.
    if (on == focused) return;
    focused = on;
    if (on)
        onFocusGained.Invoke();
    else
        onFocusLost.Invoke();
}

void Window::ApplySleepSetting() {
    // Runs after every pump, so SDL is called only when the setting has changed.
    if (Screen::sleepTimeout == appliedSleepTimeout) return;
    appliedSleepTimeout = Screen::sleepTimeout;
    if (appliedSleepTimeout == -1)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

void Window::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        if (Engine::Exists()) Engine::Get().Quit();
        break;
    case SDL_KEYDOWN:
        // A held key repeats; without this, holding F11 would flip the window back and forth.
        if (e.key.repeat) break;
        if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK ||
            e.key.keysym.sym == SDLK_AC_BACK)
            Input::FeedBackKey();
        else if (e.key.keysym.scancode == SDL_SCANCODE_F11)
            ToggleFullscreen();
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || pointerFinger >= 0) break;
        mouseDown = true;
        Input::FeedPointerDown(ToDrawable(e.button.x, e.button.y));
        break;
    case SDL_MOUSEBUTTONUP:
        // A release counts only when its press was taken, so Input gets no release for a press
        // ignored during a touch.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown) break;
        mouseDown = false;
        Input::FeedPointerUp(ToDrawable(e.button.x, e.button.y));
        break;
    case SDL_MOUSEMOTION:
        // Moves are passed on with no button held too, so the pointer also follows a hovering
        // mouse.
        if (e.motion.which == SDL_TOUCH_MOUSEID || pointerFinger >= 0) break;
        Input::FeedPointerMove(ToDrawable(e.motion.x, e.motion.y));
        break;
    case SDL_FINGERDOWN:
        // Further fingers are ignored until the first lifts. Finger positions are fractions of the
        // window: 0.5 on a drawable 1080 wide is 540.
        if (pointerFinger >= 0 || mouseDown) break;
        pointerFinger = static_cast<long long>(e.tfinger.fingerId);
        Input::FeedPointerDown({e.tfinger.x * Screen::width, e.tfinger.y * Screen::height});
        break;
    case SDL_FINGERMOTION:
        if (static_cast<long long>(e.tfinger.fingerId) != pointerFinger) break;
        Input::FeedPointerMove({e.tfinger.x * Screen::width, e.tfinger.y * Screen::height});
        break;
    case SDL_FINGERUP:
        if (static_cast<long long>(e.tfinger.fingerId) != pointerFinger) break;
        pointerFinger = -1;
        Input::FeedPointerUp({e.tfinger.x * Screen::width, e.tfinger.y * Screen::height});
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        SetFocused(false);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        SetFocused(true);
        break;
    case SDL_RENDER_TARGETS_RESET:
        if (renderer) renderer->OnTargetsReset();
        break;
    case SDL_RENDER_DEVICE_RESET:
        if (renderer) renderer->OnDeviceReset();
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            SetFocused(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            SetFocused(true);
            if (renderer) renderer->ShowWholeNextFrame();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            // Drawn in software, the window shows only what the game hands it: all of it again.
            if (renderer) renderer->ShowWholeNextFrame();
            break;
        default: break;
        }
        break;
    default: break;
    }
}

void Window::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    ApplySleepSetting();
}

double Window::Pace() {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    auto now = [&] { return static_cast<double>(SDL_GetPerformanceCounter()) / frequency; };
    double t = now();
    if (Time::targetFrameRate > 0) {
        // At 60 frames a second the period is about 16.7 ms. Being up to four periods late (67 ms)
        // is caught up by frames that do not wait.
        double period = 1.0 / Time::targetFrameRate;
        // Far behind (a stall, a breakpoint): start counting again from now.
        if (nextDue <= 0.0 || t - nextDue > period * 4.0) nextDue = t;
        while (t < nextDue) {
            double left = nextDue - t;
            // SDL_Delay may oversleep, so it stops about 1 ms short (10 ms left sleeps 9) and the
            // loop spins through the rest.
            if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000.0));
            t = now();
        }
        // Counted from the due time and not from now, so small delays do not add up to a slower
        // rate.
        nextDue += period;
    }
    unsigned long long counter = SDL_GetPerformanceCounter();
    // Taken after the wait, so it covers both the frame's work and the sleep.
    double elapsed = static_cast<double>(counter - lastFrame) / frequency;
    lastFrame = counter;
    return elapsed;
}

void Window::ToggleFullscreen() {
    if (!window) return;
    fullscreen = !fullscreen;
    SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

} // namespace mz
