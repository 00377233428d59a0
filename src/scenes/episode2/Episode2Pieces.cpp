/*
 * Turns a bare object into the hanging mask box: the picture's pixel measures, scaled to the
 * piece's size, place the collider and the hinge point, and the anchor is then looked up by name
 * to complete the joint.
 */
#include "scenes/episode2/Episode2Pieces.h"

#include "levels/format/LevelObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "scenes/levels/LevelBuild.h"

namespace mz {

void Episode2Pieces::ShapeFaceMaskBox(GameObject* obj, const LevelObject& box, const LevelBuild& build, int order,
                                      const std::string& anchorKinds) {
    obj->sortingOrder = order;
    obj->AddComponent<SpriteRenderer>("face_mask_box", box.size);
    auto* body = obj->AddComponent<Rigidbody2D>();
    body->SetMass(box.Float("mass", 1.0f));
    body->SetFreezeRotation(true);
    // The picture's box body is (24,62)-(232,242) of 256; its hanging loop is at (128,24).
    auto* collider = obj->AddComponent<BoxCollider2D>();
    collider->SetSize({box.size.x * 208.0f / 256.0f, box.size.y * 180.0f / 256.0f});
    // The body's middle is row 152, 24 rows below the picture's middle at 128; y points up, hence
    // the minus.
    collider->SetOffset({0.0f, -box.size.y * 24.0f / 256.0f});
    collider->SetFriction(box.Float("friction", 0.3f));
    auto* hinge = obj->AddComponent<HingeJoint2D>();
    // Row 24 lies 104 rows above the middle, so the hinge sits 0.40625 of the height over the
    // centre.
    hinge->SetAnchor({0.0f, box.size.y * (0.5f - 24.0f / 256.0f)});
    const std::string anchorName = box.String("anchor");
    GameObject* anchor = build.Find(anchorName);
    if (!anchor) throw LevelFileError(build.map.Where(box) + ": no " + anchorKinds + " named '" + anchorName + "'");
    hinge->SetConnectedBody(anchor->GetComponent<Rigidbody2D>());
}

} // namespace mz
