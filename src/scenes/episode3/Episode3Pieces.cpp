/*
 * Assembles the game objects of an episode-3 level: the builders create an object, place it, give
 * it art and physics, then add the behaviour component and fill in its fields. Order matters in
 * two places: a rope is measured between a hook and a weight that already stand in position, and
 * the sneezer looks up the worker's heads by child name. Many pivots and collider sizes are
 * fractions of the artwork's pixels, so art and physics scale together. Rope links and effects are
 * handed on as prefabs, functions that create one object per call.
 */
#include "scenes/episode3/Episode3Pieces.h"

#include <algorithm>
#include <cmath>

#include "levels/episode1/ContactEffects.h"
#include "levels/episode3/ElectricFan.h"
#include "levels/episode3/FaceShield.h"
#include "levels/episode3/LinkCollideSaw.h"
#include "levels/episode3/PushCollider.h"
#include "levels/episode3/Rope.h"
#include "levels/episode3/RopeCord.h"
#include "levels/episode3/Saw1.h"
#include "levels/episode3/Saw2.h"
#include "levels/episode3/ShieldWorkerLook.h"
#include "levels/episode3/SneezeMoveEP3.h"
#include "levels/episode3/EP3SneezerLook.h"
#include "levels/episode3/SpringPadLook.h"
#include "levels/episode3/Weight.h"
#include "levels/looks/AlphaPulseLook.h"
#include "levels/looks/EffectBurstLook.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

namespace mz {
namespace {

// `at` is a world position even under a parent: callers pass the parent's own place to put the
// child right on it. The renderer is returned so that the caller can still set pivot and flip, or
// reach the object.
SpriteRenderer* Sprite(GameObject* parent, const std::string& name, const std::string& sprite, Vec2 at, Vec2 size, int order) {
    GameObject* obj = GameObject::Create(name, parent);
    obj->transform.SetPosition(at);
    obj->sortingOrder = order;
    return obj->AddComponent<SpriteRenderer>(sprite, size);
}

} // namespace

// Acts on the world that is current at the time of the call; the level scene calls it before it
// builds any piece.
void Episode3Pieces::SetUpWorld() { PhysicsWorld::Current().SetSolverIterations(velocityIterations, positionIterations); }

Rigidbody2D* Episode3Pieces::Hook(const std::string& name, Vec2 at) {
    GameObject* hook = GameObject::Create(name);
    hook->transform.SetPosition(at);
    hook->sortingOrder = kHook;
    auto* art = hook->AddComponent<SpriteRenderer>("rope_anchor", Vec2{0.5f, 0.5f});
    // Pivots count from the bottom and pixel rows from the top, hence 1 - row / height: row 88 of
    // 128 gives 0.3125 and puts the ring on the body's origin.
    art->pivot = {0.5f, 1.0f - 88.0f / 128.0f}; // the ring
    auto* body = hook->AddComponent<Rigidbody2D>();
    // Static, so the pull of the rope cannot move it.
    body->SetBodyType(BodyType::Static);
    return body;
}

// The collider keeps the fixed link length, whatever spacing BuildRope works out for the rope.
Prefab Episode3Pieces::LinkPrefab() {
    return [](Vec2 position, GameObject* parent) {
        GameObject* link = GameObject::Create("Link", parent);
        link->tag = "Link";
        link->sortingOrder = kLinks;
        link->transform.SetPosition(position);
        auto* body = link->AddComponent<Rigidbody2D>();
        body->SetMass(linkMass);
        body->SetLinearDamping(0.05f);
        body->SetAngularDamping(0.5f);
        auto* box = link->AddComponent<BoxCollider2D>();
        box->SetSize({linkWidth, linkLength});
        // The link's own layer first, then the one it meets. The saw's edge trigger has the
        // mirrored pair; the two must stay matched or saws no longer notice ropes.
        box->SetCollisionFilter(linkLayer, sawEdgeLayer);
        auto* hinge = link->AddComponent<HingeJoint2D>();
        // The hinge sits at the link's top end, 0.125 above its centre. Which body it joins is not
        // set here.
        hinge->SetAnchor({0.0f, linkLength * 0.5f});
        return link;
    };
}

// Rounds to the nearest whole link: 3.1 / 0.25 = 12.4 gives 12. The minimum of 1 keeps BuildRope's
// division by the count valid for a length of 0.
int Episode3Pieces::LinksFor(float length) { return std::max(1, static_cast<int>(std::lround(length / linkLength))); }

Rope* Episode3Pieces::BuildRope(const std::string& name, Rigidbody2D* hook, Weight* weight) {
    GameObject* obj = GameObject::Create(name);
    const Vec2 top = hook ? hook->gameObject->transform.Position() : Vec2{};
    obj->transform.SetPosition(top);
    obj->sortingOrder = kCord;
    auto* rope = obj->AddComponent<Rope>();
    rope->hook = hook;
    rope->weight = weight;
    rope->linkPrefab = LinkPrefab();
    // Measured once, so hook and weight must be in place before this call. Without a weight the
    // length is 1 unit, which gives 4 links.
    const float length = weight ? Vec2::Distance(top, weight->transform().Position()) : 1.0f;
    // For 3.1 units and 12 links the spacing set below becomes about 0.258 instead of 0.25.
    rope->links = LinksFor(length);
    // The links share the span exactly, so the rope hangs just taut.
    rope->linkLength = length / static_cast<float>(rope->links);
    auto* cord = obj->AddComponent<RopeCord>();
    cord->rope = rope;
    return rope;
}

// `at` is the ring, not the picture's middle. The level scene derives it from a rectangle's centre
// with the same 20 / 256 as the pivot here, so the two must change together; for side 1 the ring
// lies 0.42 above the centre.
Weight* Episode3Pieces::BuildWeight(const std::string& name, Vec2 at, float side, float mass) {
    // The object's origin is the ring on top, where the rope holds it.
    GameObject* obj = GameObject::Create(name);
    obj->transform.SetPosition(at);
    obj->sortingOrder = kWeight;
    obj->tag = "Weight";
    auto* art = obj->AddComponent<SpriteRenderer>("weight", Vec2{side, side});
    art->pivot = {0.5f, 1.0f - 20.0f / 256.0f};
    auto* body = obj->AddComponent<Rigidbody2D>();
    body->SetMass(mass);
    body->SetAngularDamping(0.5f);
    auto* box = obj->AddComponent<BoxCollider2D>();
    // For side 1 the box is 0.78 wide and 0.59 high, and its centre lies 0.56 below the ring, so
    // it spans from about 0.27 to 0.85 below the origin.
    box->SetSize({side * 200.0f / 256.0f, side * 150.0f / 256.0f});
    box->SetOffset({0.0f, -side * (163.0f - 20.0f) / 256.0f});
    box->SetFriction(0.5f);
    auto* weight = obj->AddComponent<Weight>();
    // Half a standard link, 0.125, not half of the rope's adjusted spacing.
    weight->distanceFromRopeEnd = linkLength * 0.5f;
    return weight;
}

// The Weight component is what lets a rope hold the shield: the level scene fetches it from this
// object and lists it among the weights.
FaceShield* Episode3Pieces::BuildShield(Vec2 at, int levelID, float budgetSeconds) {
    GameObject* obj = GameObject::Create("FaceShield");
    obj->tag = "Red Tile";
    obj->transform.SetPosition(at);
    obj->sortingOrder = kShield;
    obj->AddComponent<SpriteRenderer>("face_shield", Vec2{0.9f, 0.9f});
    auto* body = obj->AddComponent<Rigidbody2D>();
    body->SetMass(1.0f);
    body->SetAngularDamping(0.8f);
    auto* box = obj->AddComponent<BoxCollider2D>();
    box->SetSize({0.9f * 208.0f / 256.0f, 0.9f * 218.0f / 256.0f});
    box->SetFriction(0.6f);
    auto* weight = obj->AddComponent<Weight>();
    weight->distanceFromRopeEnd = linkLength * 0.5f;
    auto* shield = obj->AddComponent<FaceShield>();
    shield->levelID = levelID;
    // Starts at the full budget; the level scene reads this same field as the seconds left.
    shield->counDTimer = budgetSeconds;
    shield->wreckEffect = Effect("wreckEffect", "face_shield_broken", 1.0f);
    return shield;
}

// Has a collider but no Rigidbody2D, so nothing pushes it. The rotation is set on the object and
// turns picture and collider together.
GameObject* Episode3Pieces::BuildBlock(const std::string& name, Vec2 centre, Vec2 size, float rotation) {
    GameObject* obj = GameObject::Create(name);
    obj->transform.SetPosition(centre);
    obj->transform.SetRotation(rotation);
    obj->sortingOrder = kLedge;
    obj->AddComponent<SpriteRenderer>("ledge", size);
    auto* box = obj->AddComponent<BoxCollider2D>();
    box->SetSize(size);
    box->SetFriction(0.6f);
    return obj;
}

GameObject* Episode3Pieces::BuildFloor(const std::string& name, Vec2 centre, Vec2 size) {
    GameObject* obj = GameObject::Create(name);
    obj->tag = "Liquid Destroyer";
    obj->transform.SetPosition(centre);
    // One above the ledges, so the strip covers a block where they overlap.
    obj->sortingOrder = kLedge + 1;
    obj->AddComponent<SpriteRenderer>("floor_hazard", size);
    obj->AddComponent<BoxCollider2D>()->SetSize(size);
    return obj;
}

// Beam and saw are separate objects, and only the saw is returned. `sawStartX` is a world x, not
// an offset from the beam.
GameObject* Episode3Pieces::BuildSaw(const std::string& name, Vec2 beamCentre, float beamLength, float sawStartX, bool below, float speed) {
    const float beamThickness = 0.25f;
    const float radius = 0.42f;
    GameObject* beam = GameObject::Create(name + "Beam");
    beam->transform.SetPosition(beamCentre);
    beam->sortingOrder = kBeam;
    beam->AddComponent<SpriteRenderer>("saw_beam", Vec2{beamLength, beamThickness});
    beam->AddComponent<BoxCollider2D>()->SetSize({beamLength, beamThickness});

    // Half the beam (0.125), the radius (0.42) and a gap of 0.02 put the saw's centre 0.565 from
    // the beam's centre line; without the gap the rim would touch the beam.
    const float rideY = beamCentre.y + (below ? -1.0f : 1.0f) * (beamThickness * 0.5f + radius + 0.02f);
    GameObject* saw = GameObject::Create(name);
    saw->tag = "Saw";
    saw->transform.SetPosition({sawStartX, rideY});
    saw->sortingOrder = kSaw;
    auto* body = saw->AddComponent<Rigidbody2D>();
    body->SetBodyType(BodyType::Kinematic);
    saw->AddComponent<CircleCollider2D>()->SetRadius(radius);
    // A second circle, 0.03 larger than the solid one, for rope links alone. As a trigger it
    // reports contact without pushing the rope aside.
    auto* edge = saw->AddComponent<CircleCollider2D>();
    edge->SetRadius(radius + 0.03f);
    edge->SetTrigger(true);
    edge->SetCollisionFilter(sawEdgeLayer, linkLayer);
    saw->AddComponent<LinkCollideSaw>()->RopeWreckEffect = Effect("RopeWreckEffect", "rope_wreck", 0.8f);
    // Scaling by 256 / 232 draws the picture 0.93 wide for a collider 0.84 across. The blade is
    // its own child, so turning it does not swing the detection points round.
    SpriteRenderer* blade = Sprite(saw, "sawRotate", "saw", saw->transform.Position(), {2.0f * radius * 256.0f / 232.0f, 2.0f * radius * 256.0f / 232.0f}, kSaw);
    // The markers stand 0.5 to either side, beyond the rim at 0.42, so the leading one passes the
    // beam's end before the saw does.
    GameObject* left = GameObject::Create("beamDetectionL", saw);
    left->transform.SetPosition(saw->transform.Position() + Vec2{-0.5f, 0.0f});
    GameObject* right = GameObject::Create("beamDetectionR", saw);
    right->transform.SetPosition(saw->transform.Position() + Vec2{0.5f, 0.0f});
    // The sum is 0.625. Measured from the saw's centre, that ends inside the beam, whose near side
    // is 0.44 away and far side 0.69.
    const float reach = radius + 0.02f + beamThickness * 0.5f + 0.06f;
    // The riding side picks the patrol class. Both take the same settings, so a new one belongs in
    // both branches.
    if (below) {
        auto* patrol = saw->AddComponent<Saw2>();
        patrol->speed = speed;
        patrol->distance = reach;
        patrol->beamDetectionL = left;
        patrol->beamDetectionR = right;
        patrol->sawRotate = blade->gameObject;
    } else {
        auto* patrol = saw->AddComponent<Saw1>();
        patrol->speed = speed;
        patrol->distance = reach;
        patrol->beamDetectionL = left;
        patrol->beamDetectionR = right;
        patrol->sawRotate = blade->gameObject;
    }
    return saw;
}

PushCollider* Episode3Pieces::BuildSpringPad(const std::string& name, Vec2 centre, float force) {
    GameObject* pad = GameObject::Create(name);
    pad->transform.SetPosition(centre);
    pad->sortingOrder = kPad;
    auto* art = pad->AddComponent<SpriteRenderer>("spring_pad", Vec2{1.0f, 1.0f});
    art->flipX = force < 0.0f;
    auto* box = pad->AddComponent<BoxCollider2D>();
    box->SetSize({0.7f, 0.9f});
    // A trigger, so pieces enter the pad instead of being stopped by it.
    box->SetTrigger(true);
    pad->AddComponent<Animator>()->SetBool("isSpring", false);
    pad->AddComponent<SpringPadLook>()->art = art;
    auto* push = pad->AddComponent<PushCollider>();
    push->springforce = force;
    return push;
}

// The returned component sits on the air child, so its gameObject is the stream and not the
// housing; the level scene publishes that object under the fan's name.
ElectricFan* Episode3Pieces::BuildFan(const std::string& name, Vec2 housing, Vec2 areaCentre, Vec2 areaSize, float force) {
    GameObject* fan = GameObject::Create(name);
    fan->transform.SetPosition(housing);
    fan->sortingOrder = kFan;
    auto* body = fan->AddComponent<SpriteRenderer>("fan", Vec2{1.0f, 1.25f});
    // Row 128 of 320 is 0.6 of the way up, which puts the hub at `housing`, where the blades are
    // centred too.
    body->pivot = {0.5f, 1.0f - 128.0f / 320.0f}; // the hub
    body->flipX = force < 0.0f;
    GameObject* blades = Sprite(fan, "fanRotate", "fan_blades", housing, {1.0f, 1.0f}, kFan + 1)->gameObject;
    // The air stream: its own object, so its trigger area can lie beside the housing.
    GameObject* air = GameObject::Create(name + "Air", fan);
    air->transform.SetPosition(areaCentre);
    air->sortingOrder = kFan - 1;
    auto* wind = air->AddComponent<SpriteRenderer>("wind", areaSize);
    wind->flipX = force < 0.0f;
    wind->color = Color{255, 255, 255, 150};
    air->AddComponent<AlphaPulseLook>()->low = 0.35f;
    auto* area = air->AddComponent<BoxCollider2D>();
    area->SetSize(areaSize);
    area->SetTrigger(true);
    auto* blow = air->AddComponent<ElectricFan>();
    blow->fanforce = force;
    blow->fanRotate = blades;
    return blow;
}

// The names WorkerBody, p1Head and p1HeadShock and their nesting must stay as they are:
// BuildSneezer finds them one inside the other.
GameObject* Episode3Pieces::BuildPlayer(Vec2 feet) {
    GameObject* player = GameObject::Create("player1");
    player->tag = "Player";
    player->transform.SetPosition(feet);
    player->sortingOrder = kCharacters;
    auto* animator = player->AddComponent<Animator>();
    for (const char* flag : {"isGettingFS", "isThumbsUp", "isAngry", "isPanic", "isPanicExit"}) animator->SetBool(flag, false);
    auto* body = player->AddComponent<Rigidbody2D>();
    // Kinematic, so gravity and collisions do not move him off his ledge.
    body->SetBodyType(BodyType::Kinematic);
    auto* box = player->AddComponent<BoxCollider2D>();
    box->SetSize({0.7f, 1.3f});
    // With a height of 1.3 the box runs from 0.05 to 1.35 above the feet.
    box->SetOffset({0.0f, 0.7f});
    SpriteRenderer* art = Sprite(player, "WorkerBody", "worker", feet, {1.0f, 1.5f}, kCharacters);
    // The feet are 12 pixels above the picture's lower edge. Head and shock reuse this pivot and
    // size, so the three pictures line up.
    art->pivot = {0.5f, 12.0f / 384.0f};
    // His normal head drawn over the plain pose, so the game-over walk can swap it for the shocked
    // one while the rest of him stays in sight.
    SpriteRenderer* head = Sprite(art->gameObject, "p1Head", "worker_head", feet, {1.0f, 1.5f}, kCharacters + 1);
    head->pivot = art->pivot;
    auto* look = player->AddComponent<ShieldWorkerLook>();
    look->body = art;
    look->head = head;
    SpriteRenderer* shock = Sprite(head->gameObject, "p1HeadShock", "worker_head_shock", feet, {1.0f, 1.5f}, kCharacters + 2);
    shock->pivot = art->pivot;
    shock->gameObject->SetActive(false);
    return player;
}

// The worker must exist first, so the level scene defers this call. With a null player the head
// fields are left unset.
SneezeMoveEP3* Episode3Pieces::BuildSneezer(Vec2 feet, GameObject* player) {
    GameObject* sneezer = GameObject::Create("sneezeCharacter");
    sneezer->tag = "VirusE";
    sneezer->transform.SetPosition(feet);
    sneezer->sortingOrder = kCharacters;
    auto* animator = sneezer->AddComponent<Animator>();
    animator->SetBool("isMove", false);
    animator->SetBool("isSneeze", false);
    auto* body = sneezer->AddComponent<Rigidbody2D>();
    body->SetBodyType(BodyType::Kinematic);
    auto* box = sneezer->AddComponent<BoxCollider2D>();
    box->SetSize({0.6f, 1.2f});
    box->SetOffset({0.0f, 0.7f});
    box->SetTrigger(true);
    SpriteRenderer* art = Sprite(sneezer, "SneezerBody", "sneezer", feet, {1.0f, 1.5f}, kCharacters);
    art->pivot = {0.5f, 12.0f / 384.0f};
    art->flipX = true; // faces left, towards the worker
    // Placed to the left, the side he faces, 1.05 above the feet, and hidden until something
    // switches it on.
    SpriteRenderer* cloud = Sprite(sneezer, "SneezeCloud", "sneeze_cloud", feet + Vec2{-0.35f, 1.05f}, {0.9f, 0.65f}, kCharacters + 2);
    cloud->pivot = {20.0f / 256.0f, 1.0f - 110.0f / 192.0f};
    cloud->flipX = true;
    cloud->gameObject->SetActive(false);
    auto* look = sneezer->AddComponent<EP3SneezerLook>();
    look->body = art;
    look->cloud = cloud->gameObject;
    auto* walk = sneezer->AddComponent<SneezeMoveEP3>();
    walk->player1 = player;
    if (player) {
        // Each lookup starts from the result of the one before, so a renamed child leaves the
        // later fields unset without an error.
        if (GameObject* body = player->FindChild("WorkerBody")) walk->p1Head = body->FindChild("p1Head");
        if (walk->p1Head) walk->p1HeadShock = walk->p1Head->FindChild("p1HeadShock");
    }
    return walk;
}

Prefab Episode3Pieces::Effect(const std::string& name, const std::string& sprite, float size) {
    // Captures by value, because the prefab is stored and called after this function's arguments
    // may be gone.
    return [=](Vec2 position, GameObject* parent) {
        SpriteRenderer* art = Sprite(parent, name, sprite, position, {size, size}, kEffects);
        GameObject* obj = art->gameObject;
        auto* look = obj->AddComponent<EffectBurstLook>();
        look->startScale = 0.4f;
        look->endScale = 1.2f;
        obj->AddComponent<DestroyEffect>();
        return obj;
    };
}

} // namespace mz
