#include "app/StopSignals.h"

#include <SDL2/SDL.h>

#include <csignal>
#include <initializer_list>

namespace mz {
namespace {

volatile std::sig_atomic_t received = 0;

void OnStopSignal(int signal) {
    if (received == signal) {
        // Asked twice: the game is not getting back to its loop, so go the hard way.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    received = signal;
}

} // namespace

void StopSignals::Install() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &action, nullptr);
}

int StopSignals::Received() { return received; }

} // namespace mz
