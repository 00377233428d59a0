#pragma once
// The hint control of an episode-1 level (`ShowHint`): searches the board as it stands now for a
// shortest way to the button, outlines the tile of its first move and lets the finger picture
// glide along that move twice. A hint costs its price in seconds of the level countdown (never
// below 1 s), shown for a moment beside the countdown. Refused before "GO!", after the level ends
// and while a tile moves.
#include <optional>

#include "levels/format/ep1/Board.h"
#include "platform/core/GameObject.h"

namespace mz {

class HintPrice;
class RedButton;
class TileBoard;

class BoardHint : public Component {
public:
    Ref<TileBoard> board;
    Ref<RedButton> controller;
    // Takes the price off the countdown and shows the "−5".
    Ref<HintPrice> cost;

    void ShowHint();
    // The first move of a shortest way from the board as it stands, if there is one.
    std::optional<ep1::Move> NextMove() const;
};

} // namespace mz
