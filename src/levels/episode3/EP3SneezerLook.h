#pragma once
// The sneezing character's look from its flags: walking ("isMove", two frames and a bob) or
// sneezing ("isSneeze", with the germ cloud); standing otherwise.
#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace mz {

class EP3SneezerLook : public Component {
public:
    Ref<SpriteRenderer> body;
    // The germ cloud shown while sneezing.
    Ref<GameObject> cloud;
    void Start() override;
    void LateUpdate() override;
    const std::string& Pose() const { return pose; }

private:
    Ref<Animator> animator;
    std::string pose;
    float clock = 0.0f;
};

} // namespace mz
