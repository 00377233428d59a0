// The episode-1 tutorial "TutorialEP1": a small board of episode 1 under the tank scene, built by
// episode 1's own builders. The gray tiles are made by them too and then given the tutorial's
// tiles (each opened by its own gate) in place of the levels' ones; the red tile, the red button
// (the success without score) and the trigger areas where the moves end have builders of their
// own. Four moves: the red tile down, the upright gray tile up, the lying gray tile left, the red
// tile down onto the button.
#include <cmath>

#include "levels/episode1/ContactEffects.h"
#include "levels/format/TutorialSchema.h"
#include "levels/format/ep1/BoardReading.h"
#include "levels/looks/EffectBurstLook.h"
#include "levels/looks/PressedLook.h"
#include "levels/looks/SpinLook.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "scenes/episode1/Episode1Pieces.h"
#include "scenes/frontend/FrontEndParts.h"
#include "levels/episode1/Drag.h"
#include "levels/episode1/DragVertical.h"
#include "scenes/tutorials/PieceSwap.h"
#include "scenes/tutorials/TutorialParts.h"
#include "scenes/tutorials/TutorialScenes.h"
#include "tutorials/TuotiralRedButton.h"
#include "tutorials/TutorialDragH.h"
#include "tutorials/TutorialDragV2.h"
#include "tutorials/TutorialDrawing.h"
#include "tutorials/TutorialStart.h"
#include "tutorials/TutorialVerticalDrag.h"

namespace mz {
namespace {

// Drawing orders of the board as in the levels; the cover and the raised piece between them.
constexpr int kShelf = -90;
constexpr int kRedTile = 3;
constexpr int kButton = 3;
constexpr int kHintArrow = TutorialDrawing::raised + 1;
constexpr int kEffects = 12;

// The red tile, shaped as the levels shape theirs (whose builder needs the levels' own board state),
// moved by the tutorial's own slider.
template <class Slider>
GameObject* BuildTile(const LevelObject& tile, const std::string& tag, bool horizontal, const std::string& sprite, int order,
                      Vec2 exitEnd = {}) {
    GameObject* obj = Episode1Pieces::CreateTile(tile, tile.name, tag, horizontal, sprite, order, exitEnd);
    obj->AddComponent<Slider>();
    return obj;
}

void BuildRedTile(const LevelObject& t, LevelBuild& build) {
    const ep1::BoardReading reading = ep1::ReadBoard(build.map);
    const bool horizontal = reading.board.tiles[0].axis == ep1::Axis::Horizontal;
    GameObject* red = BuildTile<TutorialVerticalDrag>(t, "Red Tile", horizontal, horizontal ? "red_tile_h" : "red_tile_v", kRedTile,
                                                      ep1::ExitDirection(reading.board.exit));
    red->name = "TileRed";
    build.Publish("TileRed", red);
}

// The gray tiles are the levels' own, made by episode 1's builders, with the tutorial's gates.
template <class Slider, class LevelsSlider>
void BuildGrayTile(const char* type, const char* key, const LevelObject& t, LevelBuild& build) {
    const std::size_t mark = PieceSwap::Mark();
    (*Episode1Levels().pieces.Find(type))(t, build);
    GameObject* tile = PieceSwap::MadeSince(mark, t.name);
    PieceSwap::Replace<LevelsSlider, Slider>(tile);
    build.Publish(key, tile);
}

void BuildTileV(const LevelObject& t, LevelBuild& build) { BuildGrayTile<TutorialDragV2, DragVertical>("TileV", "TileVSort", t, build); }
void BuildTileH(const LevelObject& t, LevelBuild& build) { BuildGrayTile<TutorialDragH, Drag>("TileH", "TileHSort", t, build); }

// The red button: a kinematic body, its collider its own cell; it carries the tutorial's success.
void BuildRedButton(const LevelObject& b, LevelBuild& build) {
    GameObject* button = GameObject::Create("switchSort");
    button->transform.SetPosition(b.centre);
    button->sortingOrder = kButton;
    button->AddComponent<SpriteRenderer>("red_button", b.size);
    auto* body = button->AddComponent<Rigidbody2D>();
    body->SetBodyType(BodyType::Kinematic);
    body->SetGravityScale(0.0f);
    button->AddComponent<BoxCollider2D>()->SetSize(b.size);
    button->AddComponent<PressedLook>();
    button->AddComponent<TuotiralRedButton>();
    build.Publish("switchSort", button);
}

// Where a move ends: a trigger area carrying the tag its tile waits for.
void BuildMoveEnd(const LevelObject& area, LevelBuild& build) {
    GameObject* obj = GameObject::Create(area.name);
    obj->tag = area.String("tag");
    obj->transform.SetPosition(area.centre);
    auto* box = obj->AddComponent<BoxCollider2D>();
    box->SetSize(area.size);
    box->SetTrigger(true);
    build.Publish("moveEnd." + obj->tag, obj);
}

Prefab SparkEffect() {
    return [](Vec2 position, GameObject* parent) {
        GameObject* obj = LevelSceneParts::CreateSprite(parent, "sparkEffect", "spark", position, {1.4f, 1.4f}, kEffects)->gameObject;
        auto* look = obj->AddComponent<EffectBurstLook>();
        look->startScale = 0.3f;
        look->endScale = 1.2f;
        obj->AddComponent<SpinLook>()->degreesPerSecond = 120.0f;
        obj->AddComponent<DestroyEffect>();
        return obj;
    };
}

Vec2 Towards(Vec2 from, Vec2 to) {
    const Vec2 d = to - from;
    // Tiles slide along one axis: the hint points along the larger part.
    if (std::fabs(d.x) >= std::fabs(d.y)) return {d.x >= 0.0f ? 1.0f : -1.0f, 0.0f};
    return {0.0f, d.y >= 0.0f ? 1.0f : -1.0f};
}

// The stage of the levels (the lab), and the ledge the worker and the virus stand on: its
// skirting top is their ground line, the bottom of the worker's rectangle.
void BuildBefore(LevelBuild& build) {
    build.stage = LevelSceneParts::BuildStage();
    const LevelObject& worker = build.map.One("Player");
    const float ground = worker.centre.y - worker.size.y * 0.5f;
    LevelSceneParts::CreateSprite(nullptr, "Shelf", "bg_lab_floor", {0.0f, ground + 0.133f - 0.6f}, {LevelSceneParts::stageWidth, 1.2f},
                                  kShelf);
}

void BuildAfter(LevelBuild& build) {
    GameObject* flowObject = GameObject::Create("TutorialStart");
    auto* flow = flowObject->AddComponent<TutorialStart>();
    TutorialShellOptions options;
    options.title = "HOW TO PLAY";
    options.goal = "When the red tile reaches the red button, the tank opens and washes the virus away. "
                   "Slide the tiles to get it there!";
    TutorialShell shell = TutorialParts::BuildShell(options, flow);

    GameObject* red = build.Need("TileRed");
    GameObject* grayUp = build.Need("TileVSort");
    GameObject* grayLeft = build.Need("TileHSort");
    GameObject* button = build.Need("switchSort");
    GameObject* redEnd = build.Need("moveEnd.TileH");
    GameObject* upEnd = build.Need("moveEnd.TileV");
    GameObject* leftEnd = build.Need("moveEnd.VirusE");

    // The cover over the board and its walls.
    const LevelObject& board = build.map.One("Board");
    GameObject* cover = LevelSceneParts::CreateSprite(nullptr, "tutprialBackground", "overlay_black", board.centre, board.size + Vec2{2.0f, 2.0f},
                                                      TutorialDrawing::cover)
                            ->gameObject;
    cover->GetComponent<SpriteRenderer>()->color = Color{255, 255, 255, 165};
    cover->SetActive(false);

    GameObject* stage = shell.hints;
    GameObject* redText = TutorialParts::CreateHint(stage, "TileRedText", "This is the red tile. Put your finger on it and drag it down.");
    GameObject* upText = TutorialParts::CreateHint(stage, "TileGrayTop", "A gray tile blocks the way. Make room first: drag the tall gray tile up.");
    GameObject* leftText = TutorialParts::CreateHint(stage, "TileGrayLeft", "Now slide the gray tile in the red tile's way to the left.");
    GameObject* switchText = TutorialParts::CreateHint(stage, "TileRedtoSwitch", "The way is clear! Drag the red tile down onto the red button.");

    const Vec2 redAt = red->transform.Position();
    const Vec2 buttonAt = button->transform.Position();
    GameObject* redArrow = TutorialParts::CreateMoveArrow("TileRedAnim", redAt, Towards(redAt, redEnd->transform.Position()), kHintArrow);
    GameObject* upArrow = TutorialParts::CreateMoveArrow("TileGrayToptAnim", grayUp->transform.Position(),
                                                         Towards(grayUp->transform.Position(), upEnd->transform.Position()), kHintArrow);
    GameObject* leftArrow = TutorialParts::CreateMoveArrow("TileGrayLeftAnim", grayLeft->transform.Position(),
                                                           Towards(grayLeft->transform.Position(), leftEnd->transform.Position()), kHintArrow);
    GameObject* switchArrow =
        TutorialParts::CreateMoveArrow("TileRed2Anim", (redAt + buttonAt) * 0.5f, Towards(redAt, buttonAt), kHintArrow, 1.0f);

    GameObject* chat = TutorialParts::CreateBubble(stage, "playerChat", "Help! A virus is right next to me!",
                                                   frontend::Place(610.0f, 190.0f, 440.0f, 275.0f));
    GameObject* thanks = TutorialParts::CreateBubble(stage, "playerChatThanks", "Thank you! The lab is safe again!",
                                                     frontend::Place(610.0f, 190.0f, 440.0f, 275.0f));
    thanks->SetActive(false);
    GameObject* complete = TutorialParts::CreateCongratulation(stage, "completeTutorialPanel", "WELL DONE!",
                                                               "You are ready for the real levels. There the clock is ticking, so be quick!", 840.0f);
    TutorialParts::CreateFingerDrag();

    flow->loadStartPlayUI = shell.loadStartPlayUI;
    flow->startPanelBoard = shell.startPanelBoard;
    flow->tutprialBackground = cover;
    flow->TileRed = red;
    flow->TileRedAnim = redArrow;
    flow->TileRedText = redText;
    Ref<TutorialStart> starter(flow);
    shell.playButton->Bind("PlayStart", [starter] { if (starter) starter->PlayStart(); });

    auto* first = red->GetComponent<TutorialVerticalDrag>();
    first->TileRedDown = redText;
    first->TileGrayTop = upText;
    first->TileGrayTopAnim = upArrow;
    first->RedTileAnim = redArrow;
    first->TileVSort = grayUp;
    first->DestroyColliderH = redEnd;

    auto* second = grayUp->GetComponent<TutorialDragV2>();
    second->TileGrayTop = upText;
    second->TileGrayLeft = leftText;
    second->TileGrayLeftAnim = leftArrow;
    second->TileGrayToptAnim = upArrow;
    second->TileHSort = grayLeft;

    auto* third = grayLeft->GetComponent<TutorialDragH>();
    third->TileGrayLeft = leftText;
    third->TileRedtoSwitch = switchText;
    third->TileRedtoSwitchAnim = switchArrow;
    third->TileGrayLeftAnim = leftArrow;
    third->TileRed = red;
    third->switchSort = button;

    auto* success = button->GetComponent<TuotiralRedButton>();
    build.FillFields<TuotiralRedButton>(*success, {
                                                      {"openTank", &TuotiralRedButton::openTank},
                                                      {"closeTank", &TuotiralRedButton::closeTank},
                                                      {"bubbleEffect", &TuotiralRedButton::bubbleEffect},
                                                      {"tubeOpener", &TuotiralRedButton::tubeOpener},
                                                  });
    success->tutorialBackground = cover;
    success->dragRedText = switchText;
    success->TileRed2Anim = switchArrow;
    success->buttonSkip = shell.buttonSkip;
    success->completeTutorialPanel = complete;
    success->playerChat = chat;
    success->playerChatThanks = thanks;
    success->sparkEffect = SparkEffect();
    success->transitionExitEffect = shell.transitionExitEffect;
    success->tileRed = red;
}

} // namespace

const EpisodeLevels& TutorialEP1Levels() {
    static const EpisodeLevels tutorial = [] {
        EpisodeLevels e;
        e.episode = 1;
        e.scenePrefix = "TutorialEP";
        e.levelSelection = "LevelSelectionEP1";
        e.schema = TutorialSchema(1);
        const PieceRegistry& levels = Episode1Levels().pieces;
        auto same = [&](const char* type) { e.pieces.Add(type, *levels.Find(type)); };
        same("Board");
        same("Wall");
        e.pieces.Add("TileH", BuildTileH).Add("TileV", BuildTileV).Add("RedTile", BuildRedTile).Add("RedButton", BuildRedButton);
        for (const char* type : {"TankClosed", "TankOpen", "TubeOpener", "Player", "VirusE", "Liquid", "LiquidDestroyer", "CollisionEffect"})
            same(type);
        // After the virus, so that the virus is the first object tagged "VirusE".
        e.pieces.Add("MoveEnd", BuildMoveEnd);
        e.before = BuildBefore;
        e.after = BuildAfter;
        e.solutionFromFirstFrame = true;
        return e;
    }();
    return tutorial;
}

} // namespace mz
