// The page's form of the theme renderer: there are no threads in the page, so a theme is rendered
// when the game first wants to play it (Hurry), on the game's own thread, and themes never played
// are never rendered.
#include "platform/audio/ThemeRenderer.h"

#include <algorithm>

#include "platform/audio/SoundRecipes.h"

namespace mz {

// Nothing renders beside the first frame in the page anyway: held or not, a sound waits until played.
ThemeRenderer::ThemeRenderer(bool startHeld) : held(startHeld) {}

void ThemeRenderer::Release() { held = false; }

ThemeRenderer::~ThemeRenderer() = default; // the queued promises break as the queue goes

std::shared_future<PcmClip> ThemeRenderer::Add(const std::string& name) {
    queue.push_back(Job{name, {}});
    return queue.back().result.get_future().share();
}

void ThemeRenderer::Hurry(const std::string& name) {
    const auto it = std::find_if(queue.begin(), queue.end(), [&](const Job& job) { return job.name == name; });
    if (it == queue.end()) return;
    Job job = std::move(*it);
    queue.erase(it);
    job.result.set_value(SoundRecipes::Render(job.name));
}

void ThemeRenderer::Work() {}

} // namespace mz
