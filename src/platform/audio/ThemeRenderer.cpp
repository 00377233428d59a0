#include "platform/audio/ThemeRenderer.h"

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/audio/SoundRecipes.h"

namespace mz {

ThemeRenderer::ThemeRenderer(bool startHeld) : held(startHeld), worker([this] { Work(); }) {}

void ThemeRenderer::Release() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!held) return;
        held = false;
    }
    wake.notify_all();
}


ThemeRenderer::~ThemeRenderer() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    worker.join();
}

std::shared_future<PcmClip> ThemeRenderer::Add(const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex);
    queue.push_back(Job{name, {}});
    std::shared_future<PcmClip> result = queue.back().result.get_future().share();
    wake.notify_all();
    return result;
}

void ThemeRenderer::Hurry(const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex);
    const auto it = std::find_if(queue.begin(), queue.end(), [&](const Job& job) { return job.name == name; });
    if (it == queue.end() || it == queue.begin()) return;
    Job job = std::move(*it);
    queue.erase(it);
    queue.push_front(std::move(job));
}

void ThemeRenderer::Work() {
    Synth::WatchAbandon(&stopping);
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [this] { return stopping || (!held && !queue.empty()); });
            if (stopping) return; // the queued promises break as the queue goes
            job = std::move(queue.front());
            queue.pop_front();
        }
        try {
            // Packed: a third of the 16-bit frames is held, and for a theme no buffer of its
            // whole 16-bit frames is made.
            job.result.set_value(SoundRecipes::Render(job.name, true));
        } catch (const Synth::Abandoned&) {
            return; // the promise breaks as the job goes
        }
#if defined(__GLIBC__)
        // A theme's working buffers (float channels, echo copies) are freed by now; hand the
        // pages back, so they do not stay resident beside the finished clips.
        malloc_trim(0);
#endif
    }
}

} // namespace mz
