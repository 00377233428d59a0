/*
 * Carries a screen change through two calls: SwapOverlays marks the change as begun and swaps the
 * overlays, then Load asks the engine for the scene. Both Load overloads end in one helper that
 * undoes the first call when the engine refuses. Available answers beforehand without starting
 * anything.
 */
#include "ui/frontend/ScreenChange.h"

#include "platform/core/Engine.h"
#include "ui/level/MenuActions.h"

namespace mz {
namespace {

bool Settle(bool accepted, GameObject* transitionEffect, GameObject* transitionExitEffect) {
    if (!accepted) {
        MenuActions::CallOffSceneChange();
        if (transitionExitEffect) transitionExitEffect->SetActive(false);
        if (transitionEffect) transitionEffect->SetActive(true);
    }
    return accepted;
}

} // namespace

void ScreenChange::SwapOverlays(GameObject* transitionEffect, GameObject* transitionExitEffect, const std::string& nextScene) {
    MenuActions::BeginSceneChange(nextScene);
    if (transitionEffect) transitionEffect->SetActive(false);
    if (transitionExitEffect) transitionExitEffect->SetActive(true);
}

bool ScreenChange::Load(const std::string& scene, GameObject* transitionEffect, GameObject* transitionExitEffect) {
    Engine& engine = Engine::Get();
    engine.LoadScene(scene);
    // Whether a load is pending right after the request serves as the engine's answer.
    return Settle(engine.LoadPending(), transitionEffect, transitionExitEffect);
}

bool ScreenChange::Load(int sceneIndex, GameObject* transitionEffect, GameObject* transitionExitEffect) {
    Engine& engine = Engine::Get();
    engine.LoadScene(sceneIndex);
    return Settle(engine.LoadPending(), transitionEffect, transitionExitEffect);
}

bool ScreenChange::Available(const std::string& scene) {
    const Engine& engine = Engine::Get();
    const int index = engine.SceneIndex(scene);
    // The index is tested first, because a negative one cast to size_t would become a huge
    // subscript.
    return index >= 0 && static_cast<bool>(engine.SceneList()[static_cast<std::size_t>(index)].builder);
}

} // namespace mz
