// Episode 1's level scenes: the sliding-tile board under the tank scene. Each piece type of the
// file has its builder here; the red button carries the level controller, whose references are
// filled from the table at the end.
#include <algorithm>
#include <cmath>

#include "levels/episode1/BoardHint.h"
#include "levels/episode1/ContactEffects.h"
#include "levels/episode1/Drag.h"
#include "levels/episode1/DragVertical.h"
#include "levels/episode1/LoadStartGame.h"
#include "levels/episode1/RedButton.h"
#include "levels/episode1/TileBoard.h"
#include "levels/format/ep1/BoardReading.h"
#include "levels/hints/HintControls.h"
#include "levels/hints/HintPrice.h"
#include "levels/looks/AlphaPulseLook.h"
#include "levels/looks/BubbleLook.h"
#include "levels/looks/EffectBurstLook.h"
#include "levels/looks/PressedLook.h"
#include "levels/looks/SpinLook.h"
#include "levels/looks/VanishPoofLook.h"
#include "levels/looks/VirusWobbleLook.h"
#include "levels/looks/WorkerLook.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/SvgLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "scenes/episode1/Episode1Pieces.h"
#include "scenes/levels/EpisodeLevels.h"
#include "ui/level/GameOverMenu.h"
#include "ui/level/LevelCompleteMenu.h"
#include "ui/level/PauseMenu.h"

namespace mz {
namespace {

// Drawing order of the world pieces.
enum Order : int {
    kShelf = -90,
    kBoard = 0,
    kWall = 1,
    kTile = 2,
    kRedTile = 3,
    kButton = 3,
    kVirus = 4,
    kPlayer = 5,
    kLiquid = 6,
    kTank = 7,
    kBubbles = 8,
    kValve = 9,
    kEffects = 12,
};

// What the builders of one episode-1 scene share while it is built.
struct Episode1State {
    ep1::BoardReading board;
    RedButton* controller = nullptr;
    Prefab sparkEffect;
};

Episode1State& State(LevelBuild& build) { return std::any_cast<Episode1State&>(build.episodeState); }

// The largest picture of the art's aspect that fits the box, world units.
Vec2 FitInside(Vec2 box, const std::string& sprite) {
    std::optional<Vec2> art = SvgLibrary::Size(sprite);
    if (!art || art->x <= 0.0f || art->y <= 0.0f) return box;
    const float k = std::min(box.x / art->x, box.y / art->y);
    return {art->x * k, art->y * k};
}

SpriteRenderer* Sprite(GameObject* parent, const std::string& name, const std::string& sprite, Vec2 at, Vec2 size, int order) {
    return LevelSceneParts::CreateSprite(parent, name, sprite, at, size, order);
}

// The worker's and the virus's ground line: the bottom of the worker's rectangle.
float Ground(const LevelMap& map) {
    const LevelObject& player = map.One("Player");
    return player.centre.y - player.size.y * 0.5f;
}

// A short effect placed by a component: grows, fades, turns a little and removes itself after 1 s.
Prefab EffectPrefab(const std::string& name, const std::string& sprite, float size, float startScale, float endScale, float spin) {
    return [=](Vec2 position, GameObject* parent) {
        SpriteRenderer* art = Sprite(parent, name, sprite, position, {size, size}, kEffects);
        GameObject* obj = art->gameObject;
        auto* look = obj->AddComponent<EffectBurstLook>();
        look->startScale = startScale;
        look->endScale = endScale;
        obj->AddComponent<SpinLook>()->degreesPerSecond = spin;
        obj->AddComponent<DestroyEffect>();
        return obj;
    };
}

void BuildBoard(const LevelObject& board, LevelBuild&) {
    Sprite(nullptr, board.name, "board", board.centre, board.size, kBoard)->gameObject->tag = "Board";
}

void BuildWall(const LevelObject& wall, LevelBuild&) {
    GameObject* obj = GameObject::Create(wall.name);
    obj->transform.SetPosition(wall.centre);
    obj->sortingOrder = kWall;
    obj->AddComponent<BoxCollider2D>()->SetSize(wall.size);
    // One riveted block per cell, so the blocks keep their shape on any wall length (a wall of
    // more cells than a screen holds is drawn as blocks of several cells).
    constexpr int kMostBlocks = 16 * 16;
    int columns = std::max(1, static_cast<int>(std::lround(wall.size.x)));
    int rows = std::max(1, static_cast<int>(std::lround(wall.size.y)));
    while (columns * rows > kMostBlocks) {
        columns = std::max(1, columns / 2);
        rows = std::max(1, rows / 2);
    }
    const Vec2 cell{wall.size.x / static_cast<float>(columns), wall.size.y / static_cast<float>(rows)};
    const Vec2 corner = wall.centre - wall.size * 0.5f + cell * 0.5f;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            Sprite(obj, "Block", "wall", corner + Vec2{cell.x * static_cast<float>(c), cell.y * static_cast<float>(r)}, cell, kWall);
}

// A sliding tile the finger moves along its axis.
GameObject* BuildTile(const LevelObject& tile, const std::string& name, const std::string& tag, bool horizontal, const std::string& sprite,
                      int order, Vec2 exitEnd = {}) {
    GameObject* obj = Episode1Pieces::CreateTile(tile, name, tag, horizontal, sprite, order, exitEnd);
    if (horizontal)
        obj->AddComponent<Drag>();
    else
        obj->AddComponent<DragVertical>();
    return obj;
}

std::string TileSprite(const LevelObject& tile, bool horizontal) {
    const float length = horizontal ? tile.size.x : tile.size.y;
    return std::string(horizontal ? "tile_h" : "tile_v") + (length > 2.5f ? "3" : "2");
}

// Tiles are published under their file object's id, for the board that reads where they rest.
std::string TileKey(const LevelObject& t) { return "tile#" + std::to_string(t.id); }

void BuildTileH(const LevelObject& t, LevelBuild& build) { build.Publish(TileKey(t), BuildTile(t, t.name, "TileH", true, TileSprite(t, true), kTile)); }
void BuildTileV(const LevelObject& t, LevelBuild& build) { build.Publish(TileKey(t), BuildTile(t, t.name, "TileV", false, TileSprite(t, false), kTile)); }

void BuildRedTile(const LevelObject& t, LevelBuild& build) {
    const ep1::Board& board = State(build).board.board;
    const bool horizontal = board.tiles[0].axis == ep1::Axis::Horizontal;
    GameObject* red = BuildTile(t, "redTile", "Red Tile", horizontal, horizontal ? "red_tile_h" : "red_tile_v", kRedTile, ep1::ExitDirection(board.exit));
    build.Publish("redTile", red);
    build.Publish(TileKey(t), red);
}

// The red button: a kinematic body, its collider its own cell; it carries the level controller.
void BuildRedButton(const LevelObject& b, LevelBuild& build) {
    GameObject* button = Sprite(nullptr, b.name, "red_button", b.centre, b.size, kButton)->gameObject;
    auto* buttonBody = button->AddComponent<Rigidbody2D>();
    buttonBody->SetBodyType(BodyType::Kinematic);
    buttonBody->SetGravityScale(0.0f);
    button->AddComponent<BoxCollider2D>()->SetSize(b.size);
    button->AddComponent<PressedLook>();
    RedButton* controller = button->AddComponent<RedButton>();
    controller->levelID = build.map.Int("levelID");
    controller->countDownTimer = static_cast<float>(build.map.Int("timeBudget"));
    State(build).controller = controller;
}

void BuildTankClosed(const LevelObject& tank, LevelBuild& build) {
    const Vec2 tankSize = FitInside(tank.size, "tank_closed");
    build.Publish("closeTank", Sprite(nullptr, "closeTank", "tank_closed", tank.centre, tankSize, kTank)->gameObject);
    // Bubbles over the liquid in the closed tank (about the middle of its glass).
    GameObject* bubbles = GameObject::Create("bubbleEffect");
    bubbles->transform.SetPosition(tank.centre + Vec2{0.0f, -tankSize.y * 0.16f});
    const Vec2 bubbleSpots[4] = {{-0.45f, -0.3f}, {-0.05f, -0.45f}, {0.35f, -0.25f}, {0.1f, -0.05f}};
    for (int i = 0; i < 4; ++i) {
        SpriteRenderer* b = Sprite(bubbles, "Bubble", "bubble_effect", bubbles->transform.Position() + bubbleSpots[i] * (tankSize.x / 2.25f),
                                   {0.45f, 0.45f}, kBubbles);
        auto* look = b->gameObject->AddComponent<BubbleLook>();
        look->phase = 0.25f * static_cast<float>(i);
        look->period = 1.4f + 0.15f * static_cast<float>(i);
        look->rise = 0.7f * (tankSize.y / 3.0f);
    }
    build.Publish("bubbleEffect", bubbles);
}

void BuildTankOpen(const LevelObject& tank, LevelBuild& build) {
    GameObject* open = Sprite(nullptr, "openTank", "tank_open", tank.centre, FitInside(tank.size, "tank_open"), kTank)->gameObject;
    build.Publish("openTank", open);
    // Hidden until the win.
    build.Later([open] { open->SetActive(false); });
}

void BuildTubeOpener(const LevelObject& valve, LevelBuild& build) {
    build.Publish("tubeOpener", Sprite(nullptr, "tubeOpener", "tube_opener", valve.centre, valve.size, kValve)->gameObject);
}

// The worker, his feet at the bottom of his rectangle.
void BuildPlayer(const LevelObject& worker, LevelBuild& build) {
    const Vec2 feet{worker.centre.x, Ground(build.map)};
    GameObject* player = GameObject::Create("player");
    player->tag = "Player";
    player->transform.SetPosition(feet);
    auto* animator = player->AddComponent<Animator>();
    animator->SetBool("isPanic", true);
    animator->SetBool("isPanicExit", false);
    animator->SetBool("isThumbsUp", false);
    SpriteRenderer* body = Sprite(player, "Body", "worker", feet, FitInside(worker.size, "worker"), kPlayer);
    body->pivot = {0.5f, 12.0f / 384.0f};
    // The closed eyes of a blink, in the body's frame, over the face.
    SpriteRenderer* lids = Sprite(body->gameObject, "Blink", "worker_blink", feet, FitInside(worker.size, "worker"), kPlayer + 1);
    lids->pivot = body->pivot;
    lids->SetEnabled(false);
    auto* look = player->AddComponent<WorkerLook>();
    look->body = body;
    look->blink = lids;
    build.Publish("player", player);
}

float VirusSide(const LevelObject& virus) { return std::min(virus.size.x, virus.size.y) * 0.85f; }

// The virus, menacing the worker with a germ cloud.
void BuildVirus(const LevelObject& v, LevelBuild& build) {
    GameObject* virus = GameObject::Create(v.name);
    virus->tag = "VirusE";
    virus->transform.SetPosition(v.centre);
    const float side = VirusSide(v);
    Sprite(virus, "VirusBody", "virus", v.centre, {side, side}, kVirus)->gameObject->AddComponent<VirusWobbleLook>();
    GameObject* player = build.Need("player");
    const Vec2 towardsWorker{player->transform.Position().x > v.centre.x ? 1.0f : -1.0f, 0.0f};
    SpriteRenderer* cloud = Sprite(virus, "virusEffectDestroy", "sneeze_cloud", v.centre + towardsWorker * (side * 0.55f) + Vec2{0.0f, side * 0.25f},
                                   {1.0f, 0.75f}, kVirus);
    cloud->pivot = {20.0f / 256.0f, 1.0f - 110.0f / 192.0f};
    cloud->flipX = towardsWorker.x < 0.0f;
    cloud->gameObject->AddComponent<AlphaPulseLook>()->low = 0.4f;
    build.Publish("virus", virus);
    build.Publish("virusEffectDestroy", cloud->gameObject);
}

// The disinfectant drop waits in the open tank and falls when the tank opens.
void BuildLiquid(const LevelObject& l, LevelBuild& build) {
    const Vec2 dropSize = FitInside(l.size, "liquid");
    GameObject* liquid = Sprite(build.Need("openTank"), "Liquid", "liquid", l.centre, dropSize, kLiquid)->gameObject;
    liquid->tag = "Liquid";
    liquid->AddComponent<Rigidbody2D>()->SetFreezeRotation(true);
    liquid->AddComponent<BoxCollider2D>()->SetSize(dropSize * 0.85f);
}

// Where the drop lands: it washes the virus away.
void BuildLiquidDestroyer(const LevelObject& d, LevelBuild& build) {
    GameObject* destroyer = GameObject::Create(d.name);
    destroyer->tag = "Liquid Destroyer";
    destroyer->transform.SetPosition(d.centre);
    destroyer->AddComponent<BoxCollider2D>()->SetSize(d.size);
    destroyer->AddComponent<DestroyLiquid>();
    const LevelObject& v = build.map.One("VirusE");
    const float side = VirusSide(v);
    SpriteRenderer* poof = Sprite(nullptr, "VirusPoof", "virus_dead", v.centre, {side, side}, kEffects);
    auto* poofLife = poof->gameObject->AddComponent<EffectBurstLook>();
    poofLife->life = 0.5f;
    poofLife->startScale = 0.6f;
    poofLife->endScale = 1.4f;
    poof->gameObject->SetActive(false);
    auto* farewell = destroyer->AddComponent<VanishPoofLook>();
    farewell->watched = build.Need("virus");
    farewell->poof = poof->gameObject;
}

// Bursts where a held tile runs into a wall.
void BuildCollisionEffect(const LevelObject& strip, LevelBuild&) {
    static const Prefab burst = EffectPrefab("cEffect", "collision_burst", 1.0f, 0.3f, 0.7f, 40.0f);
    GameObject* obj = GameObject::Create(strip.name);
    obj->transform.SetPosition(strip.centre);
    auto* box = obj->AddComponent<BoxCollider2D>();
    box->SetSize(strip.size);
    box->SetTrigger(true);
    obj->AddComponent<CollisionEffect>()->cEffect = burst;
}

// The episode's three lab rooms, six levels each: the lab with its window, the chemistry lab with
// its fume hood and gas bottles, the isolation ward behind its pressure door.
std::string Episode1Room(int levelID) {
    if (levelID >= 13) return "bg_lab_isolation";
    if (levelID >= 7) return "bg_lab_chem";
    return "bg_lab";
}

void BuildBefore(LevelBuild& build) {
    Episode1State state;
    state.board = ep1::ReadBoard(build.map);
    state.sparkEffect = EffectPrefab("sparkEffect", "spark", 1.4f, 0.3f, 1.2f, 120.0f);
    build.episodeState = std::move(state);
    build.stage = LevelSceneParts::BuildStage(Episode1Room(build.map.Int("levelID")));
    // The ledge the worker and the virus stand on; its skirting top is their ground line.
    Sprite(nullptr, "Shelf", "bg_lab_floor", {0.0f, Ground(build.map) + 0.133f - 0.6f}, {LevelSceneParts::stageWidth, 1.2f}, kShelf);
}

void BuildHelpers(LevelBuild& build);

void BuildAfter(LevelBuild& build) {
    LevelShellOptions options;
    options.levelNumber = build.map.Int("levelID");
    options.pauseBlock = &RedButton::disablePausing;
    options.goalText = "Slide the tiles until the red tile reaches the red button.";
    // The worker and the virus stand above the board: the card covers the board, not their ending.
    options.gameOverCard = LevelShellOptions::CardPlace::Bottom;
    build.shell = LevelSceneParts::BuildShell<PauseMenuUI, GameOverMenuUI, LevelCompleteUI>(options);
    build.PublishShell();
    LevelShell& shell = build.shell;

    // The start of play, on the start panel's canvas, which stays for the whole scene.
    auto* start = shell.start.root->AddComponent<LoadStartGame>();
    start->loadStartPlayUI = shell.start.loadStartPlayUI;
    start->startPanelBoard = shell.start.startPanelBoard;
    start->levelText = shell.start.levelText;
    start->blackCover = shell.start.blackCover;
    start->countDownTimerText = shell.start.countDownTimerText;
    start->tapStartText = shell.start.tapStartText;
    start->transitionEffect = shell.transitionEffect;
    Ref<LoadStartGame> starter(start);
    shell.start.tapButton->Bind("PlayStart", [starter] { if (starter) starter->PlayStart(); });

    RedButton& controller = *State(build).controller;
    build.FillFields<RedButton>(controller, {
                                                {"openTank", &RedButton::openTank},
                                                {"closeTank", &RedButton::closeTank},
                                                {"tubeOpener", &RedButton::tubeOpener},
                                                {"bubbleEffect", &RedButton::bubbleEffect},
                                                {"pauseMenuUI", &RedButton::pauseMenuUI},
                                                {"levelCompleteUI", &RedButton::levelCompleteUI},
                                                {"gameOverUI", &RedButton::gameOverUI},
                                                {"dangerEffect", &RedButton::dangerEffect},
                                                {"redTile", &RedButton::redTile},
                                                {"player", &RedButton::player},
                                                {"virusEffectDestroy", &RedButton::virusEffectDestroy},
                                            });
    controller.countDTDisplay = shell.hud.countdown;
    controller.sparkEffect = State(build).sparkEffect;
    controller.scoreView.scoreTxt = shell.complete.scoreTxt;
    controller.scoreView.bestScoreTxt = shell.complete.bestScoreTxt;
    for (Image* star : shell.complete.stars) controller.scoreView.stars.emplace_back(star);
    controller.scoreView.fullStar = "star_full";
    controller.scoreView.emptyStar = "star_empty";
    BuildHelpers(build);
}

// The hint and undo controls under the pause button, and the board they read.
void BuildHelpers(LevelBuild& build) {
    const ep1::BoardReading& reading = State(build).board;
    GameObject* holder = GameObject::Create("tileBoard");
    auto* board = holder->AddComponent<TileBoard>();
    board->startBoard = reading.board;
    board->placement = reading.placement;
    for (const LevelObject* o : reading.tileObjects) board->tiles.emplace_back(build.Need(TileKey(*o)));

    GameObject* hud = build.shell.hud.playArea;
    auto* hint = hud->AddComponent<BoardHint>();
    hint->board = board;
    hint->controller = State(build).controller;
    Ref<BoardHint> hintRef(hint);
    Ref<TileBoard> boardRef(board);
    hint->cost = HintControls::Build(hud, [hintRef] { if (hintRef) hintRef->ShowHint(); }).price;
    UiBuilder::CreateIconButton(hud, "UndoButton", "icon_undo", "UndoMove", [boardRef] { if (boardRef) boardRef->UndoMove(); },
                                UiLayout::Anchored({1.0f, 0.0f}, {-26.0f, 376.0f}, {150.0f, 150.0f}), ButtonStyle::RoundSecondary);
}

LevelOutcome Outcome() {
    LevelOutcome outcome;
    RedButton* controller = Engine::Get().FindComponent<RedButton>();
    if (!controller) return outcome;
    outcome.ended = RedButton::disablePausing;
    outcome.won = outcome.ended && !controller->PlayerIsMoving();
    outcome.secondsLeft = controller->countDownTimer;
    outcome.stars = outcome.won ? controller->YourStar() : 0;
    return outcome;
}

} // namespace

const EpisodeLevels& Episode1Levels() {
    static const EpisodeLevels levels = [] {
        EpisodeLevels e;
        e.episode = 1;
        e.scenePrefix = "EP1Level";
        e.levelSelection = "LevelSelectionEP1";
        e.schema = &Episode1Schema();
        e.pieces.Add("Board", BuildBoard)
            .Add("Wall", BuildWall)
            .Add("TileH", BuildTileH)
            .Add("TileV", BuildTileV)
            .Add("RedTile", BuildRedTile)
            .Add("RedButton", BuildRedButton)
            .Add("TankClosed", BuildTankClosed)
            .Add("TankOpen", BuildTankOpen)
            .Add("TubeOpener", BuildTubeOpener)
            .Add("Player", BuildPlayer)
            .Add("VirusE", BuildVirus)
            .Add("Liquid", BuildLiquid)
            .Add("LiquidDestroyer", BuildLiquidDestroyer)
            .Add("CollisionEffect", BuildCollisionEffect);
        e.before = BuildBefore;
        e.after = BuildAfter;
        // The solution's moves start once play is released after "GO!".
        e.solutionFromFirstFrame = false;
        e.replayStart = {"click PlayStart", "wait 3.1"};
        e.replayFinish = {"wait 1"};
        e.outcome = Outcome;
        return e;
    }();
    return levels;
}

} // namespace mz
