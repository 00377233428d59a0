#pragma once
// The sneeze intro of the episode-2 tutorial: the levels' intro, and besides it the worker's
// speech bubble once the sneezer runs off, and the start button when the sneezer has gone.
#include "levels/episode2/SneezeMove.h"

namespace mz {

class TutorialSneezeMove : public SneezeMove {
public:
    Ref<GameObject> playerChat;
    Ref<GameObject> startButton;

    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;
};

} // namespace mz
