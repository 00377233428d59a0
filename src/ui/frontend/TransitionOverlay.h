#pragma once
// The look of a screen's transition overlays. An entry overlay starts opaque when it is shown and
// fades away; an exit overlay wipes up from the bottom of the screen when it is shown and stays
// covering it. A story board does the entry fade at once and the exit wipe once its animation flag
// "transitionExit" turns true. The overlays never catch presses.
#include "platform/core/GameObject.h"

namespace mz {

class TransitionOverlay : public Component {
public:
    enum class Kind { Entry, Exit, Board };
    Kind kind = Kind::Entry;
    // Seconds of scaled time the fade or the wipe takes.
    float seconds = 0.6f;

    void OnEnable() override;
    void LateUpdate() override;

    // 0 while the movement starts, 1 once it is over.
    float Progress() const;
    bool Exiting() const { return exiting; }

private:
    void Apply();
    // Once the entry fade is over: the exit wipe's picture (the same picture, taller by its wavy
    // edge) is made ahead, so the frame the player leaves on does not rasterise a screenful.
    void PrepareExitWipe();
    bool exitPrepared = false;
    // How many whole pixels the exit wipe reaches above a screen of this height.
    static float ExitEdgePixels(float screenHeight);

    float elapsed = 0.0f;
    bool exiting = false;
};

} // namespace mz
