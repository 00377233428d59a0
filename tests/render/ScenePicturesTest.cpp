// A scene's pictures are rasterised during the transition that leads to it, from the shipped list
// of each scene's first-frame pictures: the list must stay true to the scenes, the screens must
// name the scene they are about to load, the new scene's first frame must find its pictures ready,
// and a wrong or broken list may only cost that head start, never change what is drawn.
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include <SDL.h>
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "RenderFixture.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/ProcessFlags.h"
#include "platform/render/PicturePreparer.h"
#include "platform/render/ScenePictures.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextCache.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "scenes/SceneList.h"
#include "ui/frontend/EpisodeManager.h"
#include "ui/frontend/LevelSelectionMenu.h"
#include "ui/frontend/Locker.h"
#include "ui/frontend/MainMenu.h"
#include "ui/level/PauseMenu.h"

namespace mz::test {
namespace {

std::string Describe(const SpriteCache::Want& w) { return w.name + " " + std::to_string(w.width) + "x" + std::to_string(w.height); }
std::string Describe(const TextCache::Want& t) {
    char colour[8];
    std::snprintf(colour, sizeof colour, "%02x%02x%02x", t.color.r, t.color.g, t.color.b);
    return "'" + t.text + "' " + (t.bold ? "bold " : "") + std::to_string(t.pixelSize) + " px, wrapped at " + std::to_string(t.wrapWidth) +
           ", aligned " + std::to_string(t.align) + ", #" + colour;
}

std::string Describe(const SpriteCache::PanelWant& p) {
    char text[160];
    std::snprintf(text, sizeof text, " scale %.9g, border %.9g, at %.9g, %.9g, %.9g x %.9g", p.sliceScale, p.sliceBorder, p.dest.x, p.dest.y, p.dest.w,
                  p.dest.h);
    return p.sprite + text;
}

// A warning was logged whose text holds this part.
bool WarnedOf(const std::string& part) {
    for (const LogEntry& e : Log::Captured())
        if (e.level == LogLevel::Warning && e.text.find(part) != std::string::npos) return true;
    return false;
}

// ------------------------------------------------------------------ the shipped list

TEST(ShippedScenePictures, NameEveryPictureOfEveryScenesFirstFrameAndFirstSeconds) {
    Log::SetEcho(false);
    AudioBackend::Install(std::make_unique<NullAudioBackend>());
    const std::string savedData = Files::DataPath(), savedCache = Files::CachePath();
    TempDir data;
    const ScenePictures now = ScenePictures::Collect(GameSceneList(), (data.Path() / "save").string());
    Files::SetDataPath(savedData);
    Files::SetCachePath(savedCache);
    Settings::Load();
    ScenePictures::UsePath("");
    std::string error;
    const std::optional<ScenePictures> shipped = ScenePictures::Read(ScenePictures::ShippedPath(), error);
    ASSERT_TRUE(shipped.has_value()) << error;
    const std::string fix = "; write it again: build/release/tools/scene-pictures assets/scene-pictures.json";
    ASSERT_GT(now.scenes.size(), 60u) << "every built scene is opened";
    for (const auto& [scene, pictures] : now.scenes) {
        SCOPED_TRACE(scene);
        auto listed = shipped->scenes.find(scene);
        ASSERT_NE(listed, shipped->scenes.end()) << "the list does not name the scene " << scene << fix;
        std::set<std::string> inList, drawn;
        for (const SpriteCache::Want& w : listed->second) inList.insert(Describe(w));
        for (const SpriteCache::Want& w : pictures) drawn.insert(Describe(w));
        for (const std::string& p : drawn) EXPECT_TRUE(inList.count(p)) << scene << "'s first frame draws " << p << ", which the list lacks" << fix;
        for (const std::string& p : inList) EXPECT_TRUE(drawn.count(p)) << scene << "'s first frame no longer draws " << p << fix;
    }
    for (const auto& [scene, pictures] : shipped->scenes) EXPECT_TRUE(now.scenes.count(scene)) << "the list names a scene the game has not: " << scene << fix;
    // And what each scene first draws in its first seconds.
    for (const auto& [scene, pictures] : now.soon) {
        SCOPED_TRACE(scene);
        std::set<std::string> inList, drawn;
        if (auto listed = shipped->soon.find(scene); listed != shipped->soon.end())
            for (const SpriteCache::Want& w : listed->second) inList.insert(Describe(w));
        for (const SpriteCache::Want& w : pictures) drawn.insert(Describe(w));
        EXPECT_EQ(inList, drawn) << scene << "'s pictures of its first seconds" << fix;
    }
    for (const auto& [scene, pictures] : shipped->soon) {
        if (!pictures.empty()) {
            EXPECT_TRUE(now.soon.count(scene)) << "the list names a scene the game has not: " << scene << fix;
        }
    }
    // And the texts of each first frame, at every size and colour they are asked for.
    std::size_t texts = 0;
    for (const auto& [scene, wanted] : now.texts) {
        SCOPED_TRACE(scene);
        texts += wanted.size();
        std::set<std::string> inList, drawn;
        if (auto listed = shipped->texts.find(scene); listed != shipped->texts.end())
            for (const TextCache::Want& t : listed->second) inList.insert(Describe(t));
        for (const TextCache::Want& t : wanted) drawn.insert(Describe(t));
        for (const std::string& t : drawn) EXPECT_TRUE(inList.count(t)) << scene << "'s first frame draws the text " << t << ", which the list lacks" << fix;
        for (const std::string& t : inList) EXPECT_TRUE(drawn.count(t)) << scene << "'s first frame no longer draws the text " << t << fix;
    }
    EXPECT_GT(texts, 300u) << "the scenes' first frames draw their titles and buttons' labels";
    for (const auto& [scene, wanted] : shipped->texts) {
        if (!wanted.empty()) {
            EXPECT_TRUE(now.texts.count(scene)) << "the list names a scene the game has not: " << scene << fix;
        }
    }
    // And the nine-slice panels of each first frame, each where and as large as it is drawn.
    std::size_t panels = 0;
    for (const auto& [scene, wanted] : now.panels) {
        SCOPED_TRACE(scene);
        panels += wanted.size();
        std::set<std::string> inList, drawn;
        if (auto listed = shipped->panels.find(scene); listed != shipped->panels.end())
            for (const SpriteCache::PanelWant& p : listed->second) inList.insert(Describe(p));
        for (const SpriteCache::PanelWant& p : wanted) drawn.insert(Describe(p));
        for (const std::string& p : drawn) EXPECT_TRUE(inList.count(p)) << scene << "'s first frame draws the panel " << p << ", which the list lacks" << fix;
        for (const std::string& p : inList) EXPECT_TRUE(drawn.count(p)) << scene << "'s first frame no longer draws the panel " << p << fix;
    }
    EXPECT_GT(panels, 60u) << "the level selections' boards and the levels' start panels";
    for (const auto& [scene, wanted] : shipped->panels) {
        if (!wanted.empty()) {
            EXPECT_TRUE(now.panels.count(scene)) << "the list names a scene the game has not: " << scene << fix;
        }
    }
}

// ------------------------------------------------------------------ the screens name their next scene

// Records the scenes it is asked to prepare; draws nothing.
class PrepareSpy : public FrameRenderer {
public:
    void Render(Engine&) override {}
    void PrepareScene(const std::string& scene) override { asked.push_back(scene); }
    std::vector<std::string> asked;
};

class SceneChangeNamesNextScene : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        savedData = Files::DataPath();
        savedCache = Files::CachePath();
        Files::SetDataPath(temp->Str());
        Files::SetCachePath(temp->Str() + "/cache");
        Settings::Load();
        AudioBackend::Install(std::make_unique<NullAudioBackend>());
        ProcessFlags::ResetToStart();
        E().SetRenderer(&spy);
        E().SetSceneList(GameSceneList());
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Files::SetDataPath(savedData);
        Files::SetCachePath(savedCache);
        Settings::Load();
        ProcessFlags::ResetToStart();
    }
    PrepareSpy spy;
    std::string savedData, savedCache;
};

TEST_F(SceneChangeNamesNextScene, TheSceneAskedToPrepareIsTheSceneThatLoads) {
    struct Case {
        const char* from;
        std::vector<std::pair<std::string, std::string>> settings;
        std::function<void(Engine&)> leave;
        const char* next;
    };
    const std::vector<Case> cases = {
        {"MainMenu", {}, [](Engine& e) { e.FindComponent<MainMenu>()->StartGame(); }, "Story 1"},
        {"MainMenu", {{"Story", "Done"}}, [](Engine& e) { e.FindComponent<MainMenu>()->StartGame(); }, "EpisodeSelection"},
        {"EpisodeSelection", {}, [](Engine& e) { e.FindComponent<EpisodeManager>()->LoadTutorialEpisode2(); }, "TutorialEP2"},
        {"EpisodeSelection", {{"TutorialEpisode2", "Done"}}, [](Engine& e) { e.FindComponent<EpisodeManager>()->LoadTutorialEpisode2(); },
         "LevelSelectionEP2"},
        {"EpisodeSelection", {}, [](Engine& e) { e.FindComponent<EpisodeManager>()->BackButton(); }, "MainMenu"},
        {"LevelSelectionEP1", {}, [](Engine& e) { e.FindComponent<LevelSelectionMenu>()->LoadLevel(3); }, "EP1Level3"},
        {"LevelSelectionEP3", {}, [](Engine& e) { e.FindComponent<LevelSelectionMenu>()->BackButton(); }, "EpisodeSelection"},
        {"Locker", {}, [](Engine& e) { e.FindComponent<Locker>()->BackButton(); }, "EpisodeSelection"},
        {"EP1Level3", {}, [](Engine& e) { e.FindComponent<PauseMenu>()->LevelSelectMenu(); }, "LevelSelectionEP1"},
        {"EP2Level5", {}, [](Engine& e) { e.FindComponent<PauseMenu>()->Restart(); }, "EP2Level5"},
    };
    int loads = 0;
    E().SetSceneLoadedHook([&loads](int) { ++loads; });
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.next);
        Settings::DeleteAll();
        for (const auto& [key, value] : c.settings) Settings::SetString(key, value);
        ASSERT_TRUE(E().LoadSceneNow(c.from));
        Seconds(0.5);
        spy.asked.clear();
        loads = 0;
        c.leave(E());
        ASSERT_FALSE(spy.asked.empty()) << "the screen named no scene to prepare";
        EXPECT_EQ(spy.asked.front(), c.next);
        for (int i = 0; i < 600 && loads == 0; ++i) Frames(1);
        EXPECT_EQ(E().ActiveSceneName(), c.next) << "the scene that loads is the one prepared";
    }
}

TEST_F(SceneChangeNamesNextScene, AnUnknownOrUnbuiltSceneIsPassedOver) {
    E().PrepareScene("NoSuchScene");
    E().PrepareScene("TutorialEP4"); // named in the list, not built
    E().PrepareScene("EP1Level2");
    EXPECT_EQ(spy.asked, std::vector<std::string>{"EP1Level2"});
}

// ------------------------------------------------------------------ the first frame finds them ready

class PreparedPictures : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        WriteSvg("sky", "#3080c0");
        WriteSvg("crate", "#c08030");
        WriteSvg("lamp", "#f0e040", 40, 100);
        WriteSvg("grass", "#20a020");
        std::vector<SceneEntry> list;
        list.push_back({"Hall", [](Engine& e) { Scene(e, {{"grass", {4.0f, 1.0f}, {0.0f, -4.0f}}}); }});
        list.push_back({"Yard", [](Engine& e) {
                            Scene(e, {{"sky", {12.0f, 10.0f}, {0.0f, 0.0f}},
                                      {"crate", {2.0f, 2.0f}, {-1.5f, -2.0f}},
                                      {"lamp", {0.8f, 2.0f}, {2.0f, 1.0f}},
                                      {"missing_picture", {1.0f, 1.0f}, {0.0f, 3.0f}}});
                        }});
        E().SetSceneList(list);
    }
    void TearDown() override {
        ScenePictures::UsePath("");
        RenderFixture::TearDown();
    }
    struct Piece {
        std::string sprite;
        Vec2 size;
        Vec2 at;
    };
    static void Scene(Engine& e, const std::vector<Piece>& pieces) {
        GameObject* eye = e.CreateObject("Main Camera");
        eye->tag = "MainCamera";
        eye->AddComponent<Camera>()->orthographicSize = 5.0f;
        for (const Piece& p : pieces) {
            GameObject* o = e.CreateObject(p.sprite);
            o->transform.SetPosition(p.at);
            o->AddComponent<SpriteRenderer>(p.sprite, p.size);
        }
    }
    void UseList(const std::string& text) {
        const std::string path = (temp->Path() / "scene-pictures.json").string();
        std::ofstream(path) << text;
        ScenePictures::UsePath(path);
    }
    // The list as the tool writes it: Yard's first frame measured on the reference screen.
    std::string MeasuredList() {
        // The tool's engine is the only one while it measures.
        const std::vector<SceneEntry> scenes = E().SceneList();
        engine.reset();
        const std::optional<std::vector<SpriteCache::Want>> yard = ScenePictures::CollectOne(scenes, "Yard");
        engine = std::make_unique<Engine>();
        E().SetSceneList(scenes);
        EXPECT_TRUE(yard.has_value());
        ScenePictures list;
        list.scenes["Yard"] = yard.value_or(std::vector<SpriteCache::Want>{});
        const std::string path = (temp->Path() / "measured.json").string();
        EXPECT_TRUE(list.Write(path));
        std::ostringstream text;
        text << std::ifstream(path).rdbuf();
        return text.str();
    }
    struct Opened {
        std::vector<std::uint8_t> firstFrame;
        long rasterisedInFirstFrame = 0;
        long prepared = 0;
    };
    // From Hall, the change to Yard begins, a second of its wipe runs, then Yard loads.
    Opened OpenYardThroughTransition() {
        renderer.reset();
        SvgLibrary::Clear();
        // The list's own screen: there its sizes are exact (elsewhere they are scaled, near enough).
        StartRenderer(ScenePictures::kScreenWidth, ScenePictures::kScreenHeight);
        if (!E().LoadSceneNow("Hall")) ADD_FAILURE() << "no Hall";
        Frames(2);
        E().PrepareScene("Yard");
        Frames(60);
        E().LoadScene("Yard");
        Frames(1); // builds it at its end
        Opened out;
        const long before = renderer->Sprites().Rasterised();
        Frames(1);
        out.rasterisedInFirstFrame = renderer->Sprites().Rasterised() - before;
        out.prepared = renderer->Sprites().PreparedTaken();
        out.firstFrame = renderer->ReadPixels();
        return out;
    }
};

TEST_F(PreparedPictures, TheFirstFrameRasterisesNothingAndLooksTheSame) {
    UseList("{\"screen\": [1080, 1920], \"scenes\": {}}");
    const Opened without = OpenYardThroughTransition();
    EXPECT_GE(without.rasterisedInFirstFrame, 3) << "sky, crate and lamp are rasterised in the first frame";
    EXPECT_EQ(without.prepared, 0);

    UseList(MeasuredList());
    const Opened with = OpenYardThroughTransition();
    EXPECT_EQ(with.prepared, 3);
    // Only the missing picture is tried (and reported) again by drawing itself.
    EXPECT_LE(with.rasterisedInFirstFrame, 1);
    EXPECT_EQ(with.firstFrame, without.firstFrame);
    EXPECT_TRUE(WarnedOf("Sprite 'missing_picture' is missing"));
}

TEST_F(PreparedPictures, AWrongOrBrokenListOnlyCostsTheHeadStart) {
    UseList("{\"screen\": [1080, 1920], \"scenes\": {}}");
    const Opened plain = OpenYardThroughTransition();
    struct Case {
        const char* what;
        std::string list;
        const char* logged; // a warning the broken list gives, or null
    };
    const std::vector<Case> cases = {
        {"sizes that the scene does not draw, and pictures it does not have",
         "{\"screen\": [1080, 1920], \"scenes\": {\"Yard\": [[\"sky\", 7, 9], [\"crate\", 4000, 4000], [\"no_such\", 50, 50], "
         "[\"grass\", 200, 50]]}}",
         nullptr},
        {"another scene's pictures", "{\"screen\": [1080, 1920], \"scenes\": {\"Hall\": [[\"grass\", 432, 108]]}}", nullptr},
        {"not JSON", "{\"screen\": [1080, 19", "is not a list of scene pictures"},
        {"another screen", "{\"screen\": [540, 960], \"scenes\": {}}", "is not measured on a 1080 x 1920 screen"},
        {"an entry that is not a picture", "{\"screen\": [1080, 1920], \"scenes\": {\"Yard\": [[\"sky\", -3, 10]]}}", "has an entry that is not"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log::ClearCaptured();
        UseList(c.list);
        const Opened opened = OpenYardThroughTransition();
        EXPECT_EQ(opened.firstFrame, plain.firstFrame);
        if (c.logged) EXPECT_TRUE(WarnedOf(c.logged));
        // Nothing about the pictures is reported from the workers: what drawing meets, it reports.
        EXPECT_FALSE(WarnedOf("no_such"));
    }
}

TEST_F(PreparedPictures, ALeavingScenesSteadyPictureIsMadeExactOffTheGameThread) {
    UseList("{\"screen\": [1080, 1920], \"scenes\": {}}");
    // Rasterisations on the game's thread when the grass is drawn at a new size for ten frames.
    auto resized = [this](bool leaving) {
        renderer.reset();
        StartRenderer(540, 960);
        if (!E().LoadSceneNow("Hall")) ADD_FAILURE() << "no Hall";
        Frames(2);
        if (leaving) E().PrepareScene("Yard");
        E().Find("grass")->GetComponent<SpriteRenderer>()->size = {4.3f, 1.1f};
        const long before = renderer->Sprites().Rasterised();
        // The sky behind changes, so every frame is drawn again.
        for (int i = 0; i < 10; ++i) {
            Camera::Main()->backgroundColor.r = static_cast<std::uint8_t>(i * 20);
            Frames(1);
        }
        return renderer->Sprites().Rasterised() - before;
    };
    EXPECT_EQ(resized(false), 2) << "the bucket's picture at once, the exact size once it held";
    EXPECT_EQ(resized(true), 0) << "the old size stands in while the bucket's picture and the exact size are made on a worker";
    renderer->Sprites().FinishPreparing();
    EXPECT_EQ(renderer->Sprites().PreparedTaken(), 2);
}

TEST_F(PreparedPictures, APreparedPictureOutlastsAFullCacheUntilTheNextScenesFirstFrame) {
    // Pictures of two colours, held whole (a one-colour picture is held as one pixel).
    for (const char* name : {"sky", "crate", "lamp", "grass"})
        std::ofstream(temp->Path() / (std::string(name) + ".svg"))
            << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\"><rect width=\"100\" height=\"100\" "
               "fill=\"#204080\"/><rect width=\"50\" height=\"50\" fill=\"#f0c020\"/></svg>";
    SvgLibrary::Clear();
    StartRenderer(540, 960);
    SpriteCache& cache = renderer->Sprites();
    cache.Prepare({{"sky", 2048, 2048}});
    cache.FinishPreparing();
    ASSERT_EQ(cache.PreparedTaken(), 1);
    // The leaving scene draws one large picture after another, each a frame, past the budget.
    for (int side : {2000, 2200, 2400}) {
        for (const char* name : {"crate", "lamp", "grass"}) cache.Get(name, side, side);
        cache.EndFrame();
    }
    ASSERT_GT(cache.Bytes(), SpriteCache::kByteBudget * 3 / 4) << "the budget was reached";
    const long before = cache.Rasterised();
    cache.Get("sky", 2048, 2048);
    EXPECT_EQ(cache.Rasterised(), before) << "the prepared picture was kept for the next scene";
    // The next scene's first frame draws it; one it did not draw goes.
    cache.Prepare({{"lamp", 300, 300}});
    cache.FinishPreparing();
    cache.Get("sky", 2048, 2048);
    cache.ReleaseUnusedThisFrame();
    const long after = cache.Rasterised();
    cache.Get("sky", 2048, 2048);
    EXPECT_EQ(cache.Rasterised(), after) << "drawn in the first frame: kept";
    cache.Get("lamp", 300, 300);
    EXPECT_EQ(cache.Rasterised(), after + 1) << "not drawn in the first frame: let go";
}

// A screen's exit wipe is made ahead and kept: the frame the player leaves on finds it made, however
// long the player stays first; the next scene's first frame lets it go when it does not draw it.
TEST_F(PreparedPictures, APictureKeptReadyWaitsOutTheIdleEvictionUntilTheNextScene) {
    StartRenderer(540, 960);
    SpriteCache& cache = renderer->Sprites();
    cache.KeepReady("sky", 540, 1080);
    cache.FinishPreparing();
    ASSERT_EQ(cache.PreparedTaken(), 1);
    for (int i = 0; i < 1200; ++i) {
        cache.Get("crate", 64, 64);
        cache.EndFrame();
    }
    const long before = cache.Rasterised();
    cache.Get("sky", 540, 1080);
    EXPECT_EQ(cache.Rasterised(), before) << "twenty seconds unused, and still made";
    cache.Get("crate", 64, 64);
    cache.ReleaseUnusedThisFrame();
    for (int i = 0; i < 1200; ++i) cache.EndFrame();
    cache.Get("sky", 540, 1080);
    EXPECT_EQ(cache.Rasterised(), before + 1) << "let go with the scene that kept it";
}

// What a scene draws in its first seconds outlasts its first frame (which does not draw it) and
// goes with the first frame of the scene after.
TEST_F(PreparedPictures, PicturesForTheFirstSecondsOutlastTheFirstFrame) {
    StartRenderer(540, 960);
    SpriteCache& cache = renderer->Sprites();
    cache.Prepare({{"sky", 300, 300}}, {{"crate", 64, 64}});
    cache.FinishPreparing();
    ASSERT_EQ(cache.PreparedTaken(), 2);
    cache.Get("sky", 300, 300);
    cache.ReleaseUnusedThisFrame();
    cache.EndFrame();
    const long before = cache.Rasterised();
    cache.Get("crate", 64, 64);
    EXPECT_EQ(cache.Rasterised(), before) << "kept past the first frame";
    cache.EndFrame();
    cache.Get("sky", 300, 300);
    cache.ReleaseUnusedThisFrame(); // the next scene's first frame
    cache.Get("crate", 64, 64);
    EXPECT_EQ(cache.Rasterised(), before + 1) << "let go with the next scene";
}

// In a window a picture wanted at a size not made yet is drawn from another of its sizes while
// that size is made on a worker: the game's thread rasterises nothing.
TEST_F(PreparedPictures, ANewSizeIsDrawnFromAnotherWhileItIsMade) {
    // A picture of two colours (one of one colour is held as one pixel at every size).
    std::ofstream(temp->Path() / "sign.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\"><rect width=\"100\" "
                                                "height=\"100\" fill=\"#204080\"/><rect width=\"50\" height=\"50\" fill=\"#f0c020\"/></svg>";
    SvgLibrary::Clear();
    StartRenderer(540, 960);
    SpriteCache& cache = renderer->Sprites();
    cache.SetExactOnWorkers(true);
    ASSERT_NE(cache.Get("sign", 64, 64).texture, nullptr);
    const long before = cache.Rasterised();
    const SpriteCache::Found standIn = cache.Get("sign", 300, 300);
    EXPECT_NE(standIn.texture, nullptr);
    EXPECT_EQ(standIn.width, 64) << "the size held";
    EXPECT_EQ(cache.Rasterised(), before);
    EXPECT_EQ(cache.StandIns(), 1);
    cache.FinishPreparing();
    const SpriteCache::Found made = cache.Get("sign", 300, 300);
    EXPECT_GE(made.width, 300) << "its own size, made on a worker";
    EXPECT_EQ(cache.Rasterised(), before);
    // A picture never held has nothing to stand in for it: made at once, as before.
    cache.Get("sky", 100, 100);
    EXPECT_EQ(cache.Rasterised(), before + 1);
}

// A large picture see-through only along its top (a wipe's wavy edge) knows the band of rows it
// covers all across, so what lies under that band is not drawn.
TEST_F(PreparedPictures, ALargePictureKnowsTheRowsItCoversAllAcross) {
    std::ofstream(temp->Path() / "wipe.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\"><rect y=\"20\" "
                                                "width=\"100\" height=\"80\" fill=\"#204080\"/><circle cx=\"50\" cy=\"60\" r=\"10\" "
                                                "fill=\"#f0c020\"/></svg>";
    SvgLibrary::Clear();
    StartRenderer(540, 960);
    const SpriteCache::Found big = renderer->Sprites().Get("wipe", 600, 600);
    ASSERT_NE(big.texture, nullptr);
    EXPECT_FALSE(big.opaque);
    // The rect starts a fifth of the way down (at the picture's size the cache made, its bucket).
    EXPECT_GE(big.opaqueFrom, big.height / 5);
    EXPECT_LE(big.opaqueFrom, big.height / 5 + 1);
    EXPECT_EQ(big.opaqueTo, big.height);
    const SpriteCache::Found small = renderer->Sprites().Get("wipe", 60, 60);
    EXPECT_EQ(small.opaqueTo - small.opaqueFrom, 0) << "not worked out for small pictures";
}

TEST_F(PreparedPictures, ClearingTheCacheDropsWhatIsUnderWay) {
    StartRenderer(540, 960);
    SpriteCache& cache = renderer->Sprites();
    cache.Prepare({{"sky", 300, 300}, {"crate", 64, 64}, {"sky", 300, 300}, {"no_such", 20, 20}});
    EXPECT_EQ(cache.Preparing(), 3u) << "each picture and size once";
    cache.Prepare({{"crate", 64, 64}});
    EXPECT_EQ(cache.Preparing(), 3u) << "under way already";
    cache.Clear();
    EXPECT_EQ(cache.Preparing(), 0u);
    cache.FinishPreparing();
    EXPECT_EQ(cache.Count(), 0u) << "nothing from before the clearing is taken in";
    cache.Prepare({{"crate", 64, 64}, {"no_such", 20, 20}});
    cache.FinishPreparing();
    EXPECT_EQ(cache.Preparing(), 0u);
    EXPECT_EQ(cache.PreparedTaken(), 1) << "the crate; the missing picture is left to drawing";
    cache.Prepare({{"crate", 64, 64}});
    EXPECT_EQ(cache.Preparing(), 0u) << "held already";
}

// The first scene's pictures are prepared before the window, and so its renderer, exists: the
// window's cache takes them over and its first frame finds them made; a later cache takes nothing.
TEST_F(PreparedPictures, PicturesPreparedAheadOfTheWindowGoToItsCache) {
    SpriteCache::PrepareAhead({{"sky", 300, 300}, {"crate", 64, 64}, {"no_such", 20, 20}});
    StartRenderer(540, 960);
    SpriteCache& cache = renderer->Sprites();
    EXPECT_EQ(cache.Preparing(), 3u);
    cache.FinishPreparing();
    EXPECT_EQ(cache.PreparedTaken(), 2) << "the missing picture is left to drawing";
    const long before = cache.Rasterised();
    EXPECT_NE(cache.Get("sky", 300, 300).texture, nullptr);
    EXPECT_EQ(cache.Rasterised(), before) << "made ahead, not again";
    std::unique_ptr<Renderer> second = Renderer::CreateHeadless(64, 64);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Sprites().Preparing(), 0u) << "taken over once";
    // Asked for and then forgotten (the window did not open): nothing is left for a later cache.
    SpriteCache::PrepareAhead({{"crate", 64, 64}});
    SpriteCache::PrepareAhead({});
    std::unique_ptr<Renderer> third = Renderer::CreateHeadless(64, 64);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->Sprites().Preparing(), 0u);
}

// ------------------------------------------------------------------ the first frame finds its texts ready

// The texts the game draws, in every way a label can be asked for: each face, wrapped and not,
// each alignment, a few colours, several lines, characters outside ASCII, the smallest and a
// size beyond the largest face size.
const std::vector<TextCache::Want> kTexts = {
    {"LEVEL 12", true, 60, 0, 1, Color{255, 255, 255, 255}},
    {"Slide the tiles until the red tile reaches the red button.", false, 46, 400, 0, Color{29, 53, 87, 255}},
    {"Slide the tiles until the red tile reaches the red button.", false, 46, 400, 2, Color{29, 53, 87, 255}},
    {"Slide the tiles until the red tile reaches the red button.", true, 38, 300, 1, Color{42, 157, 143, 255}},
    {"TIME'S UP\nTRY AGAIN", true, 72, 0, 1, Color{230, 57, 70, 255}},
    {"D\xC3\xA9j\xC3\xA0 vu \xC2\xB7 \xE2\x9C\x94 \xE6\xBC\xA2", false, 30, 0, 1, Color{38, 70, 83, 255}},
    {"4", true, 2, 0, 1, Color{0, 0, 0, 255}},
    {"BIG", true, 500, 0, 1, Color{255, 195, 0, 255}},
};

// A texture's pixels as they are (alpha too), read through a software renderer of its own.
class TextureReader {
public:
    TextureReader() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 2048, 1024, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
    }
    ~TextureReader() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    TextureReader(const TextureReader&) = delete;
    TextureReader& operator=(const TextureReader&) = delete;
    std::vector<std::uint32_t> Read(const TextCache::Found& found) {
        std::vector<std::uint32_t> out;
        if (!found.texture || found.width > surface->w || found.height > surface->h) return out;
        SDL_SetTextureBlendMode(found.texture, SDL_BLENDMODE_NONE);
        SDL_Rect to{0, 0, found.width, found.height};
        SDL_RenderCopy(renderer, found.texture, nullptr, &to);
        SDL_RenderFlush(renderer);
        SDL_SetTextureBlendMode(found.texture, SDL_BLENDMODE_BLEND);
        for (int y = 0; y < found.height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
            out.insert(out.end(), row, row + found.width);
        }
        return out;
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

TEST(PreparedTextCache, APreparedTextIsThePixelsOfOneRenderedOnFirstUse) {
    TextureReader reader;
    ASSERT_NE(reader.renderer, nullptr) << SDL_GetError();
    TextCache prepared(reader.renderer), onFirstUse(reader.renderer);
    prepared.Prepare(kTexts);
    EXPECT_EQ(prepared.Preparing(), kTexts.size());
    // The game's thread renders the same texts meanwhile, with the same faces at the same sizes.
    std::vector<TextCache::Found> rendered;
    for (const TextCache::Want& t : kTexts) rendered.push_back(onFirstUse.Get(t.text, t.bold, t.pixelSize, t.wrapWidth, t.align, t.color));
    prepared.FinishPreparing();
    EXPECT_EQ(prepared.PreparedTaken(), static_cast<long>(kTexts.size()));
    for (std::size_t i = 0; i < kTexts.size(); ++i) {
        const TextCache::Want& t = kTexts[i];
        SCOPED_TRACE(Describe(t));
        const TextCache::Found ready = prepared.Get(t.text, t.bold, t.pixelSize, t.wrapWidth, t.align, t.color);
        ASSERT_NE(ready.texture, nullptr);
        ASSERT_NE(rendered[i].texture, nullptr);
        EXPECT_EQ(ready.width, rendered[i].width);
        EXPECT_EQ(ready.height, rendered[i].height);
        const std::vector<std::uint32_t> a = reader.Read(ready), b = reader.Read(rendered[i]);
        EXPECT_FALSE(a.empty());
        EXPECT_TRUE(a == b) << "the prepared text differs from the one rendered on first use";
    }
    EXPECT_EQ(prepared.Rendered(), 0) << "every text was found made";
}

TEST(PreparedTextCache, APreparedTextWaitsForTheNextScenesFirstFrameWhichLetsGoOfWhatItDidNotDraw) {
    TextureReader reader;
    ASSERT_NE(reader.renderer, nullptr);
    TextCache cache(reader.renderer);
    const TextCache::Want drawn = kTexts[0], notDrawn = kTexts[1], held = kTexts[4];
    cache.Get(held.text, held.bold, held.pixelSize, held.wrapWidth, held.align, held.color);
    cache.Prepare({drawn, notDrawn, held, drawn});
    EXPECT_EQ(cache.Preparing(), 2u) << "each text once, the held one not again";
    cache.FinishPreparing();
    // Five seconds of the leaving scene, which draws none of them: they outlast the idle eviction.
    for (int i = 0; i < 300; ++i) cache.EndFrame();
    const long before = cache.Rendered();
    cache.Get(drawn.text, drawn.bold, drawn.pixelSize, drawn.wrapWidth, drawn.align, drawn.color);
    cache.Get(held.text, held.bold, held.pixelSize, held.wrapWidth, held.align, held.color);
    EXPECT_EQ(cache.Rendered(), before) << "kept for the next scene";
    cache.ReleaseUnusedThisFrame(); // its first frame
    cache.EndFrame();
    cache.Get(drawn.text, drawn.bold, drawn.pixelSize, drawn.wrapWidth, drawn.align, drawn.color);
    EXPECT_EQ(cache.Rendered(), before) << "drawn in the first frame: kept";
    cache.Get(notDrawn.text, notDrawn.bold, notDrawn.pixelSize, notDrawn.wrapWidth, notDrawn.align, notDrawn.color);
    EXPECT_EQ(cache.Rendered(), before + 1) << "not drawn in the first frame: let go";
    // Then the usual idle eviction again.
    for (int i = 0; i < 300; ++i) cache.EndFrame();
    cache.Get(drawn.text, drawn.bold, drawn.pixelSize, drawn.wrapWidth, drawn.align, drawn.color);
    EXPECT_EQ(cache.Rendered(), before + 2);
}

TEST(PreparedTextCache, ClearingDropsWhatIsUnderWayAndAskingForOneWaitsForIt) {
    TextureReader reader;
    ASSERT_NE(reader.renderer, nullptr);
    TextCache cache(reader.renderer);
    cache.Prepare(kTexts);
    cache.Clear();
    EXPECT_EQ(cache.Preparing(), 0u);
    cache.FinishPreparing();
    EXPECT_EQ(cache.Count(), 0u) << "nothing from before the clearing is taken in";
    cache.Prepare({kTexts[2], {"", true, 40, 0, 1, Color{}}, {"no size", true, 0, 0, 1, Color{}}});
    EXPECT_EQ(cache.Preparing(), 1u) << "an empty text or size is not prepared";
    const TextCache::Want& t = kTexts[2];
    EXPECT_NE(cache.Get(t.text, t.bold, t.pixelSize, t.wrapWidth, t.align, t.color).texture, nullptr);
    EXPECT_EQ(cache.Rendered(), 0) << "under way: waited for, not rendered twice";
    EXPECT_EQ(cache.PreparedTaken(), 1);
}

// Scenes of labels: a second of Hall's exit wipe renders Board's texts, and Board's first frame
// draws them.
class PreparedTexts : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        std::vector<SceneEntry> list;
        list.push_back({"Hall", [](Engine&) {
                            Canvas* c = UiBuilder::CreateCanvas();
                            UiBuilder::CreateText(c->gameObject, "title", "HALL", UiLayout::Center({0.0f, -600.0f}, {800.0f, 200.0f}), 90.0f,
                                                  Palette::outline, true);
                        }});
        list.push_back({"Board", [](Engine&) {
                            Canvas* c = UiBuilder::CreateCanvas();
                            GameObject* canvas = c->gameObject;
                            Text* title = UiBuilder::CreateText(canvas, "title", "EPISODE 2", UiLayout::Center({0.0f, -700.0f}, {900.0f, 160.0f}),
                                                                84.0f, Palette::outline, true);
                            title->shadowColor = Color{0, 0, 0, 120};
                            UiBuilder::CreateText(canvas, "body", "Throw the ball to knock the mask box loose, then slide it to the worker.",
                                                  UiLayout::Center({0.0f, -300.0f}, {700.0f, 400.0f}), 46.0f, Palette::outline, false,
                                                  TextAnchor::UpperLeft);
                            // Too large for its box: drawn at a smaller size.
                            UiBuilder::CreateText(canvas, "squeezed", "A LONG TITLE THAT DOES NOT FIT",
                                                  UiLayout::Center({0.0f, 100.0f}, {300.0f, 80.0f}), 80.0f, Palette::white, true);
                            for (int i = 0; i < 6; ++i)
                                UiBuilder::CreateText(canvas, "n" + std::to_string(i), std::to_string(i + 1),
                                                      UiLayout::Center({-375.0f + 150.0f * i, 500.0f}, {120.0f, 120.0f}), 60.0f,
                                                      Palette::white, true, TextAnchor::MiddleRight);
                        }});
        E().SetSceneList(list);
    }
    void TearDown() override {
        ScenePictures::UsePath("");
        RenderFixture::TearDown();
    }
    void UseList(const std::string& text) {
        const std::string path = (temp->Path() / "scene-pictures.json").string();
        std::ofstream(path) << text;
        ScenePictures::UsePath(path);
    }
    // The list as the tool writes it: Board's first frame measured on the reference screen.
    std::string MeasuredList() {
        const std::vector<SceneEntry> scenes = E().SceneList();
        engine.reset();
        std::vector<TextCache::Want> texts;
        EXPECT_TRUE(ScenePictures::CollectOne(scenes, "Board", nullptr, &texts).has_value());
        engine = std::make_unique<Engine>();
        E().SetSceneList(scenes);
        ScenePictures list;
        list.scenes["Board"] = {};
        list.texts["Board"] = texts;
        const std::string path = (temp->Path() / "measured.json").string();
        EXPECT_TRUE(list.Write(path));
        std::ostringstream text;
        text << std::ifstream(path).rdbuf();
        return text.str();
    }
    struct Opened {
        std::vector<std::uint8_t> firstFrame;
        long renderedInFirstFrame = 0;
        long prepared = 0;
        std::size_t held = 0;
    };
    Opened OpenBoardThroughTransition(bool onDemand = false) {
        renderer.reset();
        StartRenderer(ScenePictures::kScreenWidth, ScenePictures::kScreenHeight);
        renderer->SetDrawOnDemand(onDemand);
        if (!E().LoadSceneNow("Hall")) ADD_FAILURE() << "no Hall";
        Frames(2);
        E().PrepareScene("Board");
        Frames(60);
        E().LoadScene("Board");
        Frames(1);
        Opened out;
        const long before = renderer->Texts().Rendered();
        Frames(1);
        // Read, the frame is drawn also when drawing on demand.
        out.firstFrame = renderer->ReadPixels();
        out.renderedInFirstFrame = renderer->Texts().Rendered() - before;
        out.prepared = renderer->Texts().PreparedTaken();
        out.held = renderer->Texts().Count();
        return out;
    }
};

TEST_F(PreparedTexts, TheFirstFrameRendersNoTextAndLooksTheSame) {
    UseList("{\"screen\": [1080, 1920], \"scenes\": {}}");
    const Opened without = OpenBoardThroughTransition();
    EXPECT_GE(without.renderedInFirstFrame, 10) << "the title, its shadow, the body, both sizes of the squeezed title and six numbers";
    EXPECT_EQ(without.prepared, 0);

    const std::string measured = MeasuredList();
    EXPECT_NE(measured.find("\"A LONG TITLE THAT DOES NOT FIT\",true,80"), std::string::npos) << measured;
    UseList(measured);
    const Opened with = OpenBoardThroughTransition();
    EXPECT_EQ(with.renderedInFirstFrame, 0);
    EXPECT_EQ(with.prepared, without.renderedInFirstFrame);
    EXPECT_TRUE(with.firstFrame == without.firstFrame) << "the first frame is drawn exactly as with texts rendered on first use";
    EXPECT_EQ(with.held, without.held) << "Hall's title went with Board's first frame";
}

TEST_F(PreparedTexts, HeadlessRunsThatDrawOnDemandPrepareNothing) {
    UseList(MeasuredList());
    const Opened opened = OpenBoardThroughTransition(true);
    EXPECT_EQ(opened.prepared, 0);
    EXPECT_GE(opened.renderedInFirstFrame, 10);
}

TEST_F(PreparedTexts, AWrongOrBrokenListOnlyCostsTheHeadStart) {
    UseList("{\"screen\": [1080, 1920], \"scenes\": {}}");
    const Opened plain = OpenBoardThroughTransition();
    struct Case {
        const char* what;
        std::string texts;
        const char* logged; // a warning the broken list gives, or null
    };
    const std::vector<Case> cases = {
        {"sizes, colours and wraps the scene does not draw",
         "{\"Board\": [[\"EPISODE 2\", true, 83, 0, 1, \"1d3557\"], [\"EPISODE 2\", true, 84, 0, 1, \"ffffff\"], [\"1\", true, 60, 10, 2, "
         "\"ffffff\"], [\"1\", true, 400, 0, 0, \"ffffff\"]]}",
         nullptr},
        {"another scene's texts", "{\"Hall\": [[\"HALL\", true, 90, 0, 1, \"1d3557\"]]}", nullptr},
        {"a colour that is not one", "{\"Board\": [[\"EPISODE 2\", true, 84, 0, 1, \"blue\"]]}", "has an entry that is not [text"},
        {"an alignment that is not one", "{\"Board\": [[\"EPISODE 2\", true, 84, 0, 7, \"1d3557\"]]}", "has an entry that is not [text"},
        {"not a list", "{\"Board\": {\"EPISODE 2\": 84}}", "has no list of texts"},
        {"not scenes", "[]", "\"texts\" is not an object of scenes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log::ClearCaptured();
        UseList("{\"screen\": [1080, 1920], \"scenes\": {}, \"texts\": " + c.texts + "}");
        const Opened opened = OpenBoardThroughTransition();
        EXPECT_TRUE(opened.firstFrame == plain.firstFrame);
        if (c.logged) {
            EXPECT_TRUE(WarnedOf(c.logged));
        }
    }
}

} // namespace
} // namespace mz::test
