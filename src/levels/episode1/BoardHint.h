#pragma once
// The hint control of an episode-1 level (`ShowHint`): searches the board as it stands now for a
// shortest way to the button, outlines the tile of its first move and lets the finger picture
// glide along that move twice. A hint costs `price` seconds of the level countdown (never below
// 1 s), shown for a moment beside the countdown. Refused before "GO!", after the level ends and
// while a tile moves.
#include <optional>

#include "levels/format/ep1/Board.h"
#include "platform/core/GameObject.h"

namespace mz {

class RedButton;
class Text;
class TileBoard;

class BoardHint : public Component {
public:
    static constexpr float price = 5.0f; // seconds

    Ref<TileBoard> board;
    Ref<RedButton> controller;
    // "−5", shown for a moment beside the countdown.
    Ref<GameObject> hintPenalty;

    void ShowHint();
    // The first move of a shortest way from the board as it stands, if there is one.
    std::optional<ep1::Move> NextMove() const;

private:
    Sequence ShowPenalty();
};

// Glides the finger picture from one point to another, `passes` times, then removes itself and
// the outline it was shown with.
class HintGlide : public Component {
public:
    static constexpr float passSeconds = 0.9f;
    static constexpr float restSeconds = 0.3f;

    Vec2 from{};
    Vec2 to{};
    int passes = 2;
    Ref<GameObject> outline;

    void Update() override;

private:
    float elapsed = 0.0f; // seconds of scaled time
};

} // namespace mz
