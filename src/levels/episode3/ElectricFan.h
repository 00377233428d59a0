#pragma once
// A fan with turning blades: an object tagged "Red Tile" that enters its air stream is stopped and
// then blown sideways once.
#include "platform/core/GameObject.h"

namespace mz {

class ElectricFan : public Component {
public:
    // The sideways force, mass · world units per second squared; positive blows to world +x.
    float fanforce = 300.0f;
    float rotationSpeed = 720.0f; // degrees per second
    Ref<GameObject> fanRotate;

    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;

private:
    bool startRotation = true;
};

} // namespace mz
