#pragma once
// The stop requests of the system: SIGTERM (a service manager, `timeout`, a CI cancel), SIGINT
// (Ctrl+C) and SIGHUP (the terminal went away). The handler only notes the signal; the frame loop
// of either run mode looks at it between frames and ends the game cleanly, so a save is never cut
// in half. A second signal of the same kind ends the process at once, for a game that no longer
// reaches its loop.
namespace mz {

class StopSignals {
public:
    // Installs the handlers (and keeps SDL from installing its own, which only a window reads).
    static void Install();
    // The signal that asked to stop, or 0.
    static int Received();
    // The exit code of a run stopped by that signal: 128 + its number, as a shell reports it.
    static int ExitCode() { return 128 + Received(); }
};

} // namespace mz
