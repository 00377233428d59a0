/*
 * Turns the solver's first move into a picture on the board: the centre of the tile before and
 * after that move gives the two ends of the finger's glide. No solution is kept between calls, so
 * each hint solves the board afresh.
 */
#include "levels/episode1/BoardHint.h"

#include "levels/episode1/RedButton.h"
#include "levels/episode1/TileBoard.h"
#include "levels/format/ep1/Solver.h"
#include "levels/hints/HintGlide.h"
#include "levels/hints/HintPrice.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"

namespace mz {

std::optional<ep1::Move> BoardHint::NextMove() const {
    if (!board) return std::nullopt;
    const ep1::Solution way = ep1::Solver(board->Current()).Solve();
    // front() needs a path with at least one move, so a board that needs none gives no hint, like
    // an unsolvable one.
    if (!way.solvable || way.path.empty()) return std::nullopt;
    return way.path.front();
}

void BoardHint::ShowHint() {
    if (!board || !controller || !RedButton::isCounting || RedButton::disablePausing || Time::TimeScale() == 0.0f || board->AnyTileMoving()) {
        Log::Info("No hint now");
        return;
    }
    const std::optional<ep1::Move> move = NextMove();
    // Leaving here comes before the charge, so a hint that can't be given costs no time.
    if (!move) return;
    const ep1::Board now = board->Current();
    // The move is applied to a copy; the real tiles stay where they are.
    ep1::Board after = now;
    after.Apply(*move);
    const ep1::Tile& tile = now.tiles[static_cast<std::size_t>(move->tile)];
    const Vec2 from = board->CentreOf(tile);
    const Vec2 to = board->CentreOf(after.tiles[static_cast<std::size_t>(move->tile)]);
    const bool horizontal = tile.axis == ep1::Axis::Horizontal;
    const Vec2 size{horizontal ? static_cast<float>(tile.length) : 1.0f, horizontal ? 1.0f : static_cast<float>(tile.length)};

    GameObject* outline = GameObject::Create("hintOutline");
    outline->transform.SetPosition(from);
    outline->sortingOrder = HintGlide::sortingOrder;
    outline->AddComponent<SpriteRenderer>("hint_outline", size + Vec2{0.12f, 0.12f});

    HintGlide* glide = HintGlide::Create(from, to);
    glide->companions.emplace_back(outline);

    if (cost) cost->Charge(controller->countDownTimer);
}

} // namespace mz
