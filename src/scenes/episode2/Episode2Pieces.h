#pragma once
// The shapes episode 2's pieces are built with, shared by the levels and the tutorial.
#include <string>

#include "platform/core/GameObject.h"

namespace mz {

struct LevelObject;
class LevelBuild;

struct Episode2Pieces {
    // Gives the face-mask box its picture, body, collider and the hinge by which it hangs, rotation
    // frozen, from the anchor its property `anchor` names (an object published before it); a
    // missing anchor is a LevelFileError naming the box. `anchorKinds` names, for that message,
    // the pieces that can hold it.
    static void ShapeFaceMaskBox(GameObject* obj, const LevelObject& box, const LevelBuild& build, int order,
                                 const std::string& anchorKinds);
};

} // namespace mz
