#include "platform/web/BrowserLoop.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstdlib>
#include <utility>

#include "platform/core/Log.h"

namespace mz {
namespace {

struct Loop {
    std::function<void()> frame;
    std::function<bool()> done;
    bool firstDrawn = false;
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
    loop->frame();
    if (!loop->firstDrawn) {
        loop->firstDrawn = true;
        // For the page and its tests: when the game's first frame was on the screen.
        EM_ASM({
            Module.mizzaraFirstFrame = performance.now();
            console.log('Mizzara: first frame after ' + Math.round(Module.mizzaraFirstFrame) + ' ms');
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
