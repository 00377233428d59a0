#pragma once
// A tile of the episode-1 tutorial: it slides under the finger exactly like a tile of the levels,
// but only while its own gate flag is open, and its move ends when it enters the trigger area of
// its move (by that area's tag). A move ends only while it is the current one, so pressing a
// finished tile again where it rests in its area changes nothing.
#include <string>

#include "levels/episode1/SlidingTile.h"

namespace mz {

class TutorialTile : public SlidingTile {
public:
    void OnTriggerEnter2D(Collider2D* other) override;

    const std::string& MoveEndTag() const { return moveEndTag; }

protected:
    TutorialTile(bool& gateFlag, std::string moveEndTrigger, bool heldAtStart)
        : SlidingTile(gateFlag, heldAtStart), gate(gateFlag), moveEndTag(std::move(moveEndTrigger)) {}
    // The steps that end this tile's move and open the next one.
    virtual void EndMove() = 0;

private:
    bool& gate;
    std::string moveEndTag;
};

} // namespace mz
