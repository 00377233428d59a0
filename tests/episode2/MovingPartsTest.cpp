// The moving parts of episode 2 in small worlds built in code: sliding platforms follow the finger
// only while no throw is under way, drag stops switch as a group, moving anchors shuttle on their
// beams and all stop at once, breakable crates, the sneeze intro's timeline, and the face-mask box:
// freed by a hit, lost on the floor or a saw, delivered to the colleague.
#include "Episode2Fixture.h"
#include "levels/episode2/BoxCollider.h"
#include "levels/episode2/DragStopper.h"
#include "levels/episode2/EP2DragHorizontal.h"
#include "levels/episode2/MovingAnchor.h"
#include "levels/episode2/SneezeMove.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/HingeJoint2D.h"

namespace mz::test {
namespace {

using MovingParts = Episode2Fixture;

// Builds a draggable platform 2 wide and 0.4 high around the given point. Its body starts static,
// the state the test also expects while dragging is frozen and again after the release. Call it
// before FlushAwake, as the test below does.
GameObject* Platform(Engine& e, Vec2 at) {
    GameObject* p = e.CreateObject("Platform");
    p->tag = "TileH";
    p->transform.SetPosition(at);
    auto* body = p->AddComponent<Rigidbody2D>();
    body->SetBodyType(BodyType::Static);
    body->SetGravityScale(0.0f);
    // Freezing y and rotation leaves x as the one axis the body can move on, so a finger at (2, 1)
    // can bring the platform to (2, 0) but not up to it.
    body->SetConstraints(RigidbodyConstraints2D::FreezePositionY | RigidbodyConstraints2D::FreezeRotation);
    p->AddComponent<BoxCollider2D>()->SetSize({2.0f, 0.4f});
    p->AddComponent<EP2DragHorizontal>();
    return p;
}

TEST_F(MovingParts, APlatformFollowsTheFingerAlongItsAxisOnlyWhileNoThrowIsUnderWay) {
    Camera8();
    // The launcher stands well away from the platform's box at the origin, so the press at (0, 0)
    // lands on the platform.
    AddLauncher({-3.0f, -6.0f});
    GameObject* p = Platform(E(), {0.0f, 0.0f});
    E().FlushAwake();
    Frames(1);
    auto* drag = p->GetComponent<EP2DragHorizontal>();
    EXPECT_EQ(drag->ball.Get(), ball) << "the platform finds the scene's ball";
    // Frozen: pressed, it stays static where it is and leaves the launcher alone.
    EP2DragHorizontal::EP2disableHTiles = true;
    // Both values are the opposite of what a drag leaves behind (drag stops flag false, launcher
    // off). If they are still unchanged after the held press, the frozen platform has touched
    // neither.
    DragStopper::stopAllDragColliders = true;
    launcher->SetEnabled(true);
    Press({0.0f, 0.0f});
    // The finger moves on both axes, so the later checks can tell following along x from following
    // the finger outright.
    MoveTo({2.0f, 1.0f});
    Seconds(0.3);
    EXPECT_EQ(p->GetComponent<Rigidbody2D>()->bodyType(), BodyType::Static);
    EXPECT_NEAR(p->transform.Position().x, 0.0f, 1e-4f);
    EXPECT_TRUE(DragStopper::stopAllDragColliders) << "BallDragDisable is not called";
    EXPECT_TRUE(launcher->Enabled());
    // Still held when the platforms are freed: it follows from the next dragged frame on.
    EP2DragHorizontal::EP2disableHTiles = false;
    // There is no new press here: the one made while frozen is still down, and clearing the flag
    // alone must be enough for the drag to begin.
    Seconds(0.5);
    EXPECT_NEAR(p->transform.Position().x, 2.0f, 0.02f) << "closes the gap to the finger";
    EXPECT_NEAR(p->transform.Position().y, 0.0f, 1e-3f) << "only along its axis";
    EXPECT_FALSE(DragStopper::stopAllDragColliders) << "dragging turns the drag stops on";
    EXPECT_FALSE(launcher->Enabled()) << "and the launcher off";
    Release();
    EXPECT_EQ(p->GetComponent<Rigidbody2D>()->bodyType(), BodyType::Static);
    EXPECT_FALSE(drag->isBeingHeldH);
}

// The flag reads inverted: true means the edge colliders are off. The order true, false, true
// takes the group through both changes, off to on and on to off.
TEST_F(MovingParts, DragStopsSwitchAsAGroup) {
    Camera8();
    auto* stopper = E().CreateObject("dragStopper")->AddComponent<DragStopper>();
    std::vector<EdgeCollider2D*> edges;
    for (int i = 0; i < 3; ++i) {
        GameObject* o = E().CreateObject("Stop" + std::to_string(i));
        edges.push_back(o->AddComponent<EdgeCollider2D>());
        // The stopper is handed the objects, not their colliders, so it has to reach each edge
        // through its object; the test keeps the edges only to read their state.
        stopper->dragColliders.emplace_back(o);
    }
    E().FlushAwake();
    for (bool stopped : {true, false, true}) {
        DragStopper::stopAllDragColliders = stopped;
        // The flag is static and merely stored when set; one frame gives the stopper the chance to
        // pass it on to the colliders.
        Frames(1);
        for (EdgeCollider2D* e : edges) EXPECT_EQ(e->Enabled(), !stopped);
    }
}

// What a test needs to hold of an anchor: the object, for its position, and its mover, for its
// direction. The engine creates both, and the struct only points at them.
struct AnchorWorld {
    GameObject* anchor = nullptr;
    MovingAnchor* mover = nullptr;
};

// Builds an anchor with its two probes and, on request, a beam at the origin covering x from -2 to
// 2 with its top at y = 0.1. An anchor at y = 0.5 is then 0.4 above the beam, within the mover's
// distance of 0.6.
AnchorWorld Anchor(Engine& e, Vec2 at, float speed, bool withBeam) {
    AnchorWorld w;
    if (withBeam) {
        GameObject* beam = e.CreateObject("Beam");
        beam->transform.SetPosition({0.0f, 0.0f});
        beam->AddComponent<BoxCollider2D>()->SetSize({4.0f, 0.2f});
    }
    w.anchor = e.CreateObject("Anchor");
    w.anchor->transform.SetPosition(at);
    w.anchor->AddComponent<Rigidbody2D>()->SetBodyType(BodyType::Kinematic);
    w.mover = w.anchor->AddComponent<MovingAnchor>();
    w.mover->speed = speed;
    w.mover->distance = 0.6f;
    GameObject* l = e.CreateObject("beamDetectionL", w.anchor);
    // The probes are children of the anchor and travel with it, a quarter unit to each side. The
    // right one reaches the beam's end at x = 2 when the anchor is at 2 - 0.25 = 1.75, which is
    // the turning point the test expects.
    l->transform.SetLocalPosition({-0.25f, 0.0f});
    GameObject* r = e.CreateObject("beamDetectionR", w.anchor);
    r->transform.SetLocalPosition({0.25f, 0.0f});
    w.mover->beamDetectionL = l;
    w.mover->beamDetectionR = r;
    return w;
}

TEST_F(MovingParts, AMovingAnchorTurnsWhereItsBeamEndsAndEveryAnchorStopsAtOnce) {
    Camera8();
    AnchorWorld a = Anchor(E(), {0.0f, 0.5f}, 2.0f, true);
    E().FlushAwake();
    // Both start outside any position the anchor can reach, on the wrong side, so the first frame
    // replaces them.
    float most = -10.0f, least = 10.0f;
    // At 60 frames a second this is 5 s, or 10 units at speed 2. Reaching the far end takes 1.75 +
    // 3.5 = 5.25 units, so both turns are seen whichever way the anchor sets out.
    for (int i = 0; i < 300; ++i) {
        Frames(1);
        most = std::max(most, a.anchor->transform.Position().x);
        least = std::min(least, a.anchor->transform.Position().x);
    }
    // The probes run a quarter unit ahead of the anchor: it turns as a probe leaves the beam.
    EXPECT_NEAR(most, 1.75f, 0.08f);
    // At speed 2 one frame is about 0.033 units, so the tolerance of 0.08 allows a turn noticed up
    // to two frames late.
    EXPECT_NEAR(least, -1.75f, 0.08f);
    EXPECT_NEAR(a.anchor->transform.Position().y, 0.5f, 1e-4f);
    // Kept from before the stop, because the test does not fix which way the anchor is going after
    // 300 frames.
    const bool direction = a.mover->movingRight;
    MovingAnchor::stopMovingAnchor = true;
    // Two frames let the stop take hold before the resting position is read; otherwise a last step
    // could count as movement during the stop.
    Frames(2);
    const float stoppedAt = a.anchor->transform.Position().x;
    Seconds(1.0);
    EXPECT_NEAR(a.anchor->transform.Position().x, stoppedAt, 1e-4f);
    MovingAnchor::stopMovingAnchor = false;
    Frames(5);
    // Compares two booleans so that one line covers both directions: further right if it was
    // moving right, further left if not.
    EXPECT_EQ(a.anchor->transform.Position().x > stoppedAt, direction) << "it goes on the way it went";
}

TEST_F(MovingParts, AnAnchorWithNoBeamUnderEitherProbeStaysWhereItIs) {
    Camera8();
    AnchorWorld a = Anchor(E(), {0.0f, 3.0f}, 2.0f, false);
    E().FlushAwake();
    Seconds(1.0);
    // A moving anchor would cover 2 units in this second, so 0.05 clearly separates standing from
    // shuttling.
    EXPECT_NEAR(a.anchor->transform.Position().x, 0.0f, 0.05f);
}

TEST_F(MovingParts, ACrateLandingOnTheFloorFallsThroughAndIsGoneASecondLater) {
    Camera8();
    Block("Floor", "Liquid Destroyer", {0.0f, -2.0f}, {6.0f, 0.5f});
    GameObject* crate = E().CreateObject("Crate");
    crate->tag = "Box";
    crate->AddComponent<Rigidbody2D>();
    crate->AddComponent<BoxCollider2D>();
    crate->AddComponent<BoxCollider>();
    E().FlushAwake();
    // The Ref turns false once the object is removed, so it can still be asked afterwards, when
    // the raw pointer must no longer be used.
    Ref<GameObject> ref(crate);
    // Stops on the landing frame, so the waits below count from the landing. If the crate never
    // lands, the loop ends after 120 frames and the next check fails.
    for (int i = 0; i < 120 && crate->GetComponent<BoxCollider2D>()->Enabled(); ++i) Frames(1);
    EXPECT_FALSE(crate->GetComponent<BoxCollider2D>()->Enabled()) << "its collider is off: it falls through";
    EXPECT_EQ(SoundCount("play", "BoxHitSound2"), 1);
    // The two waits bracket the 1 s: still there at 0.9 s, gone at 1.1 s.
    Seconds(0.9);
    EXPECT_TRUE(ref);
    Seconds(0.2);
    EXPECT_FALSE(ref) << "removed 1 s after the landing";
}

TEST_F(MovingParts, ACrateOnASawBreaksAndTheCameraStopsShakingAfterIt) {
    Camera8();
    Block("Saw", "Saw", {0.0f, -2.0f}, {1.0f, 1.0f});
    GameObject* crate = E().CreateObject("Crate");
    crate->tag = "Box";
    crate->AddComponent<Rigidbody2D>();
    crate->AddComponent<BoxCollider2D>();
    int wrecks = 0;
    // Stands in for the real effect and counts its calls, so a crate that broke twice on one saw
    // would show as 2. The counter is captured by reference and outlives the crate.
    crate->AddComponent<BoxCollider>()->boxWreckEffect = [this, &wrecks](Vec2, GameObject*) {
        ++wrecks;
        return E().CreateObject("wreck");
    };
    E().FlushAwake();
    Ref<GameObject> ref(crate);
    // Watches the camera rather than the crate, which is soon removed. The frame where the shake
    // begins is the zero for the waits below.
    for (int i = 0; i < 120 && !camAnim->GetBool("isShake"); ++i) Frames(1);
    EXPECT_TRUE(camAnim->GetBool("isShake"));
    EXPECT_EQ(wrecks, 1);
    EXPECT_EQ(SoundCount("play", "BoxWreckSound"), 1);
    Seconds(0.15);
    EXPECT_FALSE(ref) << "gone 0.1 s after the saw";
    // This makes 0.35 s since the hit, with the crate gone since about 0.1 s, so whatever ends the
    // shake cannot depend on the crate still existing.
    Seconds(0.2);
    EXPECT_FALSE(camAnim->GetBool("isShake")) << "the shake ends though the crate is gone";
}

TEST_F(MovingParts, TheSneezeIntroWalksSneezesLeavesTheVirusAndRunsOff) {
    Camera8();
    GameObject* player = E().CreateObject("player");
    player->tag = "Player";
    auto* playerAnim = player->AddComponent<Animator>();
    GameObject* exit = Block("Exit", "Liquid Destroyer", {-7.0f, 0.5f}, {1.0f, 3.0f});
    // A trigger lets the sneezer walk into the exit instead of being stopped at its edge.
    exit->GetComponent<BoxCollider2D>()->SetTrigger(true);
    GameObject* sneezer = E().CreateObject("sneezeMove");
    auto* anim = sneezer->AddComponent<Animator>();
    auto* body = sneezer->AddComponent<Rigidbody2D>();
    // This world has no floor, so with gravity the sneezer would drop out of the exit's reach
    // during the intro.
    body->SetGravityScale(0.0f);
    auto* area = sneezer->AddComponent<BoxCollider2D>();
    area->SetTrigger(true);
    auto* intro = sneezer->AddComponent<SneezeMove>();
    GameObject* virus = E().CreateObject("addVirusEffect");
    virus->SetActive(false);
    intro->addVirusEffect = virus;
    E().FlushAwake();
    Ref<GameObject> ref(sneezer);
    // One sample of the intro: the time in seconds since its start, then the flags expected on the
    // sneezer, on the player and on the virus effect at that moment.
    struct Check {
        double at;
        bool move, sneeze, angry, panic, virusShown;
    };
    // The samples lie between the changes, not on them, so a frame more or less does not matter.
    // Between 2.6 and 3.0 s, for instance, only the player's anger is new, which places its start
    // in that gap.
    const Check timeline[] = {
        {0.5, false, false, false, false, false}, {1.5, true, false, false, false, false}, {2.6, false, true, false, false, false},
        {3.0, false, true, true, false, false},   {4.2, false, false, true, false, true},  {4.6, true, false, false, true, true},
    };
    double now = 0.0;
    for (const Check& c : timeline) {
        // Row times are absolute, so only the difference is waited: from 1.5 to 2.6 that is 1.1 s.
        Seconds(c.at - now);
        now = c.at;
        SCOPED_TRACE("at " + std::to_string(c.at) + " s");
        EXPECT_EQ(anim->GetBool("isMove"), c.move);
        EXPECT_EQ(anim->GetBool("isSneeze"), c.sneeze);
        EXPECT_EQ(playerAnim->GetBool("isAngry"), c.angry);
        EXPECT_EQ(playerAnim->GetBool("isPanic"), c.panic);
        EXPECT_EQ(virus->ActiveSelf(), c.virusShown);
    }
    // A tenth of a second at 60 frames a second is 6 frames, and the bounds of 5 and 7 allow one
    // frame either way at the window's edges.
    EXPECT_GE(SoundCount("play", "SneezeSound"), 5) << "in every frame of 2.3 to 2.4 s";
    EXPECT_LE(SoundCount("play", "SneezeSound"), 7);
    EXPECT_GE(SoundCount("play", "VirusAppearSound"), 1);
    EXPECT_LT(sneezer->transform.Position().x, -1.8f + 0.1f);
    Seconds(2.0);
    EXPECT_FALSE(ref) << "gone at the exit";
}

// The face-mask box on its hinge above a colleague, with a floor beside and a saw.
class FaceMaskBoxWorld : public Episode2Fixture {
protected:
    // Sets up the whole level and runs it past the start countdown. The box's x decides the
    // ending: at 0 it falls to the floor, whose top is y = -7, while at 3 it meets the colleague
    // first, who spans x 2.4 to 3.6 and ends at y = -6.8.
    void Build(Vec2 boxAt, bool virusBelow) {
        Camera8();
        GameObject* player = E().CreateObject("player");
        player->tag = "Player";
        player->AddComponent<Animator>();
        Block("Floor", "Liquid Destroyer", {0.0f, -7.5f}, {9.0f, 1.0f});
        GameObject* colleague = Block("sneezePlayer2", "VirusE", {3.0f, -6.0f}, {1.2f, 1.6f});
        colleague->GetComponent<BoxCollider2D>()->SetTrigger(true);
        colleague->AddComponent<Animator>();
        (void)virusBelow;
        anchor = E().CreateObject("Anchor");
        anchor->transform.SetPosition(boxAt + Vec2{0.0f, 0.6f});
        // Gravity does not move a kinematic body, so the hinge has something fixed to hang the box
        // from.
        anchor->AddComponent<Rigidbody2D>()->SetBodyType(BodyType::Kinematic);
        box = E().CreateObject("faceMaskBox");
        box->transform.SetPosition(boxAt);
        box->AddComponent<SpriteRenderer>("face_mask_box", Vec2{1.0f, 1.0f});
        auto* body = box->AddComponent<Rigidbody2D>();
        body->SetFreezeRotation(true);
        box->AddComponent<BoxCollider2D>()->SetSize({0.8f, 0.7f});
        auto* hinge = box->AddComponent<HingeJoint2D>();
        hinge->SetAnchor({0.0f, 0.4f});
        hinge->SetConnectedBody(anchor->GetComponent<Rigidbody2D>());
        controller = box->AddComponent<FaceMaskBox>();
        controller->levelID = 3;
        controller->counDTimer = 30.0f;
        gameOverUI = E().CreateObject("gameOverUI");
        // Both panels start hidden, so finding one active later shows that the controller opened
        // it.
        gameOverUI->SetActive(false);
        levelCompleteUI = E().CreateObject("levelCompleteUI");
        levelCompleteUI->SetActive(false);
        controller->gameOverUI = gameOverUI;
        controller->levelCompleteUI = levelCompleteUI;
        // Comes after the hinge is connected and the controller's fields are set, so components
        // waking here find the level complete.
        E().FlushAwake();
        Seconds(4.6); // through the start countdown
    }
    GameObject* anchor = nullptr;
    GameObject* box = nullptr;
    GameObject* gameOverUI = nullptr;
    GameObject* levelCompleteUI = nullptr;
    FaceMaskBox* controller = nullptr;
};

TEST_F(FaceMaskBoxWorld, ItHangsStillUntilFreedThenFallsAndTumbles) {
    Build({0.0f, 2.0f}, false);
    EXPECT_NEAR(box->transform.Position().y, 2.0f, 0.02f) << "held by its hinge";
    EXPECT_TRUE(box->GetComponent<Rigidbody2D>()->FreezeRotation());
    controller->Release();
    Frames(30);
    EXPECT_LT(box->transform.Position().y, 1.5f);
    EXPECT_FALSE(box->GetComponent<Rigidbody2D>()->FreezeRotation()) << "free to tumble";
    EXPECT_TRUE(MovingAnchor::stopMovingAnchor) << "every anchor stops with the release";
}

TEST_F(FaceMaskBoxWorld, OnTheFloorItIsLostAndTheGameOverFollows) {
    Build({0.0f, 2.0f}, false);
    controller->Release();
    // Ends on the frame of the floor contact, which makes the two waits below 0.55 and 0.65 s
    // after it, on either side of 0.6 s.
    for (int i = 0; i < 200 && !controller->Lost(); ++i) Frames(1);
    ASSERT_TRUE(controller->Lost());
    EXPECT_EQ(SoundCount("play", "BoxHitSound"), 1);
    EXPECT_TRUE(box->GetComponent<BoxCollider2D>()->IsTrigger()) << "it falls through the floor";
    EXPECT_TRUE(EP2DragHorizontal::EP2disableHTiles);
    Seconds(0.55);
    EXPECT_FALSE(controller->IsGameOver());
    Seconds(0.1);
    EXPECT_TRUE(controller->IsGameOver()) << "0.6 s after the floor";
    EXPECT_TRUE(gameOverUI->ActiveSelf());
    EXPECT_TRUE(FaceMaskBox::disablePausing);
    EXPECT_FALSE(FaceMaskBox::collideWithFMB);
}

TEST_F(FaceMaskBoxWorld, OnASawItBreaks) {
    Build({0.0f, 2.0f}, false);
    Block("Saw", "Saw", {0.0f, -1.0f}, {1.0f, 1.0f});
    // The saw is created after Build has flushed, so it needs a flush of its own before the box
    // drops on it.
    E().FlushAwake();
    controller->Release();
    for (int i = 0; i < 200 && !controller->Lost(); ++i) Frames(1);
    ASSERT_TRUE(controller->Lost());
    EXPECT_EQ(SoundCount("play", "BoxWreckSound"), 1);
    EXPECT_EQ(box->GetComponent<Rigidbody2D>()->bodyType(), BodyType::Static);
    // Only the sprite is switched off; the object stays, since its controller still has to bring
    // the game over.
    EXPECT_FALSE(box->GetComponent<SpriteRenderer>()->Enabled());
    Seconds(0.7);
    EXPECT_TRUE(controller->IsGameOver());
}

TEST_F(FaceMaskBoxWorld, DeliveredItScoresAndAFloorContactAfterwardsChangesNothing) {
    Build({3.0f, 0.0f}, true);
    controller->Release();
    for (int i = 0; i < 200 && !FaceMaskBox::collideWithFMB; ++i) Frames(1);
    ASSERT_TRUE(FaceMaskBox::collideWithFMB);
    EXPECT_FALSE(controller->isCountingTimer);
    EXPECT_TRUE(FaceMaskBox::disablePausing);
    EXPECT_TRUE(EP2DragHorizontal::EP2disableHTiles);
    EXPECT_EQ(controller->YourStar(), 3);
    EXPECT_EQ(SoundCount("play", "SuccessSound"), 1);
    // Long enough for the box to drop on past the colleague to the floor, so a floor contact that
    // still counted would show up in the next two checks.
    Seconds(3.0);
    EXPECT_EQ(SoundCount("play", "BoxHitSound"), 0) << "the box may reach the floor: nothing more happens";
    EXPECT_FALSE(controller->IsGameOver());
    Seconds(0.7);
    EXPECT_TRUE(levelCompleteUI->ActiveSelf());
}

} // namespace
} // namespace mz::test
