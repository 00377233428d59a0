// The automation script drives input frame by frame, finds controls by handler or name, and
// reports bad lines by number.
#include <fstream>

#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "platform/automation/Dump.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/automation/TraceWriter.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

namespace mz::test {
namespace {

// A stand-in control: a screen rectangle with a handler name, counting the frames it saw the pointer.
struct FakeButton : Component {
    Rect rect{100.0f, 200.0f, 80.0f, 40.0f};
    std::string handler = "StartGame";
    bool interactable = true;
    int downs = 0;
    int ups = 0;
    // Frame numbers of the latest press and release; -1 until one is seen.
    long downFrame = -1;
    long upFrame = -1;
    Vec2 lastDown{};
    void Update() override {
        // Counts presses anywhere on the screen, not just inside rect, so a test that cares where
        // the pointer went has to check lastDown as well.
        if (Input::GetMouseButtonDown(0)) {
            ++downs;
            downFrame = Time::frameCount;
            lastDown = Input::MousePosition();
        }
        if (Input::GetMouseButtonUp(0)) {
            ++ups;
            upFrame = Time::frameCount;
        }
    }
    // The runner knows nothing of this type, so the rectangle, handler and interactable state that
    // `click` needs have to reach it through these fields. Renaming a key here breaks the click
    // tests as well as the dump test.
    void AddToDump(nlohmann::json& j) const override {
        j["screenRect"] = {rect.x, rect.y, rect.w, rect.h};
        j["handler"] = handler;
        j["interactable"] = interactable;
    }
};

class ScriptRunnerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::width = 540;
        Screen::height = 960;
        // The button is created before the camera, and the dump test relies on that order when it
        // reads objects 0 and 1.
        button = E().CreateObject("playButton")->AddComponent<FakeButton>();
        GameObject* cam = E().CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>()->orthographicSize = 8.0f;
        E().FlushAwake();
    }
    ScriptRunner Runner() {
        // The 60 given to the runner must match the 1/60 s step of the frame callback, or `wait`
        // would run a different number of frames than its seconds ask for. The second callback
        // takes a string and just reports success. The frame callback holds `this`, so a runner
        // must not outlive the fixture.
        return ScriptRunner(E(), 60, {[this] { E().Frame(1.0 / 60.0); }, [](const std::string&) { return true; }});
    }
    FakeButton* button = nullptr;
};

TEST_F(ScriptRunnerTest, WaitAndFramesRunWholeFrames) {
    ScriptRunner r = Runner();
    // Run returns nothing on success and an error with a line number and message otherwise, so
    // ASSERT_FALSE means that the script went through.
    ASSERT_FALSE(r.Run({"# a comment", "", "wait 0.5", "frames 3"}));
    // 0.5 s at 60 frames a second is 30, plus 3; the comment and the blank line take no frame.
    EXPECT_EQ(Time::frameCount, 33);
}

TEST_F(ScriptRunnerTest, NumbersOutOfRangeOrNotWholeAreRefusedBeforeAnyFrame) {
    // The values fail in different ways: 1e308 still fits a double while 1e400 does not, -1e39 is
    // beyond a float, 1e10 and 0x1p40 are beyond a 32-bit int, and nan fails every ordinary
    // comparison with a limit.
    const char* lines[] = {
        "wait 4e7", "wait 1e308", "wait 1e7", "wait 1e400", "wait -1", "wait nan", "wait inf",
        "frames 1e10", "frames 2.7", "frames -1", "frames 0x1p40",
        "tap 1e300 5", "movew 5 -1e39", "drag 0 0 1 1 1e9", "drag 1e6 0 1 1 1",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        ScriptRunner r = Runner();
        // The engine is shared by all the cases, so the frame count is compared with its value
        // before the run, not with zero.
        const long before = Time::frameCount;
        // The comment in front puts the bad line second, which shows that comments count towards
        // line numbers.
        auto err = r.Run({"# numbers", line});
        ASSERT_TRUE(err);
        EXPECT_EQ(err->line, 2);
        EXPECT_NE(err->message.find(line), std::string::npos) << err->message;
        EXPECT_EQ(Time::frameCount, before);
    }
    // Whole numbers may be written in any form; the limits themselves are allowed.
    ScriptRunner r = Runner();
    // 1e1 is ten frames and 4.0 is four: what matters is the value being whole, not how it is
    // written.
    EXPECT_FALSE(r.Run({"frames 1e1", "frames 4.0", "tap 100000 -100000"}));
}

TEST_F(ScriptRunnerTest, OnlyAReadableRegularFileOfSaneSizeIsReadAsAScript) {
    TempDir dir;
    const std::string big = dir.Str() + "/big.txt";
    // One byte over the limit. The stream is a temporary that closes at the end of the statement,
    // so the whole file is written before anything reads it.
    std::ofstream(big) << std::string(ScriptRunner::maxFileBytes + 1, '#');
    const std::string good = dir.Str() + "/good.txt";
    std::ofstream(good) << "frames 2\n";
    // Each path is refused for a different reason. /dev/zero never ends, so it has to be turned
    // down by its type; reading it up to an end would not return.
    const std::pair<std::string, std::string> refused[] = {
        {dir.Str(), "is not a regular file (a directory)"},
        {"/dev/zero", "is not a regular file (a device)"},
        {dir.Str() + "/none.txt", "is missing"},
        {big, "is too large"},
    };
    for (const auto& [path, why] : refused) {
        SCOPED_TRACE(path);
        std::vector<std::string> lines;
        auto err = ScriptRunner::ReadFile(path, lines);
        ASSERT_TRUE(err);
        // Script lines count from 1, so 0 stands for an error of the file itself.
        EXPECT_EQ(err->line, 0);
        EXPECT_NE(err->message.find(path + " " + why), std::string::npos) << err->message;
    }
    ScriptRunner r = Runner();
    EXPECT_FALSE(r.RunFile(good));
    EXPECT_EQ(Time::frameCount, 2);
}

TEST_F(ScriptRunnerTest, TapIsDownInOneFrameAndUpInTheNext) {
    ScriptRunner r = Runner();
    ASSERT_FALSE(r.Run({"tap 10 20"}));
    EXPECT_EQ(button->downs, 1);
    EXPECT_EQ(button->ups, 1);
    // The press lasts exactly one frame. A release in the same frame would leave no frame in which
    // the button is held.
    EXPECT_EQ(button->upFrame, button->downFrame + 1);
    EXPECT_EQ(button->lastDown, (Vec2{10.0f, 20.0f}));
}

TEST_F(ScriptRunnerTest, ClickFindsTheControlByHandlerThenByObjectName) {
    ScriptRunner r = Runner();
    ASSERT_FALSE(r.Run({"click StartGame"}));
    // A click goes to the middle of the rectangle: 100 + 80 / 2 = 140 and 200 + 40 / 2 = 220.
    EXPECT_EQ(button->lastDown, (Vec2{140.0f, 220.0f}));
    // No handler has this name, so the search falls through to the name of the object.
    ASSERT_FALSE(r.Run({"click playButton"}));
    EXPECT_EQ(button->downs, 2);

    button->interactable = false;
    auto err = r.Run({"wait 0.1", "click StartGame"});
    ASSERT_TRUE(err);
    EXPECT_EQ(err->line, 2);
    button->interactable = true;
    button->gameObject->SetActive(false);
    EXPECT_TRUE(r.Run({"click StartGame"})) << "a hidden control cannot be clicked";
}

TEST_F(ScriptRunnerTest, BadLinesAreReportedWithTheirNumber) {
    struct Case {
        std::vector<std::string> lines;
        int line;
    };
    // In turn: an unknown command, a missing coordinate, a drag without its duration behind a
    // blank and a comment line that both count, a key that is refused, and a word in place of a
    // number.
    const Case cases[] = {
        {{"wait 1", "jump 3"}, 2},
        {{"tap 1"}, 1},
        {{"", "# c", "drag 1 2 3 4"}, 3},
        {{"key home"}, 1},
        {{"wait soon"}, 1},
    };
    for (const Case& c : cases) {
        ScriptRunner r = Runner();
        auto err = r.Run(c.lines);
        ASSERT_TRUE(err) << c.lines.back();
        EXPECT_EQ(err->line, c.line) << err->message;
    }
}

// `scene` opens a scene the way the game changes scenes, so one script can walk through many;
// a name the list lacks, or a scene not built yet, is an error of its line and opens nothing.
TEST_F(ScriptRunnerTest, SceneOpensANamedSceneAndRefusesOneThatCannotOpen) {
    E().SetSceneList({
        {"MainMenu", [](Engine& e) { e.CreateObject("menuBackdrop"); }},
        {"Story 1", [](Engine& e) { e.CreateObject("lockerShelf"); }},
        {"LevelSelectionEP4", {}},
    });
    ScriptRunner r = Runner();
    // The scene name is the rest of the line, spaces included. No frame follows the last command,
    // so the scene must be open by the time Run returns.
    ASSERT_FALSE(r.Run({"scene Story 1", "frames 1", "scene MainMenu"}));
    EXPECT_EQ(E().ActiveSceneName(), "MainMenu");
    EXPECT_NE(E().Find("menuBackdrop"), nullptr);
    // Opening MainMenu has to clear away what the scene before it created.
    EXPECT_EQ(E().Find("lockerShelf"), nullptr);
    for (const char* line : {"scene LevelSelectionEP4", "scene Nowhere", "scene"}) {
        auto err = r.Run({"frames 1", line});
        ASSERT_TRUE(err) << line;
        EXPECT_EQ(err->line, 2) << err->message;
        EXPECT_EQ(E().ActiveSceneName(), "MainMenu") << line;
    }
}

TEST_F(ScriptRunnerTest, WorldCommandsGoThroughTheMainCamera) {
    // Turns the pointer back into world coordinates in each frame the button is held, so the path
    // can be compared with the numbers in the script.
    struct Follower : Component {
        std::vector<Vec2> seen;
        void Update() override {
            if (Input::GetMouseButton(0)) seen.push_back(Camera::Main()->ScreenToWorldPoint(Input::MousePosition()));
        }
    };
    auto* f = E().CreateObject("f")->AddComponent<Follower>();
    ScriptRunner r = Runner();
    ASSERT_FALSE(r.Run({"dragw -2 1 2 1 0.5"}));
    // Half a second at 60 frames a second is 30 frames with the button down; more are allowed for
    // the press and release.
    ASSERT_GE(f->seen.size(), 30u);
    // World to screen and back goes through floats, hence a small margin and no exact comparison.
    EXPECT_NEAR(f->seen.front().x, -2.0f, 1e-3f);
    EXPECT_NEAR(f->seen.back().x, 2.0f, 1e-3f);
    EXPECT_NEAR(f->seen.back().y, 1.0f, 1e-3f);
}

TEST_F(ScriptRunnerTest, QuitStopsTheScriptAndIsTraced) {
    std::vector<nlohmann::json> events;
    Trace::AddSink([&](const nlohmann::json& e) { events.push_back(e); });
    ScriptRunner r = Runner();
    // `jump` is not a command and would be an error if it were reached, so success here shows that
    // nothing after `quit` is run.
    ASSERT_FALSE(r.Run({"quit", "jump"}));
    EXPECT_TRUE(r.QuitSeen());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"], "quit");
}

TEST_F(ScriptRunnerTest, DumpAndTraceFilesHoldTheDocumentedFields) {
    // The provider is shared by all dumps, not owned by this test, so it is taken away again at
    // the end.
    Dump::SetFlagProvider([] { return nlohmann::json{{"RedButton.isCounting", false}}; });
    std::string tracePath = temp->Str() + "/trace.jsonl";
    {
        // The writer lives only in this block, so it is gone before the file is read below.
        TraceWriter writer;
        ASSERT_TRUE(writer.Open(tracePath));
        // The first change gives the event checked below, with value 0. The second puts the scale
        // back, and the dump then shows 1.
        Time::SetTimeScale(0.0f);
        Time::SetTimeScale(1.0f);
    }
    std::ifstream traceIn(tracePath);
    std::string first;
    std::getline(traceIn, first);
    // The trace has one JSON object on each line, so a single line parses by itself; the dump is
    // one document and is parsed whole.
    auto event = nlohmann::json::parse(first);
    EXPECT_EQ(event["event"], "timescale");
    EXPECT_EQ(event["value"], 0.0);
    EXPECT_TRUE(event.contains("frame"));
    EXPECT_TRUE(event.contains("time"));

    std::string dumpPath = temp->Str() + "/dump.json";
    ScriptRunner r = Runner();
    ASSERT_FALSE(r.Run({"dump " + dumpPath}));
    std::ifstream dumpIn(dumpPath);
    auto dump = nlohmann::json::parse(dumpIn);
    EXPECT_EQ(dump["flags"]["RedButton.isCounting"], false);
    EXPECT_EQ(dump["timeScale"], 1.0);
    // Just the button and the camera from SetUp, in the order they were created.
    ASSERT_EQ(dump["objects"].size(), 2u);
    EXPECT_EQ(dump["objects"][0]["name"], "playButton");
    EXPECT_EQ(dump["objects"][0]["handler"], "StartGame");
    EXPECT_EQ(dump["objects"][0]["active"], true);
    EXPECT_EQ(dump["objects"][1]["tag"], "MainCamera");
    Dump::SetFlagProvider(nullptr);
}

} // namespace
} // namespace mz::test
