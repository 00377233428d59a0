// Hinges made at run time: a pendulum about its pin, a motor, limits, a rope whose link is cut, a
// hinge switched off, one that breaks, and a weight hung below a link at a set point.
#include <algorithm>

#include "PhysicsFixture.h"

namespace mz::test {
namespace {

class HingeTest : public PhysicsTest {
protected:
    // A ball two units right of the origin, hinged there once the scene runs.
    HingeJoint2D* Pendulum(GameObject*& bob) {
        bob = Ball("bob", {2.0f, 0.0f}, 0.25f);
        Steps(1); // the scene is running; the hinge comes afterwards
        auto* hinge = bob->AddComponent<HingeJoint2D>();
        hinge->SetAutoConfigureConnectedAnchor(false);
        hinge->SetAnchor({-2.0f, 0.0f});
        hinge->SetConnectedAnchor({0.0f, 0.0f}); // a world point, as there is no connected body
        return hinge;
    }
};

TEST_F(HingeTest, AHingeAddedAtRunTimeSwingsTheBodyAboutItsPin) {
    GameObject* bob = nullptr;
    HingeJoint2D* hinge = Pendulum(bob);
    float worstStretch = 0.0f, leftmost = 10.0f, lowest = 10.0f;
    for (int i = 0; i < 100; ++i) { // two seconds: past the bottom and up the other side
        Steps(1);
        const Vec2 p = bob->transform.Position();
        worstStretch = std::max(worstStretch, std::fabs(p.Length() - 2.0f));
        leftmost = std::min(leftmost, p.x);
        lowest = std::min(lowest, p.y);
    }
    EXPECT_TRUE(hinge->IsConnected());
    EXPECT_LT(worstStretch, 0.02f);
    EXPECT_NEAR(lowest, -2.0f, 0.02f);
    EXPECT_LT(leftmost, -1.5f);
}

TEST_F(HingeTest, AMotorTurnsAtItsSpeedAndLimitsHoldTheAngle) {
    World().SetGravity({0.0f, 0.0f});
    GameObject* wheel = Ball("wheel", {0.0f, 0.0f}, 0.5f);
    Steps(1);
    auto* motorHinge = wheel->AddComponent<HingeJoint2D>();
    motorHinge->SetUseMotor(true);
    motorHinge->SetMotor({90.0f, 1000.0f});
    Steps(50);
    EXPECT_NEAR(motorHinge->JointSpeed(), 90.0f, 0.5f);
    EXPECT_NEAR(wheel->GetComponent<Rigidbody2D>()->AngularVelocity(), 90.0f, 0.5f);
    EXPECT_NEAR(wheel->transform.Rotation(), 90.0f, 3.0f);
    EXPECT_NEAR(wheel->transform.Position().Length(), 0.0f, 1e-3f);

    motorHinge->SetMotor({-45.0f, 1000.0f}); // changed in place
    Steps(50);
    EXPECT_NEAR(motorHinge->JointSpeed(), -45.0f, 0.5f);

    // A rod pinned at its left end falls until its lower limit holds it.
    World().SetGravity({0.0f, -9.81f});
    GameObject* rod = Box("rod", {2.0f, 0.0f}, {4.0f, 0.2f});
    Steps(1);
    auto* limited = rod->AddComponent<HingeJoint2D>();
    limited->SetAutoConfigureConnectedAnchor(false);
    limited->SetAnchor({-2.0f, 0.0f});
    limited->SetConnectedAnchor({0.0f, 0.0f});
    limited->SetUseLimits(true);
    limited->SetLimits({-30.0f, 30.0f});
    float lowestAngle = 0.0f;
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        lowestAngle = std::min(lowestAngle, limited->JointAngle());
    }
    EXPECT_GT(lowestAngle, -32.0f);
    EXPECT_NEAR(limited->JointAngle(), -30.0f, 1.0f);
    EXPECT_NEAR(rod->transform.Rotation(), -30.0f, 1.0f);
    // Its middle thirty degrees below the pin's horizontal, two units out.
    EXPECT_NEAR(rod->transform.Position().y, -2.0f * std::sin(30.0f * kDegToRad), 0.03f);
}

TEST_F(HingeTest, CuttingALinkDropsTheRopeBelowIt) {
    GameObject* hook = Box("hook", {0.0f, 0.0f}, {0.2f, 0.2f}, BodyType::Static);
    std::vector<GameObject*> links;
    Rigidbody2D* previous = hook->GetComponent<Rigidbody2D>();
    for (int i = 0; i < 3; ++i) {
        GameObject* link = Box("link" + std::to_string(i), {0.0f, -0.5f - static_cast<float>(i)}, {0.2f, 1.0f});
        auto* hinge = link->AddComponent<HingeJoint2D>();
        hinge->SetAnchor({0.0f, 0.5f}); // the link's top, where the one above ends
        hinge->SetConnectedBody(previous);
        previous = link->GetComponent<Rigidbody2D>();
        links.push_back(link);
    }
    Steps(50);
    EXPECT_NEAR(links[2]->transform.Position().y, -2.5f, 0.05f);
    ASSERT_TRUE(links[2]->GetComponent<HingeJoint2D>()->IsConnected());

    GameObject::Destroy(links[0]);
    Steps(1);
    EXPECT_FALSE(links[1]->GetComponent<HingeJoint2D>()->IsConnected());
    EXPECT_TRUE(links[2]->GetComponent<HingeJoint2D>()->IsConnected());
    Steps(50);
    EXPECT_LT(links[1]->transform.Position().y, -4.0f); // falling, still carrying link 2
    EXPECT_NEAR(Vec2::Distance(links[1]->transform.TransformPoint({0.0f, -0.5f}),
                               links[2]->transform.TransformPoint({0.0f, 0.5f})),
                0.0f, 0.02f);
    EXPECT_FALSE(links[1]->GetComponent<HingeJoint2D>()->IsConnected()); // not pinned to the world instead
}

TEST_F(HingeTest, SwitchingTheHingeOffReleasesABoxHeldFromTurning) {
    GameObject* box = Box("box", {0.0f, 0.0f}, {1.0f, 1.0f});
    auto* rb = box->GetComponent<Rigidbody2D>();
    rb->SetFreezeRotation(true);
    auto* hinge = box->AddComponent<HingeJoint2D>();
    hinge->SetAnchor({0.0f, 0.5f});
    Steps(50);
    EXPECT_NEAR(box->transform.Position().y, 0.0f, 0.01f);
    hinge->SetEnabled(false);
    rb->SetFreezeRotation(false);
    EXPECT_FALSE(hinge->IsConnected());
    Steps(25);
    EXPECT_LT(box->transform.Position().y, -1.0f);
    hinge->SetEnabled(true); // made again where the box now is
    Steps(1);
    EXPECT_TRUE(hinge->IsConnected());
}

TEST_F(HingeTest, AHingeBreaksWhenPulledHarderThanItsBreakForce) {
    GameObject* bob = Ball("bob", {0.0f, -2.0f}, 0.25f);
    auto* rb = bob->GetComponent<Rigidbody2D>();
    rb->SetMass(10.0f); // hangs with a pull of about 98
    auto* hinge = bob->AddComponent<HingeJoint2D>();
    hinge->SetAnchor({0.0f, 2.0f});
    Steps(10);
    EXPECT_FALSE(hinge->IsBroken()); // no break force set: it holds
    EXPECT_NEAR(bob->transform.Position().y, -2.0f, 0.01f);

    hinge->SetBreakForce(150.0f);
    Steps(10);
    EXPECT_FALSE(hinge->IsBroken());
    hinge->SetBreakForce(50.0f);
    Steps(1);
    EXPECT_TRUE(hinge->IsBroken());
    EXPECT_FALSE(hinge->Enabled());
    EXPECT_FALSE(hinge->IsConnected());
    Steps(25);
    EXPECT_LT(bob->transform.Position().y, -3.0f);
    EXPECT_NEAR(bob->transform.Position().x, 0.0f, 1e-3f);
}

TEST_F(HingeTest, AWeightHangsAtTheConnectedAnchorBelowTheLastLink) {
    GameObject* link = Box("link", {0.0f, 0.0f}, {0.2f, 1.0f}, BodyType::Static);
    GameObject* weight = Box("weight", {0.3f, -1.2f}, {0.5f, 0.5f});
    Steps(1);
    auto* hinge = weight->AddComponent<HingeJoint2D>();
    hinge->SetAutoConfigureConnectedAnchor(false);
    hinge->SetConnectedBody(link->GetComponent<Rigidbody2D>());
    hinge->SetAnchor({0.0f, 0.0f});
    hinge->SetConnectedAnchor({0.0f, -1.0f});
    Steps(150);
    EXPECT_NEAR(weight->transform.Position().x, 0.0f, 0.02f);
    EXPECT_NEAR(weight->transform.Position().y, -1.0f, 0.02f);
    EXPECT_EQ(hinge->ConnectedBody(), link->GetComponent<Rigidbody2D>());
}

} // namespace
} // namespace mz::test
