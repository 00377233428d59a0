// The same small scene simulated twice gives bit-identical body transforms and the same contact
// callbacks in the same order.
#include <cstring>

#include "PhysicsFixture.h"
#include "platform/core/Time.h"

namespace mz::test {
namespace {

// On the tile, whose Y position and rotation are frozen, the upward half of this velocity has to
// be cancelled by the lock, so the lock is exercised throughout the run.
class Shove : public Component {
public:
    void FixedUpdate() override { GetComponent<Rigidbody2D>()->SetVelocity({2.0f, 2.0f}); }
};

class DeterminismTest : public PhysicsTest {
protected:
    // Puts tilted boxes, bouncing balls, a hinge and a locked body in one scene. Crates and balls
    // alone get recorders; bob and the tile enter the result through their transforms and through
    // whatever they bump into.
    void Build() {
        Wall("floor", {0.0f, -4.0f}, {20.0f, 1.0f});
        Wall("left", {-6.0f, 0.0f}, {1.0f, 10.0f});
        Make("slope", {0.0f, 0.0f})->AddComponent<EdgeCollider2D>()->SetPoints({{-5.0f, 0.0f}, {0.0f, -2.0f}});
        for (int i = 0; i < 6; ++i) {
            GameObject* crate = Box("crate" + std::to_string(i), {-3.0f + 0.4f * static_cast<float>(i), 1.0f + 1.1f * static_cast<float>(i)},
                                    {0.8f, 0.8f});
            crate->transform.SetRotation(7.0f * static_cast<float>(i));
            Record(crate);
        }
        for (int i = 0; i < 4; ++i) {
            GameObject* ball = Ball("ball" + std::to_string(i), {1.0f + 0.3f * static_cast<float>(i), 2.0f + static_cast<float>(i)}, 0.3f);
            ball->GetComponent<Collider2D>()->SetBounciness(0.5f);
            Record(ball);
        }
        GameObject* bob = Ball("bob", {4.0f, 2.0f}, 0.4f);
        auto* hinge = bob->AddComponent<HingeJoint2D>();
        hinge->SetAnchor({-1.5f, 0.0f});
        GameObject* tile = Box("tile", {2.0f, -3.0f}, {1.0f, 0.5f});
        tile->GetComponent<Rigidbody2D>()->SetConstraints(RigidbodyConstraints2D::FreezePositionY | RigidbodyConstraints2D::FreezeRotation);
        tile->AddComponent<Shove>();
    }

    // Folds the final transforms and then the journal into one hash. Each byte is xored in before
    // a multiply, so order counts as well as value. The journal is cleared first because it
    // belongs to the fixture and outlives the engine that filled it.
    std::uint64_t Run() {
        journal.clear();
        Build();
        Steps(300);
        std::uint64_t h = 1469598103934665603ull;
        auto mix = [&h](float f) {
            std::uint32_t bits = 0;
            // Hashing the bit pattern leaves no tolerance: a difference in a float's last bit
            // changes the bytes mixed in.
            std::memcpy(&bits, &f, sizeof bits);
            for (int i = 0; i < 4; ++i) {
                h ^= (bits >> (8 * i)) & 0xffu;
                h *= 1099511628211ull;
            }
        };
        for (GameObject* o : E().Objects()) {
            if (!o->GetComponent<Rigidbody2D>()) continue;
            mix(o->transform.Position().x);
            mix(o->transform.Position().y);
            mix(o->transform.Rotation());
        }
        for (const std::string& line : journal)
            for (char ch : line) {
                h ^= static_cast<unsigned char>(ch);
                h *= 1099511628211ull;
            }
        return h;
    }

    // The old engine is destroyed before the next is built, so the two never coexist. GameObject
    // pointers from the first run dangle after this, which is why the test keeps copies of a
    // position and the journal.
    void FreshEngine() {
        engine.reset();
        Time::Reset();
        engine = std::make_unique<Engine>();
    }
};

TEST_F(DeterminismTest, TheSameSceneTwiceGivesTheSameTransformsAndCallbacks) {
    const std::uint64_t first = Run();
    const std::vector<std::string> firstJournal = journal;
    // crate5 starts at y = 1 + 1.1 × 5 = 6.5, so ending below zero takes a real fall.
    const Vec2 someCrate = E().Find("crate5")->transform.Position();
    FreshEngine();
    const std::uint64_t second = Run();
    EXPECT_EQ(first, second);
    EXPECT_EQ(firstJournal, journal);
    EXPECT_GT(firstJournal.size(), 10u); // the scene did collide
    EXPECT_LT(someCrate.y, 0.0f);        // and moved
}

} // namespace
} // namespace mz::test
