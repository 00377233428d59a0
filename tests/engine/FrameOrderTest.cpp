// The frame runs its phases in a fixed order, starts components lazily and honours the time scale.
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/core/Time.h"

namespace mz::test {
namespace {

// Recorder components append "label.phase" entries to this one journal, and the tests compare it
// with the expected order or count entries in it. It outlives each test, so SetUp empties it, and
// tests clear it again to drop what came before the frame they look at. Frames are run with chosen
// lengths, which makes the number of physics steps predictable.
std::vector<std::string> journal;

class Recorder : public Component {
public:
    std::string label = "r";
    void Awake() override { journal.push_back(label + ".awake"); }
    void Start() override {
        journal.push_back(label + ".start");
        // Both sequences are started from Start, so neither can write before the component's first
        // frame.
        StartCoroutine(Watch());
        StartCoroutine(AtEnd());
    }
    void FixedUpdate() override { journal.push_back(label + ".fixed"); }
    void Update() override { journal.push_back(label + ".update"); }
    void LateUpdate() override { journal.push_back(label + ".late"); }
    Sequence Watch() {
        while (true) {
            // The wait comes before the entry, so the frame that starts the sequence shows no
            // ".sequence"; the first one appears a frame later. AtEnd, waiting for the end of the
            // frame, already writes in the starting frame.
            co_await NextFrame{};
            journal.push_back(label + ".sequence");
        }
    }
    Sequence AtEnd() {
        while (true) {
            co_await EndOfFrame{};
            journal.push_back(label + ".endOfFrame");
        }
    }
};

class FrameOrderTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        journal.clear();
    }
};

TEST_F(FrameOrderTest, PhasesRunInTheDesignedOrder) {
    E().CreateObject("a")->AddComponent<Recorder>()->label = "a";
    E().FlushAwake();
    // The label is set after AddComponent, and Awake sees it: awake waits for the flush.
    ASSERT_EQ(journal, (std::vector<std::string>{"a.awake"}));
    journal.clear();
    E().Frame(0.02); // exactly one physics step
    EXPECT_EQ(journal, (std::vector<std::string>{"a.start", "a.fixed", "a.update", "a.late", "a.endOfFrame"}));
    journal.clear();
    E().Frame(0.02);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.fixed", "a.update", "a.sequence", "a.late", "a.endOfFrame"}));
}

TEST_F(FrameOrderTest, UpdatesFollowCreationOrderAndSkipSwitchedOffParts) {
    auto* a = E().CreateObject("a")->AddComponent<Recorder>();
    a->label = "a";
    auto* b = E().CreateObject("b")->AddComponent<Recorder>();
    b->label = "b";
    auto* hidden = E().CreateObject("c");
    hidden->AddComponent<Recorder>()->label = "c";
    hidden->SetActive(false);
    // This frame starts a and b, and with them their sequences, before b is switched off. The
    // object c was hidden before any flush, so it has not woken yet.
    Frames(1);
    journal.clear();
    b->SetEnabled(false);
    // A frame of zero length runs no physics step, which is why the expected list has no ".fixed"
    // entry.
    E().Frame(0.0);
    std::vector<std::string> expected{"a.update", "a.sequence", "b.sequence", "a.late", "a.endOfFrame", "b.endOfFrame"};
    EXPECT_EQ(journal, expected) << "a switched-off component gets no update, its sequences go on";

    journal.clear();
    hidden->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.awake"})) << "an object shown for the first time wakes at once";
    E().Frame(0.0);
    // Only the presence of c.start is checked, since a and b write to the journal in the same
    // frame.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "c.start"), journal.end());
}

TEST_F(FrameOrderTest, FixedStepsFollowScaledTimeAndAreCapped) {
    auto* a = E().CreateObject("a")->AddComponent<Recorder>();
    Frames(1);
    auto fixedCount = [] { return std::count(journal.begin(), journal.end(), "r.fixed"); };
    journal.clear();
    // A 1/60 s frame is shorter than a 0.02 s step, so the unused time has to carry over: fifty of
    // the sixty frames make one step and ten make none.
    for (int i = 0; i < 60; ++i) E().Frame(1.0 / 60.0);
    EXPECT_EQ(fixedCount(), 50) << "one second holds fifty 0.02 s steps whatever the frame rate";

    journal.clear();
    Time::SetTimeScale(0.0f);
    Frames(30);
    EXPECT_EQ(fixedCount(), 0) << "time scale 0 freezes physics";
    Time::SetTimeScale(1.0f);

    journal.clear();
    // Without a cap, 5 s would be 250 steps.
    E().Frame(5.0); // a stall: counted as at most a third of a second, at most five steps
    EXPECT_LE(fixedCount(), Time::maxFixedStepsPerFrame);
    journal.clear();
    // Had the rest of the stall been kept as a debt, this frame would make more than the one step
    // its own 0.02 s pays for.
    E().Frame(0.02);
    EXPECT_EQ(fixedCount(), 1) << "a slow frame does not snowball into the next";
    (void)a;
}

TEST_F(FrameOrderTest, DeltaTimeIsTheFixedStepInsideFixedUpdate) {
    struct Probe : Component {
        // No frame has a negative length, so a -1 left in either field means its method did not
        // run.
        float fixedDelta = -1.0f;
        float frameDelta = -1.0f;
        void FixedUpdate() override { fixedDelta = Time::deltaTime; }
        void Update() override { frameDelta = Time::deltaTime; }
    };
    auto* p = E().CreateObject("p")->AddComponent<Probe>();
    E().Frame(0.05);
    EXPECT_FLOAT_EQ(p->fixedDelta, 0.02f);
    EXPECT_FLOAT_EQ(p->frameDelta, 0.05f);
    Time::SetTimeScale(0.5f);
    // 0.05 s at half scale gives Update 0.025 s.
    E().Frame(0.05);
    EXPECT_FLOAT_EQ(p->frameDelta, 0.025f);
}

} // namespace
} // namespace mz::test
