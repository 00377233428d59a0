// Whole episode-3 level scenes played headless through the script runner, for the ways a level
// ends and the pauses around them: the shield on the floor, the shield on a saw, the time-out
// with its warning, the game-over walk with its timings beside the game-over panel, and the pause
// button, the back key and the window's focus loss. Small level files made here show each ending.
#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "Episode3SceneFixture.h"
#include "core/display/BlurBehindPanel.h"
#include "levels/format/LevelMap.h"
#include "levels/episode3/FaceShield.h"
#include "levels/episode3/RopeCutter.h"
#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Window.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/levels/LevelScene.h"
#include "ui/level/PauseMenu.h"

namespace mz::test {
namespace {

// A level file written in world units (one 64 px cell, origin at the map centre, y up).
class LevelFile {
public:
    // Takes a centre and size in world units and stores what the map format wants: the top-left
    // corner in pixels, y down. The map is 9 x 16 cells, so its corner is at (-4.5, 8). The 0.9
    // shield at (3, 2) gets x = (3 - 0.45 + 4.5) * 64 = 451.2 and y = (8 - 2.45) * 64 = 355.2.
    LevelFile& Rect(const std::string& type, const std::string& name, float cx, float cy, float w, float h, nlohmann::json props = {}) {
        nlohmann::json o = Base(type, name);
        o["x"] = (cx - w / 2 + 4.5f) * 64.0f;
        o["y"] = (8.0f - (cy + h / 2)) * 64.0f;
        o["width"] = w * 64.0f;
        o["height"] = h * 64.0f;
        // The default argument is a null value, and then the object gets no properties key at all
        // rather than a null one.
        if (!props.is_null()) o["properties"] = props;
        objects.push_back(o);
        return *this;
    }
    // Writes the hook as a point object, so there is no half size to subtract: (3, 4.5) becomes x
    // = 480, y = 224. The weight property holds the name of the object the rope carries, which
    // must match a name given to Rect.
    LevelFile& Rope(const std::string& name, float hx, float hy, const std::string& holds = "FaceShield") {
        nlohmann::json o = Base("Rope", name);
        o["x"] = (hx + 4.5f) * 64.0f;
        o["y"] = (8.0f - hy) * 64.0f;
        o["point"] = true;
        o["width"] = 0;
        o["height"] = 0;
        o["properties"] = nlohmann::json::array({{{"name", "weight"}, {"type", "string"}, {"value", holds}}});
        objects.push_back(o);
        return *this;
    }
    // The floor, the worker's ledge, the worker and the sneezer on his right.
    LevelFile& Characters(float workerX) {
        // The pieces are stacked to fit: the floor's top is at -7.5, the ledge's at -6.5, and both
        // characters, 1.5 high around -5.75, stand on the ledge. With workerX = -2.5 the ledge
        // runs from -3.2 to 0.5, which leaves the floor under x = 3 open.
        Rect("Floor", "Floor", 0.0f, -7.75f, 9.0f, 0.5f);
        Rect("Block", "WorkerLedge", workerX + 1.15f, -7.0f, 3.7f, 1.0f);
        Rect("Player", "Player", workerX, -5.75f, 1.0f, 1.5f);
        return Rect("Sneezer", "Sneezer", workerX + 2.3f, -5.75f, 1.0f, 1.5f);
    }
    // Writes the collected objects as a complete map and returns its path for Open. The name is
    // fixed, so a second call with the same folder replaces the first file.
    std::string Write(const std::filesystem::path& folder, int budget) const {
        nlohmann::json doc = {{"width", 9}, {"height", 16}, {"tilewidth", 64}, {"tileheight", 64}, {"orientation", "orthogonal"},
                              {"type", "map"}, {"infinite", false}};
        doc["layers"] = nlohmann::json::array({{{"id", 1}, {"name", "pieces"}, {"type", "objectgroup"}, {"objects", objects}}});
        doc["properties"] = nlohmann::json::array({{{"name", "levelID"}, {"type", "int"}, {"value", 1}},
                                                   {{"name", "timeBudget"}, {"type", "int"}, {"value", budget}},
                                                   {{"name", "solution"}, {"type", "string"}, {"value", ""}}});
        std::filesystem::create_directories(folder / "ep3");
        const std::filesystem::path path = folder / "ep3" / "level01.tmj";
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // on disk before its path is handed out.
        std::ofstream(path) << doc.dump(1);
        return path.string();
    }

private:
    // The id follows from the number of objects so far, which gives 1, 2, 3 and so on without
    // repeats, because each caller adds its object right after calling this.
    nlohmann::json Base(const std::string& type, const std::string& name) {
        return {{"id", static_cast<int>(objects.size()) + 1}, {"name", name}, {"type", type}, {"rotation", 0}, {"visible", true}};
    }
    nlohmann::json objects = nlohmann::json::array();
};

// A speed of 0 gives a saw that stays where it is, for the tests that need it under the shield or
// on the rope; the pause test passes 1 to have something whose freezing can be seen.
nlohmann::json SawProps(float sawX, float speed) {
    return nlohmann::json::array({{{"name", "below"}, {"type", "bool"}, {"value", false}},
                                  {{"name", "sawX"}, {"type", "float"}, {"value", sawX}},
                                  {{"name", "speed"}, {"type", "float"}, {"value", speed}}});
}

// The shield hangs on one rope at x = 3, right of the worker's ledge; a swipe across it at
// y = 3.3 just after "GO!" drops it on whatever is below.
LevelFile ShieldOverTheFloor() { return LevelFile().Rect("FaceShield", "FaceShield", 3.0f, 2.0f, 0.9f, 0.9f).Rope("Rope1", 3.0f, 4.5f).Characters(-2.5f); }

// Drag points are screen pixels, 60 to a unit, y down. y = 282 is 8 - 282 / 60 = 3.3, between the
// hook at 4.5 and the shield's top at 2.45, and x from 400 to 500 is about 2.17 to 3.83, so the
// swipe crosses the rope at x = 3.
const std::vector<std::string> kCutAfterGo{"wait 4.7", "drag 400 282 500 282 0.1"};

// Adds to the scene fixture a record of all trace events and short questions about the running
// level, so that a test can read like a timetable: wait, then check.
class Episode3Flow : public Episode3SceneFixture {
protected:
    void SetUp() override {
        Episode3SceneFixture::SetUp();
        // The sink writes into this fixture's own list, so it must be removed before the fixture
        // is destroyed.
        sink = Trace::AddSink([this](const nlohmann::json& e) { events.push_back(e); });
    }
    void TearDown() override {
        // Removed first, so nothing traced while the base tears down reaches the list.
        Trace::RemoveSink(sink);
        Episode3SceneFixture::TearDown();
    }
    // Opens the level file as the scene "EP3Level1".
    void Open(const std::string& path) {
        // Swaps the builder of one entry in a copy of the scene list and installs the copy, so the
        // level is still opened by name like a shipped one. The builder captures its episode and
        // path by value because it runs after this loop has passed, when the scene loads.
        const EpisodeLevels* episode = LevelScene::Episode(3);
        ASSERT_NE(episode, nullptr);
        std::vector<SceneEntry> list = E().SceneList();
        for (SceneEntry& entry : list)
            if (entry.name == "EP3Level1") entry.builder = [episode, path](Engine&) { LevelScene::BuildFromFile(*episode, path, 0); };
        E().SetSceneList(list);
        ASSERT_TRUE(E().LoadSceneNow("EP3Level1"));
        ASSERT_NE(Shield(), nullptr);
    }
    // Leaves the scene list untouched, so the level comes from the game's own entry.
    void OpenShipped(int level) {
        ASSERT_TRUE(E().LoadSceneNow("EP3Level" + std::to_string(level)));
        ASSERT_NE(Shield(), nullptr);
    }
    // Looked up afresh on each call, since loading a scene replaces its objects; null when the
    // scene has no shield.
    FaceShield* Shield() const {
        GameObject* o = Obj("FaceShield");
        return o ? o->GetComponent<FaceShield>() : nullptr;
    }
    void Line(const std::string& line) { Run(std::vector<std::string>{line}); }
    // Runs single frames until the condition holds (at most `limit` frames); the frames run.
    int FramesUntil(const std::function<bool()>& done, int limit = 60 * 60) {
        // The condition is tested before each frame, so the result is 0 if it already holds.
        // Reaching the limit returns the limit, which callers compare with ASSERT_LT; a condition
        // met only on the last allowed frame therefore counts as too late.
        int n = 0;
        while (!done() && n < limit) {
            Line("frames 1");
            ++n;
        }
        return n;
    }
    // Sound calls traced since `from` (an index into the events).
    bool Sound(const std::string& op, const std::string& name, std::size_t from = 0) const {
        // Reading with a default lets events that lack one of these fields pass through as a
        // mismatch instead of throwing.
        for (std::size_t i = from; i < events.size(); ++i)
            if (events[i].value("event", "") == "sound" && events[i].value("op", "") == op && events[i].value("name", "") == name) return true;
        return false;
    }
    // Counts over the whole test, from the scene's load on, not from a bookmark as Sound can.
    int SoundCount(const std::string& op, const std::string& name) const {
        int n = 0;
        for (const auto& e : events)
            if (e.value("event", "") == "sound" && e.value("op", "") == op && e.value("name", "") == name) ++n;
        return n;
    }
    // A missing object or one without an animator reads as false.
    bool Flag(const std::string& object, const std::string& flag) const {
        GameObject* o = Obj(object);
        Animator* a = o ? o->GetComponent<Animator>() : nullptr;
        return a && a->GetBool(flag);
    }
    // The shield may have several renderers, so it counts as drawn while at least one is enabled.
    bool ShieldDrawn() const {
        for (SpriteRenderer* s : Obj("FaceShield")->GetComponents<SpriteRenderer>())
            if (s->Enabled()) return true;
        return false;
    }
    BodyType ShieldBody() const { return Obj("FaceShield")->GetComponent<Rigidbody2D>()->bodyType(); }
    std::string CountdownText() const { return Obj("countDTDisplay")->GetComponent<Text>()->text; }

    // In the order traced and only ever appended to, so its size at some moment serves as a
    // bookmark for what comes after.
    std::vector<nlohmann::json> events;
    int sink = 0;
};

TEST_F(Episode3Flow, TheShieldOnTheFloorLosesThePanelFollowsAfterASecondAndTheBodyStopsAfterTwo) {
    Open(ShieldOverTheFloor().Write(temp->Path(), 20));
    Run(kCutAfterGo);
    // Marks the end of the swipe: the sounds checked below must come from the fall and the loss,
    // not from the level's start.
    const std::size_t before = events.size();
    ASSERT_LT(FramesUntil([&] { return Shield()->Lost(); }, 4 * fps), 4 * fps) << "the shield reaches the floor";
    EXPECT_TRUE(Logged(LogLevel::Info, "Collided on Floor"));
    EXPECT_FALSE(Logged(LogLevel::Info, "Saw"));
    EXPECT_FALSE(Shield()->Won());
    EXPECT_FALSE(Shield()->IsCountingTimer());
    EXPECT_FALSE(Obj("FaceShield")->GetComponent<BoxCollider2D>()->Enabled());
    EXPECT_TRUE(ShieldDrawn()) << "the floor leaves the shield in sight";
    EXPECT_TRUE(FaceShield::gameOverEP3);
    EXPECT_TRUE(FaceShield::disablePausing);
    EXPECT_TRUE(RopeCutter::disableCutting);
    EXPECT_FALSE(Flag("Main Camera", "isShake")) << "only a saw shakes the camera";
    EXPECT_TRUE(Sound("play", "BoxHitSound", before));
    EXPECT_TRUE(Sound("play", "GameOverSound", before));
    EXPECT_TRUE(Sound("stop", "LevelMusic1", before));
    EXPECT_TRUE(Sound("stop", "SirenSound", before));
    const float left = Shield()->counDTimer;

    // The loop above stopped on the contact frame, so the waits add up from there: 0.95 and 1.05 s
    // around the panel's 1 s, then 1.95 and 2.05 s around the body's 2 s.
    Line("wait 0.95");
    EXPECT_FALSE(Shown("gameOverUI"));
    Line("wait 0.1");
    EXPECT_TRUE(Shown("gameOverUI"));
    EXPECT_EQ(ShieldBody(), BodyType::Dynamic);
    Line("wait 0.9");
    EXPECT_EQ(ShieldBody(), BodyType::Dynamic);
    Line("wait 0.1");
    EXPECT_EQ(ShieldBody(), BodyType::Static);
    // An exact comparison is right here: a stopped countdown is not written again, so even one
    // more frame of counting would show.
    EXPECT_EQ(Shield()->counDTimer, left) << "the countdown stopped at the contact";
    Line("key back");
    EXPECT_FALSE(EP3PauseMenuUI::GameIsPaused) << "an ended level does not pause";
}

TEST_F(Episode3Flow, TheShieldOnASawBreaksShakesTheCameraAndLoses) {
    // The saw stands still at y = -3, below the hanging shield and above the floor, and is 2.4
    // wide around the same x, so the falling shield meets it first.
    Open(ShieldOverTheFloor().Rect("Saw", "Saw1", 3.0f, -3.0f, 2.4f, 0.25f, SawProps(3.0f, 0.0f)).Write(temp->Path(), 20));
    Run(kCutAfterGo);
    const std::size_t before = events.size();
    ASSERT_LT(FramesUntil([&] { return Shield()->Lost(); }, 4 * fps), 4 * fps);
    EXPECT_TRUE(Logged(LogLevel::Info, "Saw"));
    EXPECT_FALSE(Logged(LogLevel::Info, "Collided on Floor"));
    EXPECT_TRUE(Sound("play", "BoxWreckSound", before));
    EXPECT_TRUE(Sound("play", "GameOverSound", before));
    EXPECT_FALSE(ShieldDrawn()) << "the saw breaks the shield";
    EXPECT_NE(Obj("wreckEffect"), nullptr) << "the breaking effect where the shield was";
    EXPECT_TRUE(Flag("Main Camera", "isShake"));
    EXPECT_TRUE(FaceShield::gameOverEP3 && FaceShield::disablePausing && RopeCutter::disableCutting);
    // Checks at 0.25 and then 0.35 s after the hit, around the 0.3 s at which the shake ends.
    Line("wait 0.25");
    EXPECT_TRUE(Flag("Main Camera", "isShake"));
    Line("wait 0.1");
    EXPECT_FALSE(Flag("Main Camera", "isShake")) << "the shake ends 0.3 s after the hit";
    // Now 1.05 s after the hit, then 2.05 s after the next wait: the panel and the body's stop
    // keep the same times as on the floor.
    Line("wait 0.7");
    EXPECT_TRUE(Shown("gameOverUI"));
    Line("wait 1.0");
    EXPECT_EQ(ShieldBody(), BodyType::Static);
}

TEST_F(Episode3Flow, ALossBeforeGoKeepsTheLevelOver) {
    // The saw sits on the rope from the start and cuts it at once: the shield is on the floor
    // long before "GO!", and the start countdown must not open the level again.
    Open(LevelFile()
             .Rect("FaceShield", "FaceShield", 3.0f, 1.0f, 0.9f, 0.9f)
             .Rope("Rope1", 3.0f, 4.5f)
             .Rect("Saw", "Saw1", 3.0f, 2.6f, 2.4f, 0.25f, SawProps(3.0f, 0.0f))
             .Characters(-2.5f)
             .Write(temp->Path(), 20));
    // The wreck effect lasts only a few frames, so it has to be looked for right after the cut.
    Line("frames 5");
    EXPECT_NE(Obj("RopeWreckEffect"), nullptr) << "the saw's cut shows where it cut";
    Line("wait 2");
    ASSERT_TRUE(Shield()->Lost());
    EXPECT_TRUE(Logged(LogLevel::Info, "Collided on Floor"));
    // With the 2 s before, this runs past the moment of "GO!", when the start countdown would
    // otherwise begin the timer and allow cutting.
    Line("wait 4");
    EXPECT_FALSE(Shield()->IsCountingTimer()) << "no countdown after the level has ended";
    EXPECT_TRUE(RopeCutter::disableCutting) << "no cutting after the level has ended";
    // Still the file's full budget: the timer has not run for a single frame.
    EXPECT_EQ(Shield()->counDTimer, 20.0f);
    EXPECT_FALSE(Obj("startPanelBoard")) << "the start panel still goes at its time";
    EXPECT_TRUE(Shown("gameOverUI"));
}

// The warning's start depends on the budget: 5 s before the end for a budget of 15, but 10 s for
// 20 and 45.
struct TimeOutCase {
    int budget;
    float warnAt; // seconds left when the warning starts
};

class Episode3TimeOut : public Episode3Flow, public ::testing::WithParamInterface<TimeOutCase> {};

TEST_P(Episode3TimeOut, TheWarningComesAtItsTimeThenTimeRunsOutAndPausingWorksUntilThePanelShows) {
    const TimeOutCase c = GetParam();
    Open(ShieldOverTheFloor().Write(temp->Path(), c.budget));
    FaceShield* shield = Shield();
    // Stops at the first frame with less than the given time left, or at the loss. The limit of 70
    // s of frames covers the largest budget, 45, together with the start countdown.
    auto runTo = [&](float left) { FramesUntil([&] { return shield->Lost() || (shield->IsCountingTimer() && shield->counDTimer < left); }, 70 * fps); };
    // The two stops lie close around the warning: for a budget of 20 the first is just under 10.05
    // s, the second just under 9.98 s. A frame of about 0.017 s cannot carry the first one past
    // 10.
    runTo(c.warnAt + 0.05f);
    EXPECT_FALSE(Shown("dangerEffect"));
    EXPECT_FALSE(Sound("play", "SirenSound"));
    runTo(c.warnAt - 0.02f);
    EXPECT_TRUE(Shown("dangerEffect"));
    EXPECT_EQ(Obj("countDTDisplay")->GetComponent<Text>()->color, (Color{255, 18, 0, 255}));
    EXPECT_TRUE(Sound("play", "SirenSound"));

    // With 0 as the target it is the loss that ends this run, because the level is lost as soon as
    // less than one second is left, as the next checks show.
    runTo(0.0f);
    ASSERT_TRUE(shield->Lost());
    EXPECT_LT(shield->counDTimer, 1.0f);
    EXPECT_GT(shield->counDTimer, 0.95f);
    EXPECT_EQ(CountdownText(), "0") << "whatever fraction was left";
    EXPECT_TRUE(FaceShield::gameOverEP3);
    EXPECT_TRUE(RopeCutter::disableCutting);
    // Unlike a loss on the floor or a saw, a time-out leaves pausing allowed until the panel is
    // up.
    EXPECT_FALSE(FaceShield::disablePausing);
    EXPECT_FALSE(Obj("FaceShield")->GetComponent<BoxCollider2D>()->Enabled());
    EXPECT_TRUE(Sound("play", "GameOverSound"));

    // Before the panel shows the level can still be paused, and the panel waits for the resume.
    Line("wait 0.5");
    Line("key back");
    ASSERT_TRUE(EP3PauseMenuUI::GameIsPaused);
    EXPECT_TRUE(Shown("pauseMenuUI"));
    // The script's wait goes on while the game is paused, so these 2 s would be more than enough
    // for the panel if its delay ran on real time.
    Line("wait 2");
    EXPECT_FALSE(Shown("gameOverUI")) << "the panel's wait counts game time";
    Line("key back");
    ASSERT_FALSE(EP3PauseMenuUI::GameIsPaused);
    // Game time since the loss is 0.5 + 0.45 = 0.95 s, and 1.05 s after the next wait, so the
    // panel's one second is met with the pause left out.
    Line("wait 0.45");
    EXPECT_FALSE(Shown("gameOverUI"));
    Line("wait 0.1");
    ASSERT_TRUE(Shown("gameOverUI"));
    // Once it shows, the pause menu stays shut over it.
    Line("key back");
    EXPECT_FALSE(EP3PauseMenuUI::GameIsPaused);
    EXPECT_FALSE(Shown("pauseMenuUI"));
    // Losing focus is a second way into the pause, and it has to respect the open panel too;
    // otherwise the time scale would drop to 0 under it.
    Window::onFocusLost.Invoke();
    EXPECT_FALSE(EP3PauseMenuUI::GameIsPaused);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

// The generator turns each budget into the test's name, such as Budget15; these names must be
// unique and made of plain letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Budgets, Episode3TimeOut, ::testing::Values(TimeOutCase{15, 5.0f}, TimeOutCase{20, 10.0f}, TimeOutCase{45, 10.0f}),
                         [](const auto& info) { return "Budget" + std::to_string(info.param.budget); });

TEST_F(Episode3Flow, TheGameOverWalkKeepsItsTimesBesideTheGameOverPanel) {
    Open(ShieldOverTheFloor().Write(temp->Path(), 20));
    Run(kCutAfterGo);
    FramesUntil([&] { return Shield()->Lost(); }, 4 * fps);
    ASSERT_TRUE(Shield()->Lost());
    GameObject* sneezer = Obj("sneezeCharacter");
    GameObject* worker = Obj("player1");
    ASSERT_TRUE(sneezer && worker);
    // Distances below are taken from these starting points, so the checks do not depend on where
    // the level file puts the characters.
    const float sneezerX = sneezer->transform.Position().x;
    const float workerX = worker->transform.Position().x;
    const std::size_t lossEvents = events.size();
    auto shock = [&] { return Shown("p1HeadShock"); };

    // From here the waits add up from the loss: 0.95 s, then 1.05 s, either side of the walk's
    // start at 1 s.
    Line("wait 0.95");
    EXPECT_EQ(sneezer->transform.Position().x, sneezerX) << "still for the first second";
    EXPECT_FALSE(shock());
    EXPECT_FALSE(Sound("play", "WalkingSound", lossEvents));
    Line("wait 0.1");
    EXPECT_TRUE(Flag("sneezeCharacter", "isMove"));
    EXPECT_TRUE(shock());
    EXPECT_TRUE(Sound("play", "WalkingSound", lossEvents));
    // The walk: 1.5 units a second to the left until 2.5 s.
    Line("wait 1.4");
    // At 2.45 s he has walked for 1.45 s, which at 1.5 units a second is 2.175 units to the left.
    EXPECT_NEAR(sneezer->transform.Position().x - sneezerX, -1.5f * 1.45f, 0.05f);
    Line("wait 0.1");
    // At 2.55 s the walk is over. It lasted from 1 to 2.5 s, so the distance stays at 1.5 * 1.5 =
    // 2.25, where a walk still running would go on growing.
    EXPECT_NEAR(sneezer->transform.Position().x - sneezerX, -2.25f, 0.05f);
    EXPECT_TRUE(Flag("sneezeCharacter", "isSneeze"));
    EXPECT_FALSE(Flag("sneezeCharacter", "isMove"));
    EXPECT_TRUE(Sound("play", "SneezeSound", lossEvents));
    Line("wait 0.2");
    EXPECT_TRUE(Sound("stop", "WalkingSound", lossEvents));
    EXPECT_TRUE(shock()) << "shocked until 3 s";
    EXPECT_FALSE(Flag("player1", "isAngry"));
    // Angry from 3 s, the normal head back.
    Line("wait 0.35");
    // The waits now add up to 3.1 s, just past the change from shock to anger.
    EXPECT_FALSE(shock());
    EXPECT_TRUE(Flag("player1", "isAngry"));
    EXPECT_NEAR(sneezer->transform.Position().x - sneezerX, -2.25f, 0.05f) << "standing while he sneezes";
    EXPECT_EQ(worker->transform.Position().x, workerX);

    // The game-over panel shows, and leaves the two characters in plain sight below it.
    ASSERT_TRUE(Shown("gameOverUI"));
    EXPECT_EQ(BlurBehindPanel::Shown(), 0) << "no blur over the walk";
    const Rect panel = Obj("gameOverUI")->GetComponent<RectTransform>()->ScreenRect();
    // Allows 1.5 units above the worker's position for his height and converts to pixels: a world
    // y of -5 becomes (8 + 5) * 60 = 780. Since y grows downwards on screen, the panel's lower
    // edge must have the smaller value.
    const float characterTop = (8.0f - (worker->transform.Position().y + 1.5f)) * 60.0f; // screen px, y down
    EXPECT_LE(panel.y + panel.h, characterTop) << "the panel ends above the characters' heads";
    for (const char* button : {"RestartButton", "LevelSelectButton", "ExitButton"}) {
        const Rect r = Obj(button)->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_GE(r.y, 0.0f) << button;
        // Checks the button's lower edge against the panel's, so the card cannot be shortened for
        // the characters' sake without its buttons fitting on it.
        EXPECT_LE(r.y + r.h, panel.y + panel.h) << button << " stays on the card";
    }

    // From 4.2 s the sneezer walks off at 2 units a second and the worker flees the other way at 1.2.
    Line("wait 1.15");
    EXPECT_TRUE(Flag("player1", "isPanic"));
    EXPECT_TRUE(Flag("player1", "isPanicExit"));
    EXPECT_FALSE(Flag("player1", "isAngry"));
    EXPECT_TRUE(Flag("sneezeCharacter", "isMove"));
    EXPECT_FALSE(Flag("sneezeCharacter", "isSneeze"));
    EXPECT_TRUE(Sound("play", "OhNoSound", lossEvents));
    // Read at 4.25 s, after both have set off, so the next second is walked in full and the
    // distances equal the speeds: 2 to the left and 1.2 to the right.
    const float s0 = sneezer->transform.Position().x;
    const float w0 = worker->transform.Position().x;
    Line("wait 1");
    EXPECT_NEAR(sneezer->transform.Position().x - s0, -2.0f, 0.05f);
    EXPECT_NEAR(worker->transform.Position().x - w0, 1.2f, 0.05f);
    // The sound may be started in several frames while the window is open, so this sets an upper
    // bound instead of expecting exactly one.
    EXPECT_LE(SoundCount("play", "SneezeSound"), 7) << "the sneeze starts only inside its window";
}

TEST_F(Episode3Flow, AfterAWinTheWalkNeverStartsAndThePanelLeavesTheThumbUpInSight) {
    OpenShipped(1);
    const float sneezerX = Obj("sneezeCharacter")->transform.Position().x;
    // The solution is read from the level file itself, so the test keeps working when the level
    // and its solution are changed together.
    Run(LevelMap::Load(std::string(MIZZARA_ASSET_DIR) + "/levels/ep3/level01.tmj").SolutionLines());
    ASSERT_TRUE(Shield()->Won());
    EXPECT_TRUE(FaceShield::disablePausing);
    // Six seconds run past the whole timetable of the walk, which has both characters leaving by
    // 4.2 s, so a walk started by mistake would have moved the sneezer.
    Line("wait 6");
    EXPECT_FALSE(FaceShield::gameOverEP3);
    EXPECT_EQ(Obj("sneezeCharacter")->transform.Position().x, sneezerX);
    EXPECT_TRUE(Shown("levelCompleteUI"));
    // The panel leaves the worker with the shield and his thumb up in sight below it.
    EXPECT_EQ(BlurBehindPanel::Shown(), 0);
    const Rect panel = Obj("levelCompleteUI")->GetComponent<RectTransform>()->ScreenRect();
    // The same conversion as for the lost level: world units to pixels with y down, 1.5 units
    // above the worker's position.
    const float headTop = (8.0f - (Obj("player1")->transform.Position().y + 1.5f)) * 60.0f;
    EXPECT_LE(panel.y + panel.h, headTop);
    EXPECT_TRUE(Flag("player1", "isThumbsUp"));
    Line("key back");
    EXPECT_FALSE(EP3PauseMenuUI::GameIsPaused);
}

TEST_F(Episode3Flow, PauseButtonBackKeyAndFocusLossFreezeTheLevel) {
    // The saw moves, so its freezing can be seen, but its strip from x = -0.5 to 2.5 ends short of
    // the shield and rope at x = 3, and the level goes on through all three pauses.
    Open(ShieldOverTheFloor().Rect("Saw", "Saw1", 1.0f, -1.0f, 3.0f, 0.25f, SawProps(0.5f, 1.0f)).Write(temp->Path(), 20));
    // Past the start countdown, so the timer is running before the first pause.
    Line("wait 5");
    FaceShield* shield = Shield();
    ASSERT_TRUE(shield->IsCountingTimer());
    GameObject* saw = Obj("Saw1");
    ASSERT_NE(saw, nullptr);

    // Each way in pauses, freezes the countdown, the saw and the cutter's effect on the ropes, and
    // each way out resumes.
    const std::vector<std::pair<std::string, std::string>> ways{{"click Pause", "click Resume"}, {"key back", "key back"}, {"focus", "key back"}};
    for (const auto& [in, out] : ways) {
        if (in == "focus")
            Window::onFocusLost.Invoke();
        else
            Line(in);
        ASSERT_TRUE(EP3PauseMenuUI::GameIsPaused) << in;
        EXPECT_TRUE(Shown("pauseMenuUI")) << in;
        EXPECT_EQ(Time::TimeScale(), 0.0f) << in;
        // Focus can be lost again while paused. That must not act as a toggle, as the back key
        // does.
        if (in == "focus") {
            Window::onFocusLost.Invoke();
            EXPECT_TRUE(EP3PauseMenuUI::GameIsPaused) << "a second loss leaves the pause as it is";
        }
        const float frozen = shield->counDTimer;
        const Vec2 sawAt = saw->transform.Position();
        // The wait passes frames although the time scale is 0, so whatever still moved without
        // heeding the scale would show in the exact comparisons below.
        Line("wait 1");
        EXPECT_EQ(shield->counDTimer, frozen) << in;
        EXPECT_EQ(saw->transform.Position(), sawAt) << in;
        Line(out);
        EXPECT_FALSE(EP3PauseMenuUI::GameIsPaused) << out;
        EXPECT_FALSE(Shown("pauseMenuUI")) << out;
        Line("wait 0.5");
        // Half a second of play must cost half a second on the timer, so the paused second is not
        // made up afterwards; 0.03 allows about two frames.
        EXPECT_NEAR(shield->counDTimer, frozen - 0.5f, 0.03f) << out;
        EXPECT_NE(saw->transform.Position(), sawAt) << out;
    }
    EXPECT_TRUE(Sound("pause_all", "")) << "the sounds pause with the level";
    // The rope still holds: pausing cut nothing.
    EXPECT_FALSE(shield->Lost());
    EXPECT_FALSE(shield->Won());
}

} // namespace
} // namespace mz::test
