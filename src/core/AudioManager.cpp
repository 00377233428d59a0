/*
 * Plays, stops and pauses catalogue sounds by name through one backend source per entry. Awake
 * must run first because it creates the sources; until then Play finds an entry but returns
 * without a sound. Play stamps the entry with its start time and scene: the time feeds the restart
 * guard, and the scene lets Update stop a looping effect once another scene is active. Requests
 * are traced before the name lookup, so unknown names show up in the trace too.
 */
#include "core/AudioManager.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"

namespace mz {
namespace {

// A null name marks an operation on all sounds; the event then has no name key.
void TraceSound(const char* op, const std::string* name) {
    nlohmann::json event = {{"event", "sound"}, {"op", op}};
    if (name) event["name"] = *name;
    Trace::Emit(std::move(event));
}

void NotFound(const std::string& name) { Log::Warning("Sound: " + name + " not found!"); }

// Paused counts as sounding, so Update and Play also stop a paused loop, which UnPauseAll could
// otherwise bring back later.
bool Sounding(const Sound& s) { return s.source && (s.source->IsPlaying() || s.source->IsPaused()); }

// A siren or a bubbling loop goes on until it is stopped; these belong to their scene.
bool LoopingEffect(const Sound& s) { return s.kind == SoundKind::Effect && s.loop; }

} // namespace

// A second manager returns before CreateSources, so it neither makes sources of its own nor
// replaces instance.
void AudioManager::Awake() {
    if (instance && instance.Get() != this) {
        GameObject::Destroy(gameObject);
        return;
    }
    instance = this;
    GameObject::DontDestroyOnLoad(gameObject);
    CreateSources();
}

void AudioManager::Update() {
    if (instance.Get() != this) return;
    AudioBackend::Current().Update();
    const std::string& scene = SceneName();
    for (Sound& s : sounds)
        if (LoopingEffect(s) && s.startedInScene != scene && Sounding(s)) s.source->Stop();
}

// The result is a reference, so the fallback name is static and outlives the call.
const std::string& AudioManager::SceneName() const {
    static const std::string noScene;
    return gameObject && gameObject->engine ? gameObject->engine->ActiveSceneName() : noScene;
}

void AudioManager::CreateSources() {
    AudioBackend& backend = AudioBackend::Current();
    for (Sound& s : sounds) {
        // A clip already set on the entry is kept. An entry without a valid clip still gets its
        // source, so later calls need no special case.
        if (!s.clip.valid) s.clip = backend.LoadClip(s.name);
        if (!s.clip.valid) Log::Warning("Sound: no clip for " + s.name + "; it stays silent");
        s.source = backend.CreateSource();
        s.source->SetClip(s.clip);
        s.source->SetVolume(s.volume);
        s.source->SetPitch(s.pitch);
        s.source->SetLoop(s.loop);
    }
}

Sound* AudioManager::Find(const std::string& name) {
    for (Sound& s : sounds)
        if (s.name == name) return &s;
    return nullptr;
}

const Sound* AudioManager::Find(const std::string& name) const {
    for (const Sound& s : sounds)
        if (s.name == name) return &s;
    return nullptr;
}

bool AudioManager::IsPlaying(const std::string& name) const {
    const Sound* s = Find(name);
    return s && s->source && s->source->IsPlaying();
}

void AudioManager::Play(const std::string& name) {
    TraceSound("play", &name);
    Sound* s = Find(name);
    if (!s) return NotFound(name);
    if (!s->source) return;
    const double now = Time::unscaledTime;
    // With a start at 2.00 s, a request at 2.10 s returns here and one at 2.20 s starts over.
    // Returning leaves startedAt untouched, so the guard runs from the last real start, not the
    // last request. An effect that has already ended restarts at once.
    if (s->kind == SoundKind::Effect && s->source->IsPlaying() && s->startedAt >= 0.0 &&
        now - s->startedAt < restartGuard)
        return;
    // Effects that do not loop are left to ring out over the new theme.
    if (s->kind == SoundKind::Music)
        for (Sound& other : sounds)
            if (&other != s && (other.kind == SoundKind::Music || LoopingEffect(other)) && Sounding(other))
                other.source->Stop();
    s->source->Play();
    s->startedAt = now;
    s->startedInScene = SceneName();
    // A theme takes a moment to render the first time it is played: the one that usually comes
    // next is rendered beside this one, so it starts at once when its scene asks for it.
    if (s->kind == SoundKind::Music) {
        const std::string next = FollowingTheme(name);
        if (!next.empty()) AudioBackend::Current().Prepare(next);
    }
}

std::string AudioManager::FollowingTheme(const std::string& theme) {
    if (theme == "GameMusic") return "LevelMusic1";
    if (theme == "LevelMusic1") return "LevelMusic2";
    if (theme == "LevelMusic2") return "LevelMusic1";
    if (theme == "StoryMusic") return "GameMusic";
    return {};
}

void AudioManager::StopPlaying(const std::string& sound) {
    TraceSound("stop", &sound);
    Sound* s = Find(sound);
    if (!s) return NotFound(sound);
    if (s->source) s->source->Stop();
}

void AudioManager::PauseAll() {
    TraceSound("pause_all", nullptr);
    for (Sound& s : sounds)
        if (s.source) s.source->Pause();
}

void AudioManager::UnPauseAll() {
    TraceSound("unpause_all", nullptr);
    for (Sound& s : sounds)
        if (s.source && s.source->IsPaused()) s.source->UnPause();
}

void AudioManager::StopPlayingAll() {
    TraceSound("stop_all", nullptr);
    for (Sound& s : sounds)
        if (s.source) s.source->Stop();
}

void AudioManager::AddToDump(nlohmann::json& out) const {
    nlohmann::json playing = nlohmann::json::array();
    nlohmann::json paused = nlohmann::json::array();
    for (const Sound& s : sounds) {
        // Entries without a source appear in neither list.
        if (!s.source) continue;
        if (s.source->IsPlaying()) playing.push_back(s.name);
        if (s.source->IsPaused()) paused.push_back(s.name);
    }
    out["playing"] = playing;
    out["paused"] = paused;
    out["instance"] = instance.Get() == this;
}

} // namespace mz
