#pragma once
// Renders the built-in themes beside the game, one at a time on a thread of its own, in the order
// they were asked for; a theme the game wants to play now jumps the queue. Each result is a
// future the sound device waits on only when it has to.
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
    ThemeRenderer();
    // Finishes the theme under way; those still queued are given up (their futures hold an error).
    ~ThemeRenderer();
    ThemeRenderer(const ThemeRenderer&) = delete;
    ThemeRenderer& operator=(const ThemeRenderer&) = delete;

    std::shared_future<PcmClip> Add(const std::string& name);
    // Renders this theme next, if it is still waiting.
    void Hurry(const std::string& name);

private:
    void Work();

    struct Job {
        std::string name;
        std::promise<PcmClip> result;
    };
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> queue;
    bool stopping = false;
    std::thread worker;
};

} // namespace mz
