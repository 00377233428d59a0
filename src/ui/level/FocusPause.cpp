/*
 * Holds one focus-lost listener from OnEnable() until the component is disabled, destroyed or
 * destructed, whichever comes first; a listenerId of 0 means none is registered, which makes
 * repeated calls harmless.
 */
#include "ui/level/FocusPause.h"

#include "platform/render/Window.h"
#include "ui/level/MenuActions.h"
#include "ui/level/PauseMenu.h"

namespace mz {

void FocusPause::OnEnable() {
    if (listenerId != 0) return;
    Ref<FocusPause> self(this);
    listenerId = Window::onFocusLost.Add([self] {
        if (!self || !self->IsActiveAndEnabled()) return;
        // Leaving for another scene, the level is not paused over the change.
        if (MenuActions::SceneChangeUnderway()) return;
        PauseMenu* menu = self->pauseMenu.Get();
        // Pause() does not check for an open panel itself; without this test it would click again.
        if (menu && !menu->IsPaused()) menu->Pause();
    });
}

FocusPause::~FocusPause() { Leave(); }
void FocusPause::OnDisable() { Leave(); }
void FocusPause::OnDestroy() { Leave(); }

void FocusPause::Leave() {
    if (listenerId != 0) Window::onFocusLost.Remove(listenerId);
    listenerId = 0;
}

} // namespace mz
