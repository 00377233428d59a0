#pragma once
// Pauses the level when the window loses the focus or the app goes to the background (the
// window's focus-lost listeners), through the episode's pause menu, so the pause block of an ended level is honoured and an open pause panel
// is left as it is.
#include "platform/core/GameObject.h"

namespace mz {

class PauseMenu;

class FocusPause : public Component {
public:
    Ref<PauseMenu> pauseMenu;

    ~FocusPause() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Leave();
    int listenerId = 0;
};

} // namespace mz
