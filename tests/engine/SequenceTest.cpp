// Timed sequences wait in scaled time, freeze at time scale 0, run side by side and die with
// their owner.
#include <vector>

#include "EngineFixture.h"
#include "platform/core/Time.h"

namespace mz::test {
namespace {

// Waiter's sequences append numbers to marks, so a test can tell which of them got past their wait
// and in what order. The tests start them on a component, advance the engine by frames or seconds,
// and read marks or the engine's count of live sequences.
class Waiter : public Component {
public:
    std::vector<int> marks;
    Sequence WaitThenMark(float seconds, int mark) {
        co_await WaitForSeconds{seconds};
        marks.push_back(mark);
    }
    Sequence StopsItself() {
        marks.push_back(1);
        // The call is made from inside the running sequence: the body still runs on to its next
        // co_await and is then not resumed.
        StopAllCoroutines();
        co_await NextFrame{};
        marks.push_back(2); // never reached
    }
};

class SequenceTest : public EngineFixture {};

TEST_F(SequenceTest, WaitsScaledSecondsAndFreezesWhilePaused) {
    auto* w = E().CreateObject("w")->AddComponent<Waiter>();
    Frames(1);
    w->StartCoroutine(w->WaitThenMark(1.0f, 7));
    Seconds(0.5);
    Time::SetTimeScale(0.0f);
    Seconds(10.0);
    EXPECT_TRUE(w->marks.empty()) << "a paused game holds its sequences";
    Time::SetTimeScale(1.0f);
    // 0.5 s before the pause and 0.45 s after it make 0.95 s, just short of the 1 s wait; the next
    // 0.1 s passes it.
    Seconds(0.45);
    EXPECT_TRUE(w->marks.empty());
    Seconds(0.1);
    EXPECT_EQ(w->marks, std::vector<int>{7});
}

TEST_F(SequenceTest, SeveralCopiesRunAtOnceInStartOrder) {
    auto* w = E().CreateObject("w")->AddComponent<Waiter>();
    Frames(1);
    w->StartCoroutine(w->WaitThenMark(0.5f, 1));
    w->StartCoroutine(w->WaitThenMark(0.5f, 2));
    w->StartCoroutine(w->WaitThenMark(0.2f, 3));
    Seconds(0.6);
    // Mark 3 waits only 0.2 s and comes first; 1 and 2 fall due together and keep the order they
    // were started in.
    EXPECT_EQ(w->marks, (std::vector<int>{3, 1, 2}));
}

TEST_F(SequenceTest, DiesWithItsOwnerOrWhenItsObjectIsSwitchedOff) {
    auto* gone = E().CreateObject("gone")->AddComponent<Waiter>();
    auto* hidden = E().CreateObject("hidden")->AddComponent<Waiter>();
    Frames(1);
    gone->StartCoroutine(gone->WaitThenMark(0.5f, 1));
    hidden->StartCoroutine(hidden->WaitThenMark(0.5f, 1));
    EXPECT_EQ(E().Sequences().Count(), 2u);
    GameObject::Destroy(gone->gameObject);
    hidden->gameObject->SetActive(false);
    Seconds(1.0);
    EXPECT_EQ(E().Sequences().Count(), 0u);
    // Only the hidden component is read, because the other one was destroyed with its object and
    // its pointer no longer leads anywhere.
    EXPECT_TRUE(hidden->marks.empty());
}

TEST_F(SequenceTest, ASequenceMayStopItself) {
    auto* w = E().CreateObject("w")->AddComponent<Waiter>();
    Frames(1);
    w->StartCoroutine(w->StopsItself());
    Frames(3);
    EXPECT_EQ(w->marks, std::vector<int>{1});
    EXPECT_EQ(E().Sequences().Count(), 0u);
}

} // namespace
} // namespace mz::test
