#pragma once
// Renders built-in sounds beside the game (the themes on one, the effects on another), one at a
// time on a thread of its own, in the order they were asked for; a sound the game wants to play
// now jumps the queue. Every sound comes packed (PcmClip::packed). Each result is a future the sound
// device waits on only when it has to. A renderer made held queues what it is given and starts on
// it once released, so the game's first frame does not share the processor with it.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <string>
#include <thread>

#include "platform/audio/Synth.h"

namespace mz {

class ThemeRenderer {
public:
    explicit ThemeRenderer(bool held = false);
    // Gives up the sound under way at its next note and those still queued (their futures hold an
    // error), so closing the game never waits for a minute of music.
    ~ThemeRenderer();
    ThemeRenderer(const ThemeRenderer&) = delete;
    ThemeRenderer& operator=(const ThemeRenderer&) = delete;

    std::shared_future<PcmClip> Add(const std::string& name);
    // Renders this theme next, if it is still waiting.
    void Hurry(const std::string& name);
    // Lets a held renderer start; does nothing to one already working.
    void Release();

private:
    void Work();

    struct Job {
        std::string name;
        std::promise<PcmClip> result;
    };
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> queue;
    std::atomic<bool> stopping{false};
    bool held = false;
    std::thread worker;
};

} // namespace mz
