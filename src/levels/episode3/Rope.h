#pragma once
// A rope of episode 3: when the scene starts it builds its chain of links (each a body tagged
// "Link" with a hinge to the one above) from its hook down to the object hanging at its end. A
// cut link is destroyed; the parts below it no longer hang from the hook.
#include <vector>

#include "platform/core/GameObject.h"

namespace mz {

class Rigidbody2D;
class Weight;

class Rope : public Component {
public:
    // The fixed point the first link hangs from.
    Ref<Rigidbody2D> hook;
    // One link: a body with a hinge joint and a collider, tagged "Link". It is made at the position
    // GenerateRope gives, under the rope's object, its top joint at its hinge anchor.
    Prefab linkPrefab;
    Ref<Weight> weight;
    // How many links; 0 or less builds no rope.
    int links = 0;
    // Hinge to hinge along one link, world units; the links are laid from the hook towards the
    // weight's end of the rope this far apart.
    float linkLength = 0.25f;

    void Start() override;
    void GenerateRope();

    // The links made by GenerateRope, in order from the hook; a cut one reads as null.
    const std::vector<Ref<GameObject>>& Links() const { return chain; }
    bool Generated() const { return generated; }

private:
    std::vector<Ref<GameObject>> chain;
    bool generated = false;
};

} // namespace mz
