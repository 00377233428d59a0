#pragma once
// The page's frame loop: a browser page must hand control back after every frame, so the game's
// frames are called by the browser once per display refresh instead of from a loop of our own.
#include <functional>

namespace mz {

class BrowserLoop {
public:
    // Calls frame once per display refresh until done() says the game has quit. It never returns
    // to its caller: the caller's stack stays as it is (nothing on it is destroyed) while the
    // browser runs the frames.
    [[noreturn]] static void Run(std::function<void()> frame, std::function<bool()> done);
};

} // namespace mz
