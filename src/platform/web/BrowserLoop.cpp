#include "platform/web/BrowserLoop.h"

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

void Step(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    if (loop->done()) {
        emscripten_cancel_main_loop();
        Log::Info("The game has quit");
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
