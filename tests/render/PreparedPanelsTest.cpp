// The nine-slice panels a scene's first frame draws are put together during the transition that
// leads to it, on a picture worker in memory: each must be the very pixels the game's software
// renderer puts together on first use, wait for the next scene's first frame, and go with that
// frame when it does not draw it; a wrong list only costs the head start.
#include <cmath>
#include <fstream>
#include <sstream>

#include <SDL.h>
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/render/PicturePreparer.h"
#include "platform/render/ScenePictures.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/SvgLibrary.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiBuilder.h"

namespace mz::test {
namespace {

// A texture's pixels as they are (alpha too), read through a software renderer of its own.
std::vector<std::uint32_t> PixelsOf(SDL_Texture* texture) {
    std::vector<std::uint32_t> out;
    int w = 0, h = 0;
    if (!texture || SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0) return out;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* reader = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (reader) {
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        SDL_GetTextureBlendMode(texture, &blend);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        // A texture of another renderer cannot be copied: read in place (the cache's are readable).
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
            for (int y = 0; y < h; ++y) {
                const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(pixels) + y * pitch);
                out.insert(out.end(), row, row + w);
            }
            SDL_UnlockTexture(texture);
        }
        SDL_SetTextureBlendMode(texture, blend);
        SDL_DestroyRenderer(reader);
    }
    if (surface) SDL_FreeSurface(surface);
    return out;
}

// The game's software renderer, drawing into a screen of its own.
struct SoftScreen {
    SoftScreen() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
    }
    ~SoftScreen() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    SoftScreen(const SoftScreen&) = delete;
    SoftScreen& operator=(const SoftScreen&) = delete;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

// The panel a frame asks for, as Renderer::DrawSliced cuts it from the picture held at its exact size.
std::optional<SpriteCache::Panel> Cut(const std::string& sprite, float scale, float border, Rect dest) {
    std::optional<Vec2> own = SvgLibrary::Size(sprite);
    if (!own) return std::nullopt;
    int left = 0, top = 0;
    return SpriteCache::CutPanel(sprite, *own, scale, border, dest, static_cast<int>(std::ceil(own->x * scale)),
                                 static_cast<int>(std::ceil(own->y * scale)), left, top);
}

// Put together on first use, as DrawSliced does it: the picture from the cache (held at its exact
// size, as a scene's list has it made), stretched into a target.
SDL_Texture* OnFirstUse(SpriteCache& cache, SDL_Renderer* renderer, const SpriteCache::Panel& p) {
    cache.Prepare({{p.sprite, p.sourceWidth, p.sourceHeight}});
    cache.FinishPreparing();
    SpriteCache::Found source = cache.Get(p.sprite, p.sourceWidth, p.sourceHeight);
    if (!source.texture || source.width != p.sourceWidth || source.height != p.sourceHeight) return nullptr;
    return cache.Composed(p.Name(), p.Width(), p.Height(), [&](SDL_Texture* target) {
        SDL_Texture* was = SDL_GetRenderTarget(renderer);
        if (SDL_SetRenderTarget(renderer, target) != 0) return false;
        SpriteCache::DrawPanel(renderer, source.texture, p);
        SDL_SetRenderTarget(renderer, was);
        return true;
    });
}

// The game's panels and buttons, at the sizes its screens draw them, scaled for other screens,
// at fractional places, squeezed below twice their border, and one barely larger than its border.
struct PanelCase {
    const char* sprite;
    float scale;
    float border;
    Rect dest;
};
const std::vector<PanelCase> kPanels = {
    {"panel", 1.0f, 48.0f, {40.0f, 290.0f, 1000.0f, 1360.0f}},
    {"panel", 1.0f, 48.0f, {160.0f, 410.0f, 760.0f, 620.0f}},
    {"button_primary", 1.0f, 72.0f, {570.0f, 1700.0f, 420.0f, 150.0f}},
    {"panel_dark", 0.6666667f, 72.0f, {60.3f, 1133.7f, 280.2f, 100.1f}},
    {"panel", 0.5625f, 48.0f, {22.5f, 163.125f, 562.5f, 765.0f}},
    {"panel", 1.37f, 48.0f, {10.0f, 10.0f, 90.0f, 70.0f}},
    {"button_primary", 1.0f, 72.0f, {0.0f, 0.0f, 145.0f, 145.0f}},
};

} // namespace

TEST(PreparedPanels, APreparedPanelIsThePixelsOfOnePutTogetherOnFirstUse) {
    if (PicturePreparer::WorkerCount() == 0) GTEST_SKIP() << "no picture workers";
    SoftScreen screen;
    ASSERT_NE(screen.renderer, nullptr) << SDL_GetError();
    SpriteCache prepared(screen.renderer), onFirstUse(screen.renderer);
    std::vector<SpriteCache::Panel> panels;
    for (const PanelCase& c : kPanels) {
        std::optional<SpriteCache::Panel> p = Cut(c.sprite, c.scale, c.border, c.dest);
        ASSERT_TRUE(p.has_value()) << c.sprite;
        panels.push_back(*p);
    }
    prepared.PreparePanels(panels);
    EXPECT_EQ(prepared.Preparing(), panels.size());
    // The game's thread puts the same panels together meanwhile.
    std::vector<SDL_Texture*> made;
    for (const SpriteCache::Panel& p : panels) made.push_back(OnFirstUse(onFirstUse, screen.renderer, p));
    EXPECT_EQ(onFirstUse.ComposedHere(), static_cast<long>(panels.size()));
    prepared.FinishPreparing();
    EXPECT_EQ(prepared.PreparedTaken(), static_cast<long>(panels.size()));
    for (std::size_t i = 0; i < panels.size(); ++i) {
        SCOPED_TRACE(panels[i].Name());
        SDL_Texture* ready = prepared.Composed(panels[i].Name(), panels[i].Width(), panels[i].Height(), [](SDL_Texture*) {
            ADD_FAILURE() << "put together again";
            return false;
        });
        ASSERT_NE(ready, nullptr);
        ASSERT_NE(made[i], nullptr);
        const std::vector<std::uint32_t> a = PixelsOf(ready), b = PixelsOf(made[i]);
        ASSERT_EQ(a.size(), static_cast<std::size_t>(panels[i].Width()) * panels[i].Height());
        EXPECT_TRUE(a == b) << "the prepared panel differs from the one put together on first use";
    }
    EXPECT_EQ(prepared.ComposedHere(), 0);
}

TEST(PreparedPanels, APreparedPanelWaitsForTheNextScenesFirstFrameWhichLetsGoOfWhatItDidNotDraw) {
    if (PicturePreparer::WorkerCount() == 0) GTEST_SKIP() << "no picture workers";
    SoftScreen screen;
    ASSERT_NE(screen.renderer, nullptr);
    SpriteCache cache(screen.renderer);
    const SpriteCache::Panel drawn = *Cut("panel", 1.0f, 48.0f, {40.0f, 290.0f, 1000.0f, 1360.0f});
    const SpriteCache::Panel notDrawn = *Cut("panel", 1.0f, 48.0f, {160.0f, 410.0f, 760.0f, 620.0f});
    // Not a picture of the game: nothing to put together, and drawing meets it as before.
    SpriteCache::Panel unknown = drawn;
    unknown.sprite = "no_such_panel";
    cache.PreparePanels({drawn, notDrawn, drawn, unknown});
    EXPECT_EQ(cache.Preparing(), 3u) << "each panel once";
    cache.FinishPreparing();
    EXPECT_EQ(cache.PreparedTaken(), 2);
    // Ten seconds and more of the leaving scene, which draws neither: they outlast the idle eviction.
    for (int i = 0; i < 700; ++i) cache.EndFrame();
    auto composedNow = [&cache](const SpriteCache::Panel& p) {
        bool put = false;
        cache.Composed(p.Name(), p.Width(), p.Height(), [&put](SDL_Texture*) {
            put = true;
            return true;
        });
        return put;
    };
    EXPECT_FALSE(composedNow(drawn)) << "kept for the next scene";
    cache.ReleaseUnusedThisFrame(); // its first frame
    cache.EndFrame();
    EXPECT_FALSE(composedNow(drawn)) << "drawn in the first frame: kept";
    EXPECT_TRUE(composedNow(notDrawn)) << "not drawn in the first frame: let go";
}

// ------------------------------------------------------------------ through a scene change

class PreparedPanelScenes : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // The game's own art: its panels and buttons.
        SvgLibrary::SetArtFolder(std::string(MIZZARA_ASSET_DIR) + "/art");
        std::vector<SceneEntry> list;
        list.push_back({"Hall", [](Engine&) {
                            Canvas* c = UiBuilder::CreateCanvas();
                            UiBuilder::CreatePanel(c->gameObject, "small", UiLayout::Center({0.0f, 0.0f}, {300.0f, 200.0f}));
                        }});
        list.push_back({"Desk", [](Engine&) {
                            Canvas* c = UiBuilder::CreateCanvas();
                            UiBuilder::CreatePanel(c->gameObject, "board", UiLayout::Center({0.0f, -90.0f}, {1000.0f, 1360.0f}));
                            UiBuilder::CreatePanel(c->gameObject, "note", UiLayout::Center({0.5f, 700.25f}, {600.5f, 250.0f}), "panel_dark");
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
    // The list as the tool writes it: Desk's first frame measured on the reference screen.
    std::string MeasuredList(std::size_t& panelCount) {
        const std::vector<SceneEntry> scenes = E().SceneList();
        engine.reset();
        std::vector<SpriteCache::PanelWant> panels;
        std::optional<std::vector<SpriteCache::Want>> pictures = ScenePictures::CollectOne(scenes, "Desk", nullptr, nullptr, &panels);
        EXPECT_TRUE(pictures.has_value());
        engine = std::make_unique<Engine>();
        E().SetSceneList(scenes);
        ScenePictures list;
        list.scenes["Desk"] = pictures.value_or(std::vector<SpriteCache::Want>{});
        list.panels["Desk"] = panels;
        panelCount = panels.size();
        const std::string path = (temp->Path() / "measured.json").string();
        EXPECT_TRUE(list.Write(path));
        std::ostringstream text;
        text << std::ifstream(path).rdbuf();
        return text.str();
    }
    struct Opened {
        std::vector<std::uint8_t> firstFrame;
        long composedInFirstFrame = 0;
        std::size_t held = 0;
    };
    Opened OpenDeskThroughTransition(bool onDemand = false) {
        renderer.reset();
        SvgLibrary::Clear();
        StartRenderer(ScenePictures::kScreenWidth, ScenePictures::kScreenHeight);
        renderer->SetDrawOnDemand(onDemand);
        if (!E().LoadSceneNow("Hall")) ADD_FAILURE() << "no Hall";
        Frames(2);
        E().PrepareScene("Desk");
        Frames(60);
        E().LoadScene("Desk");
        Frames(1);
        Opened out;
        const long before = renderer->Sprites().ComposedHere();
        Frames(1);
        out.firstFrame = renderer->ReadPixels();
        out.composedInFirstFrame = renderer->Sprites().ComposedHere() - before;
        out.held = renderer->Sprites().Count();
        return out;
    }
};

TEST_F(PreparedPanelScenes, TheFirstFramePutsNoPanelTogetherAndLooksTheSame) {
    if (PicturePreparer::WorkerCount() == 0) GTEST_SKIP() << "no picture workers";
    UseList("{\"screen\": [1080, 1920], \"scenes\": {}}");
    const Opened without = OpenDeskThroughTransition();
    EXPECT_EQ(without.composedInFirstFrame, 2) << "the board and the note";

    std::size_t panels = 0;
    const std::string measured = MeasuredList(panels);
    EXPECT_EQ(panels, 2u);
    EXPECT_NE(measured.find("\"panels\""), std::string::npos);
    UseList(measured);
    const Opened with = OpenDeskThroughTransition();
    EXPECT_EQ(with.composedInFirstFrame, 0);
    EXPECT_TRUE(with.firstFrame == without.firstFrame) << "the first frame is drawn exactly as with panels put together on first use";
    EXPECT_EQ(with.held, without.held) << "Hall's panel went with Desk's first frame";

    // Drawing on demand, nothing is prepared.
    const Opened onDemand = OpenDeskThroughTransition(true);
    EXPECT_EQ(onDemand.composedInFirstFrame, 2);
}

TEST_F(PreparedPanelScenes, AWrongOrBrokenListOnlyCostsTheHeadStart) {
    UseList("{\"screen\": [1080, 1920], \"scenes\": {}}");
    const Opened plain = OpenDeskThroughTransition();
    struct Case {
        const char* what;
        std::string panels;
        const char* logged; // a warning the broken list gives, or null
    };
    const std::vector<Case> cases = {
        {"boxes, scales and pictures the scene does not draw",
         "{\"Desk\": [[\"panel\", 1.0, 48.0, 40.0, 290.0, 1001.0, 1360.0], [\"panel\", 2.0, 48.0, 40.0, 290.0, 1000.0, 1360.0], "
         "[\"no_such_panel\", 1.0, 48.0, 40.0, 290.0, 1000.0, 1360.0]]}",
         nullptr},
        {"another scene's panels", "{\"Hall\": [[\"panel\", 1.0, 48.0, 390.0, 860.0, 300.0, 200.0]]}", nullptr},
        {"a size that is not one", "{\"Desk\": [[\"panel\", 1.0, 48.0, 40.0, 290.0, -1000.0, 1360.0]]}", "has an entry that is not [sprite"},
        {"too short", "{\"Desk\": [[\"panel\", 1.0, 48.0]]}", "has an entry that is not [sprite"},
        {"not a list", "{\"Desk\": {\"panel\": 1}}", "has no list of panels"},
        {"not scenes", "[]", "\"panels\" is not an object of scenes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log::ClearCaptured();
        UseList("{\"screen\": [1080, 1920], \"scenes\": {}, \"panels\": " + c.panels + "}");
        const Opened opened = OpenDeskThroughTransition();
        EXPECT_TRUE(opened.firstFrame == plain.firstFrame) << "what is drawn never depends on the list";
        bool warned = false;
        if (c.logged)
            for (const LogEntry& e : Log::Captured())
                if (e.level == LogLevel::Warning && e.text.find(c.logged) != std::string::npos) warned = true;
        if (c.logged) {
            EXPECT_TRUE(warned) << c.logged;
        }
    }
}

} // namespace mz::test
