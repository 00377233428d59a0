// Objects are destroyed at the end of the frame, scene loads happen there too, and kept objects
// survive loads.
#include "EngineFixture.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"

namespace mz::test {
namespace {

// The tests build small scenes, ask for an object to be destroyed or a scene to be loaded, and
// check what is still there before and after the frame ends. Ref handles show whether an object is
// gone, as they turn false with it. Marker counts destructions in a static shared by all its
// copies, so SetUp has to reset it for every test.
struct Marker : Component {
    static inline int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};

class SceneLifecycleTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Marker::destroyed = 0;
        // A scene's index is its place in this list: First is 0, Second 1, Later 2. Later has a
        // name but no builder, which makes it known yet impossible to load.
        E().SetSceneList({
            {"First", [](Engine& e) {
                 e.CreateObject("kept")->tag = "Keeper";
                 e.DontDestroyOnLoad(e.Find("kept"));
                 e.CreateObject("local")->tag = "Local";
             }},
            {"Second", [](Engine& e) { e.CreateObject("second")->tag = "Local"; }},
            {"Later", nullptr},
        });
    }
};

TEST_F(SceneLifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndRefsClear) {
    GameObject* obj = E().CreateObject("box");
    auto* parentMark = obj->AddComponent<Marker>();
    GameObject* child = E().CreateObject("child", obj);
    child->AddComponent<Marker>();
    Ref<GameObject> ref(obj);
    Ref<GameObject> childRef(child);
    Frames(1);
    struct Killer : Component {
        Ref<GameObject> target;
        bool sawItAfterDestroy = false;
        void Update() override {
            if (!target) return;
            GameObject::Destroy(target);
            // Read in the same Update that asked for the destruction, so it is true only if the
            // handle still holds and the object can still be used.
            sawItAfterDestroy = target && target->name == "box";
        }
    };
    auto* killer = E().CreateObject("killer")->AddComponent<Killer>();
    killer->target = obj;
    Frames(1);
    EXPECT_TRUE(killer->sawItAfterDestroy) << "the object stays usable until the frame ends";
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef) << "children go with their parent";
    // One for the parent's Marker and one for the child's; the killer carries none.
    EXPECT_EQ(Marker::destroyed, 2);
    (void)parentMark;
}

TEST_F(SceneLifecycleTest, DelayedDestroyCountsScaledTime) {
    GameObject* obj = E().CreateObject("effect");
    Ref<GameObject> ref(obj);
    // The delay is 1 s of scaled time: 0.9 s is not enough, the 5 s at scale 0 add nothing, and
    // the last 0.2 s bring the total to 1.1 s.
    GameObject::Destroy(obj, 1.0f);
    Seconds(0.9);
    EXPECT_TRUE(ref);
    Time::SetTimeScale(0.0f);
    Seconds(5.0);
    EXPECT_TRUE(ref);
    Time::SetTimeScale(1.0f);
    Seconds(0.2);
    EXPECT_FALSE(ref);
}

TEST_F(SceneLifecycleTest, LoadHappensAtTheEndOfTheFrameAndKeepsKeptObjects) {
    std::vector<nlohmann::json> events;
    // The sink is added before the first load, so events[0] belongs to First and events[1] to
    // Second.
    Trace::AddSink([&](const nlohmann::json& e) { events.push_back(e); });
    ASSERT_TRUE(E().LoadSceneNow("First"));
    Ref<GameObject> kept(E().Find("kept"));
    Ref<GameObject> local(E().Find("local"));
    E().LoadScene(1);
    EXPECT_EQ(E().ActiveSceneName(), "First") << "not before the frame ends";
    Frames(1);
    EXPECT_EQ(E().ActiveSceneName(), "Second");
    EXPECT_EQ(E().ActiveSceneIndex(), 1);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(local);
    // The same object as before the load, not a new one with the same tag.
    EXPECT_EQ(GameObject::FindWithTag("Keeper"), kept.Get());
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1]["event"], "scene");
    EXPECT_EQ(events[1]["name"], "Second");
    EXPECT_EQ(events[1]["index"], 1);

    E().LoadScene("First");
    Frames(1);
    // One Keeper survived from the first load and the builder of First made another.
    EXPECT_EQ(E().FindAllWithTag("Keeper").size(), 2u) << "a reload builds the scene's own copy again";
}

TEST_F(SceneLifecycleTest, UnknownAndUnbuiltScenesAreRefusedWithALogEntry) {
    ASSERT_TRUE(E().LoadSceneNow("First"));
    E().LoadScene("Later");
    E().LoadScene("Nowhere");
    // An index past the end of the three scenes; for this one the test checks only that First
    // stays active.
    E().LoadScene(42);
    Frames(1);
    EXPECT_EQ(E().ActiveSceneName(), "First");
    EXPECT_TRUE(Logged(LogLevel::Warning, "Scene 'Later' is not available yet; staying on 'First'"));
    EXPECT_TRUE(Logged(LogLevel::Error, "Scene 'Nowhere' is not in the scene list; staying on 'First'"));
}

TEST_F(SceneLifecycleTest, FindSkipsHiddenAndDestroyedObjects) {
    GameObject* a = E().CreateObject("a");
    a->tag = "Player";
    GameObject* b = E().CreateObject("b");
    b->tag = "Player";
    a->SetActive(false);
    EXPECT_EQ(GameObject::FindWithTag("Player"), b);
    GameObject::Destroy(b);
    // No frame has run since Destroy, so b still exists but must already be passed over, while a
    // is still hidden.
    EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
}

} // namespace
} // namespace mz::test
