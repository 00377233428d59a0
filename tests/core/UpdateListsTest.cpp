// The frame calls FixedUpdate, Update and LateUpdate only on the components whose class has them,
// in the same order as a walk over every object and component would: kept objects first, then the
// scene's, each in creation order. Objects that come, go, switch off or are kept across loads in
// the middle of a pass keep the order the game relies on; destroyed objects go when they are due;
// the answers kept between frames (GetComponent, ActiveInHierarchy, the main camera) follow what
// they depend on.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "EngineFixture.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"

namespace mz::test {
namespace {

std::vector<std::string> journal;

// Draws or waits only: no per-frame hook of its own.
class Quiet : public Component {};

class OnlyLate : public Component {
public:
    void LateUpdate() override { journal.push_back(gameObject->name + ".late"); }
};

class Base : public Component {
public:
    void Update() override { journal.push_back(gameObject->name + ".update"); }
};
class FromBase : public Base {};

class PrivateFixed : public Component {
private:
    void FixedUpdate() override { journal.push_back(gameObject->name + ".fixed"); }
};

static_assert(FrameHooksOf<Quiet>() == 0u);
static_assert(FrameHooksOf<OnlyLate>() == Component::kLateUpdate);
static_assert(FrameHooksOf<FromBase>() == Component::kUpdate, "a hook inherited from a class between counts");
static_assert(FrameHooksOf<PrivateFixed>() == Component::kFixedUpdate, "a private hook counts");

// Logs its hooks and runs a test's action in its Update.
class Actor : public Component {
public:
    std::function<void()> onUpdate;
    std::string label; // the object's name when empty
    void FixedUpdate() override { journal.push_back(Name() + ".fixed"); }
    void Update() override {
        journal.push_back(Name() + ".update");
        if (onUpdate) onUpdate();
    }
    std::string Name() const { return label.empty() ? gameObject->name : label; }
};

class UpdateListsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        journal.clear();
    }
    // Runs one frame without physics steps and gives what it logged.
    std::vector<std::string> Frame() {
        journal.clear();
        E().Frame(0.0);
        return journal;
    }
};

using Calls = std::vector<std::string>;

TEST_F(UpdateListsTest, OnlyComponentsWithAHookAreCalledInObjectAndComponentOrder) {
    GameObject* a = E().CreateObject("a");
    a->AddComponent<Quiet>();
    a->AddComponent<OnlyLate>();
    a->AddComponent<FromBase>();
    GameObject* b = E().CreateObject("b");
    b->AddComponent<PrivateFixed>();
    b->AddComponent<Actor>();
    GameObject* kept = E().CreateObject("kept");
    kept->AddComponent<Actor>();
    E().Frame(0.02);
    journal.clear();
    E().Frame(0.02); // one physics step
    EXPECT_EQ(journal, (Calls{"b.fixed", "b.fixed", "kept.fixed", "a.update", "b.update", "kept.update", "a.late"}));

    E().DontDestroyOnLoad(kept);
    EXPECT_EQ(Frame(), (Calls{"kept.update", "a.update", "b.update", "a.late"})) << "objects kept across loads come first";

    b->GetComponent<Actor>()->SetEnabled(false);
    a->SetActive(false);
    EXPECT_EQ(Frame(), (Calls{"kept.update"}));
    b->GetComponent<Actor>()->SetEnabled(true);
    a->SetActive(true);
    EXPECT_EQ(Frame(), (Calls{"kept.update", "a.update", "b.update", "a.late"}));
}

TEST_F(UpdateListsTest, ChangesDuringAPassKeepTheWalkOrder) {
    GameObject* a = E().CreateObject("a");
    auto* first = a->AddComponent<Actor>();
    a->AddComponent<Base>();
    GameObject* b = E().CreateObject("b");
    auto* second = b->AddComponent<Actor>();
    b->AddComponent<Base>();
    GameObject* c = E().CreateObject("c");
    c->AddComponent<Actor>();
    E().Frame(0.0);

    // Switched off by its own first component: its second gets nothing more this pass.
    first->onUpdate = [a] { a->SetActive(false); };
    EXPECT_EQ(Frame(), (Calls{"a.update", "b.update", "b.update", "c.update"}));
    a->SetActive(true);
    first->onUpdate = nullptr;

    // Destroyed by its own first component: it finishes its turn and goes at the end of the frame.
    second->onUpdate = [this, b] { E().Destroy(b); };
    EXPECT_EQ(Frame(), (Calls{"a.update", "a.update", "b.update", "b.update", "c.update"}));
    EXPECT_EQ(E().Find("b"), nullptr);

    // Made during the pass: it starts and updates from the next frame on, after the others.
    first->onUpdate = [this] {
        if (!E().Find("late")) E().CreateObject("late")->AddComponent<Actor>();
    };
    EXPECT_EQ(Frame(), (Calls{"a.update", "a.update", "c.update"}));
    EXPECT_EQ(Frame(), (Calls{"a.update", "a.update", "c.update", "late.update"}));
}

TEST_F(UpdateListsTest, LateStartsAndRemovalsKeepTheOrder) {
    GameObject* a = E().CreateObject("a");
    auto* x = a->AddComponent<Actor>();
    x->label = "x";
    x->SetEnabled(false);
    a->AddComponent<Actor>()->label = "y";
    E().Frame(0.0);
    EXPECT_EQ(Frame(), (Calls{"y.update"}));
    x->SetEnabled(true); // starts after y, on the newest object, but comes before it
    EXPECT_EQ(Frame(), (Calls{"x.update", "y.update"}));

    GameObject* b = E().CreateObject("b");
    b->AddComponent<Actor>();
    GameObject* c = E().CreateObject("c");
    auto* late = c->AddComponent<Actor>();
    late->SetEnabled(false);
    GameObject* d = E().CreateObject("d");
    d->AddComponent<Actor>();
    EXPECT_EQ(Frame(), (Calls{"x.update", "y.update", "b.update", "d.update"}));
    late->SetEnabled(true);
    EXPECT_EQ(Frame(), (Calls{"x.update", "y.update", "b.update", "c.update", "d.update"})) << "c starts after d but comes before it";
    E().Destroy(b);
    E().Frame(0.0);
    EXPECT_EQ(Frame(), (Calls{"x.update", "y.update", "c.update", "d.update"}));
    E().CreateObject("e")->AddComponent<Actor>();
    E().DestroyNow(c);
    EXPECT_EQ(Frame(), (Calls{"x.update", "y.update", "d.update", "e.update"}));
}

TEST_F(UpdateListsTest, DestroyedObjectsGoWhenDue) {
    GameObject* parent = E().CreateObject("parent");
    GameObject* child = E().CreateObject("child", parent);
    GameObject* soon = E().CreateObject("soon");
    GameObject* later = E().CreateObject("later");
    Ref<GameObject> childRef(child), soonRef(soon), laterRef(later), parentRef(parent);
    E().Destroy(later, 0.5f);
    E().Destroy(soon, 0.1f);
    E().Destroy(later, 0.3f); // an earlier time wins
    for (int i = 0; i < 5; ++i) E().Frame(1.0 / 60.0);
    EXPECT_TRUE(soonRef && laterRef);
    for (int i = 0; i < 2; ++i) E().Frame(1.0 / 60.0);
    EXPECT_FALSE(soonRef) << "0.1 s of game time have passed";
    EXPECT_TRUE(laterRef);
    Time::SetTimeScale(0.0f);
    E().RunSeconds(1.0);
    EXPECT_TRUE(laterRef) << "a delay counts scaled time";
    Time::SetTimeScale(1.0f);
    E().RunSeconds(0.25);
    EXPECT_FALSE(laterRef);

    // A destroy asked for while objects are being removed waits for the next frame.
    struct Chain : Component {
        GameObject* next = nullptr;
        void OnDestroy() override { Engine::Get().Destroy(next); }
    };
    GameObject* last = E().CreateObject("last");
    Ref<GameObject> lastRef(last);
    parent->AddComponent<Chain>()->next = last;
    E().Frame(0.0);
    E().Destroy(parent);
    E().Frame(0.0);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef) << "a destroyed parent takes its children";
    EXPECT_TRUE(lastRef);
    E().Frame(0.0);
    EXPECT_FALSE(lastRef);
}

TEST_F(UpdateListsTest, GetComponentFollowsTheObjectsComponents) {
    GameObject* o = E().CreateObject("o");
    EXPECT_EQ(o->GetComponent<Base>(), nullptr);
    auto* derived = o->AddComponent<FromBase>();
    EXPECT_EQ(o->GetComponent<Base>(), derived) << "a component added after a miss is found";
    auto* plain = o->AddComponent<Base>();
    EXPECT_EQ(o->GetComponent<Base>(), derived) << "the first in order wins";
    EXPECT_EQ(o->GetComponent<FromBase>(), derived);
    EXPECT_TRUE(o->RemoveComponent(derived));
    EXPECT_EQ(o->GetComponent<Base>(), plain) << "a removed component is not found";
    EXPECT_EQ(o->GetComponent<FromBase>(), nullptr);
    EXPECT_EQ(std::as_const(*o).GetComponent<Quiet>(), nullptr);
}

TEST_F(UpdateListsTest, ActiveInHierarchyFollowsSwitchesAndNewParents) {
    GameObject* root = E().CreateObject("root");
    GameObject* mid = E().CreateObject("mid", root);
    GameObject* leaf = E().CreateObject("leaf", mid);
    GameObject* other = E().CreateObject("other");
    EXPECT_TRUE(leaf->ActiveInHierarchy());
    root->SetActive(false);
    EXPECT_FALSE(leaf->ActiveInHierarchy()) << "a grandparent switched off";
    leaf->transform.SetParent(&other->transform);
    EXPECT_TRUE(leaf->ActiveInHierarchy()) << "moved under a parent that is on";
    other->SetActive(false);
    EXPECT_FALSE(leaf->ActiveInHierarchy());
    leaf->transform.SetParent(nullptr);
    EXPECT_TRUE(leaf->ActiveInHierarchy());
    root->SetActive(true);
    EXPECT_TRUE(mid->ActiveInHierarchy());
}

TEST_F(UpdateListsTest, TheMainCameraIsTheFirstActiveTaggedOneInCreationOrder) {
    EXPECT_EQ(Camera::Main(), nullptr);
    GameObject* a = E().CreateObject("a");
    Camera* first = a->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), nullptr) << "untagged";
    a->tag = "MainCamera";
    EXPECT_EQ(Camera::Main(), first);
    GameObject* b = E().CreateObject("b");
    b->tag = "MainCamera";
    Camera* second = b->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), first) << "two tagged: the earlier object";
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second) << "the earlier object's camera is off";
    first->SetEnabled(true);
    a->SetActive(false);
    EXPECT_EQ(Camera::Main(), second);
    a->SetActive(true);
    EXPECT_EQ(Camera::Main(), first);
    b->SetActive(false);
    a->GetComponent<Camera>()->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    b->SetActive(true);
    EXPECT_EQ(Camera::Main(), second);
    first->SetEnabled(true);
    E().Destroy(b);
    EXPECT_EQ(Camera::Main(), first) << "one being destroyed no longer counts";
    E().Frame(0.0);
    EXPECT_EQ(Camera::Main(), first);
    a->tag = "Untagged";
    EXPECT_EQ(Camera::Main(), nullptr);
}

} // namespace
} // namespace mz::test
