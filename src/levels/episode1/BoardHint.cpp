#include "levels/episode1/BoardHint.h"

#include <algorithm>
#include <cmath>

#include "levels/episode1/RedButton.h"
#include "levels/episode1/TileBoard.h"
#include "levels/format/ep1/Solver.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"

namespace mz {
namespace {

constexpr int kHintOrder = 40;
const Vec2 kFingerSize{0.9f, 0.9f};
// The fingertip in the finger picture (256 x 256 units, pivot from the bottom-left).
const Vec2 kFingertip{108.0f / 256.0f, 1.0f - 14.0f / 256.0f};

float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

} // namespace

std::optional<ep1::Move> BoardHint::NextMove() const {
    if (!board) return std::nullopt;
    const ep1::Solution way = ep1::Solver(board->Current()).Solve();
    if (!way.solvable || way.path.empty()) return std::nullopt;
    return way.path.front();
}

void BoardHint::ShowHint() {
    if (!board || !controller || !RedButton::isCounting || RedButton::disablePausing || Time::TimeScale() == 0.0f || board->AnyTileMoving()) {
        Log::Info("No hint now");
        return;
    }
    const std::optional<ep1::Move> move = NextMove();
    if (!move) return;
    const ep1::Board now = board->Current();
    ep1::Board after = now;
    after.Apply(*move);
    const ep1::Tile& tile = now.tiles[static_cast<std::size_t>(move->tile)];
    const Vec2 from = board->CentreOf(tile);
    const Vec2 to = board->CentreOf(after.tiles[static_cast<std::size_t>(move->tile)]);
    const bool horizontal = tile.axis == ep1::Axis::Horizontal;
    const Vec2 size{horizontal ? static_cast<float>(tile.length) : 1.0f, horizontal ? 1.0f : static_cast<float>(tile.length)};

    GameObject* outline = GameObject::Create("hintOutline");
    outline->transform.SetPosition(from);
    outline->sortingOrder = kHintOrder;
    outline->AddComponent<SpriteRenderer>("hint_outline", size + Vec2{0.12f, 0.12f});

    GameObject* finger = GameObject::Create("FingerDrag");
    finger->transform.SetPosition(from);
    finger->sortingOrder = kHintOrder + 1;
    auto* art = finger->AddComponent<SpriteRenderer>("finger_hint", kFingerSize);
    art->pivot = kFingertip;
    auto* glide = finger->AddComponent<HintGlide>();
    glide->from = from;
    glide->to = to;
    glide->outline = outline;

    controller->countDownTimer = std::max(1.0f, controller->countDownTimer - price);
    StartCoroutine(ShowPenalty());
}

Sequence BoardHint::ShowPenalty() {
    if (!hintPenalty) co_return;
    hintPenalty->SetActive(true);
    co_await WaitForSeconds{1.2f};
    if (hintPenalty) hintPenalty->SetActive(false);
}

void HintGlide::Update() {
    elapsed += Time::deltaTime;
    const float lap = passSeconds + restSeconds;
    const int pass = static_cast<int>(elapsed / lap);
    if (pass >= passes) {
        if (outline) GameObject::Destroy(outline.Get());
        GameObject::Destroy(gameObject);
        return;
    }
    const float t = std::min(1.0f, std::fmod(elapsed, lap) / passSeconds);
    transform().SetPosition(from + (to - from) * Smooth(t));
}

} // namespace mz
