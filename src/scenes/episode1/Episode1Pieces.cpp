/*
 * Builds a sliding tile as far as its picture, body and collider, and hands it back with no mover
 * attached, so the caller must add one if the tile is to slide.
 */
#include "scenes/episode1/Episode1Pieces.h"

#include <cmath>

#include "levels/format/LevelObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

namespace mz {

GameObject* Episode1Pieces::CreateTile(const LevelObject& tile, const std::string& name, const std::string& tag, bool horizontal,
                                       const std::string& sprite, int order, Vec2 exitEnd) {
    GameObject* obj = GameObject::Create(name);
    obj->tag = tag;
    obj->transform.SetPosition(tile.centre);
    obj->sortingOrder = order;
    obj->AddComponent<SpriteRenderer>(sprite, tile.size);
    auto* body = obj->AddComponent<Rigidbody2D>();
    body->SetBodyType(BodyType::Static);
    body->SetGravityScale(0.0f);
    body->SetConstraints((horizontal ? RigidbodyConstraints2D::FreezePositionY : RigidbodyConstraints2D::FreezePositionX) |
                         RigidbodyConstraints2D::FreezeRotation);
    const float spare = tileInset - redTileExitInset;
    const Vec2 gain{std::fabs(exitEnd.x) * spare, std::fabs(exitEnd.y) * spare};
    auto* box = obj->AddComponent<BoxCollider2D>();
    // Widening by the spare and shifting by half of it moves one edge only. A 2 by 1 tile with
    // exitEnd {1, 0} gets a 1.975 wide box at offset 0.0075: right edge 0.995, left edge -0.98.
    box->SetSize(Vec2{tile.size.x - 2.0f * tileInset, tile.size.y - 2.0f * tileInset} + gain);
    box->SetOffset({exitEnd.x * spare * 0.5f, exitEnd.y * spare * 0.5f});
    return obj;
}

} // namespace mz
