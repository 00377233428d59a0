#pragma once
// A breakable box of episode 2 ("Box"): it knocks and shakes when the ball hits it, falls through
// and is gone a second after it lands on the floor ("Liquid Destroyer"), and breaks at once on a
// saw. The ball comes to rest on it like on a platform.
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace mz {

class BoxCollider : public Component {
public:
    Ref<Animator> camAnim;
    // Put where the box breaks on a saw; may be empty.
    Prefab boxWreckEffect;

    void Start() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnCollisionStay2D(const Collision2D& collision) override;
    void OnCollisionExit2D(const Collision2D& collision) override;

private:
    void CameraShake();
};

} // namespace mz
