#include "platform/web/BrowserLoop.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstdlib>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace mz {
namespace {

struct Loop {
    std::function<void()> frame;
    std::function<bool()> done;
    bool firstDrawn = false;
    double nextDue = 0.0; // seconds of the page's clock when the next frame is due; 0 at first
};

// What the page saw between two frames (web/pre.js): the tab hidden (on a phone, another app in
// front), or the browser's back button or gesture.
enum PageEvents : int { kWasHidden = 1, kBack = 2 };

// Hands the page's events to the game as a phone's system would send them: going to the
// background and coming back (the game pauses), and the back key.
void FeedPageEvents() {
    const int events = EM_ASM_INT({
        var e = Module.mizzaraPageEvents | 0;
        Module.mizzaraPageEvents = 0;
        return e;
    });
    SDL_Event event{};
    if (events & kWasHidden) {
        event.type = SDL_APP_WILLENTERBACKGROUND;
        SDL_PushEvent(&event);
        event.type = SDL_APP_DIDENTERFOREGROUND;
        SDL_PushEvent(&event);
    }
    if (events & kBack) {
        event = SDL_Event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
        event.key.keysym.sym = SDLK_AC_BACK;
        SDL_PushEvent(&event);
        event.type = SDL_KEYUP;
        SDL_PushEvent(&event);
    }
}

void Step(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    FeedPageEvents();
    if (loop->done()) {
        emscripten_cancel_main_loop();
        Log::Info("The game has quit");
        // A page cannot close itself: leave it the way the player came.
        EM_ASM({ if (Module.mizzaraLeave) Module.mizzaraLeave(); });
        return;
    }
    // The browser calls once per display refresh (60, 90, 120 Hz, or as fast as it can with no
    // display). The target frame rate is kept by leaving out refreshes that come too early, not
    // by the window's own wait, which would only spin inside the browser's frame. The game's
    // frame sets the rate again if it keeps one; it is put back for the game either way.
    const int target = Time::targetFrameRate;
    if (target > 0) {
        const double now = emscripten_get_now() / 1000.0;
        const double period = 1.0 / target;
        if (loop->nextDue > 0.0 && now < loop->nextDue - period * 0.25) return;
        // Far behind (a hidden tab, a stall): count again from now.
        loop->nextDue = loop->nextDue <= 0.0 || now - loop->nextDue > period * 4.0 ? now + period : loop->nextDue + period;
    }
    Time::targetFrameRate = 0;
    loop->frame();
    if (Time::targetFrameRate == 0) Time::targetFrameRate = target;
    if (!loop->firstDrawn) {
        loop->firstDrawn = true;
        // For the page and its tests: when the game's first frame was on the screen.
        EM_ASM({
            Module.mizzaraFirstFrame = performance.now();
            console.log('Mizzara: first frame after ' + Math.round(Module.mizzaraFirstFrame) + ' ms');
            var sound = Module.SDL2 && Module.SDL2.audioContext;
            if (!sound)
                console.log('Mizzara: no sound device in this page; the game runs silently');
            else if (sound.state !== 'running')
                console.log('Mizzara: sound device open (' + sound.sampleRate + ' Hz); it starts at the first touch, click or key');
        });
    }
}

} // namespace

void BrowserLoop::Run(std::function<void()> frame, std::function<bool()> done) {
    // Kept for the life of the page.
    auto* loop = new Loop{std::move(frame), std::move(done)};
    emscripten_set_main_loop_arg(Step, loop, 0, 1);
    std::abort(); // not reached: the call above leaves main for the browser's loop
}

} // namespace mz
