#pragma once
// How a tutorial reuses a level piece whose behaviour it plays differently: the episode's own
// builder makes the piece (its shape, body, colliders and pictures), then the tutorial's variant of
// the behaviour takes the place of the levels' one, before either has woken.
#include <string>
#include <vector>

#include "levels/format/LevelMap.h"
#include "platform/core/Engine.h"

namespace mz {

class PieceSwap {
public:
    // Puts `To` in the place of the component `From` of the object.
    template <class From, class To>
    static To* Replace(GameObject* obj) {
        From* old = obj ? obj->GetComponent<From>() : nullptr;
        if (!old) throw LevelFileError("the piece " + (obj ? obj->name : std::string("?")) + " has no component to replace");
        To* fresh = obj->AddComponent<To>();
        obj->RemoveComponent(old);
        return fresh;
    }

    // How many objects the scene has now, to find what a builder makes next.
    static std::size_t Mark() { return Engine::Get().Objects().size(); }

    // The root object of this name made since the mark; LevelFileError when the builder made none.
    static GameObject* MadeSince(std::size_t mark, const std::string& name) {
        const std::vector<GameObject*> all = Engine::Get().Objects();
        for (std::size_t i = mark; i < all.size(); ++i)
            if (all[i]->name == name && !all[i]->Parent()) return all[i];
        throw LevelFileError("the episode's builder made no '" + name + "' for the tutorial");
    }
};

} // namespace mz
