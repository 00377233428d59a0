/*
 * Turns an episode 1 scene name into a builder, and a level number into a playable scene. Build
 * loads the level's layout file and hands it to BuildFromLayout; a layout that fails to load ends
 * in an error scene instead. BuildFromLayout makes the stage, then the world pieces, then the
 * menus and panels around them, and last connects the two sides through the RedButton component,
 * which holds the references for the run of the level. The Pieces struct carries the world objects
 * from the building step to that connecting step.
 */
#include "scenes/episode1/Episode1Scene.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "levels/episode1/ContactEffects.h"
#include "levels/episode1/Drag.h"
#include "levels/episode1/DragVertical.h"
#include "levels/episode1/LoadStartGame.h"
#include "levels/episode1/RedButton.h"
#include "levels/looks/AlphaPulseLook.h"
#include "levels/looks/BubbleLook.h"
#include "levels/looks/EffectBurstLook.h"
#include "levels/looks/PressedLook.h"
#include "levels/looks/SpinLook.h"
#include "levels/looks/VanishPoofLook.h"
#include "levels/looks/VirusWobbleLook.h"
#include "levels/looks/WorkerLook.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/SvgLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/common/AssetPaths.h"
#include "scenes/common/LevelSceneParts.h"
#include "scenes/episode1/Episode1Layout.h"
#include "ui/level/GameOverMenu.h"
#include "ui/level/LevelCompleteMenu.h"
#include "ui/level/PauseMenu.h"

namespace mz {
namespace {

const char* const kScenePrefix = "EP1Level";
const char* const kLevelSelection = "LevelSelectionEP1";

// Drawing order of the world pieces.
enum Order : int {
    kShelf = -90,
    kBoard = 0,
    kWall = 1,
    kTile = 2,
    kRedTile = 3,
    // Equal to kRedTile, so these numbers alone don't decide which of the two is drawn over the
    // other.
    kButton = 3,
    kVirus = 4,
    kPlayer = 5,
    kLiquid = 6,
    kTank = 7,
    kBubbles = 8,
    kValve = 9,
    kEffects = 12,
};

// The largest picture of the art's aspect that fits the box, world units.
Vec2 FitInside(Vec2 box, const std::string& sprite) {
    std::optional<Vec2> art = SvgLibrary::Size(sprite);
    // Without a known, positive picture size there is no aspect to keep and the division below
    // would fail, so the box itself is the answer. Otherwise the tighter side decides: art of 200
    // by 100 in a 1 by 1 box gives k = 0.005 and a size of 1 by 0.5.
    if (!art || art->x <= 0.0f || art->y <= 0.0f) return box;
    const float k = std::min(box.x / art->x, box.y / art->y);
    return {art->x * k, art->y * k};
}

SpriteRenderer* Sprite(GameObject* parent, const std::string& name, const std::string& sprite, Vec2 at, Vec2 size, int order) {
    return LevelSceneParts::CreateSprite(parent, name, sprite, at, size, order);
}

// A short effect placed by a component: grows, fades, turns a little and removes itself after 1 s.
Prefab EffectPrefab(const std::string& name, const std::string& sprite, float size, float startScale, float endScale, float spin) {
    // Captures by value, because the returned function is called long after the name and sprite
    // references passed in here have ended.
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

// The wall object carries a single collider for its full size, while the blocks below it are
// pictures only. Tiles therefore meet one unbroken edge, with no seams between blocks.
void BuildWall(const MapObject& wall) {
    GameObject* obj = GameObject::Create(wall.name);
    obj->transform.SetPosition(wall.centre);
    obj->sortingOrder = kWall;
    obj->AddComponent<BoxCollider2D>()->SetSize(wall.size);
    // One riveted block per cell, so the blocks keep their shape on any wall length.
    const int columns = std::max(1, static_cast<int>(std::lround(wall.size.x)));
    // The minimum of 1 keeps a wall thinner than half a unit from rounding to zero and dividing by
    // zero in the next line. The blocks stretch to fill the wall exactly: a width of 2.4 gives 2
    // columns of 1.2.
    const int rows = std::max(1, static_cast<int>(std::lround(wall.size.y)));
    const Vec2 cell{wall.size.x / static_cast<float>(columns), wall.size.y / static_cast<float>(rows)};
    // Centre of the block with the smallest x and y. For a wall 3 wide centred on 0 this is -1.5 +
    // 0.5 = -1, so the blocks sit at -1, 0 and 1.
    const Vec2 corner = wall.centre - wall.size * 0.5f + cell * 0.5f;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            Sprite(obj, "Block", "wall", corner + Vec2{cell.x * static_cast<float>(c), cell.y * static_cast<float>(r)}, cell, kWall);
}

// A sliding tile: a static body at rest, held to its axis and kept from turning by its body, its
// collider a little inside its cells. `exitEnd` (a unit vector, or zero) is the end that may come
// closer: the red tile's end towards the button.
GameObject* BuildTile(const MapObject& tile, const std::string& name, const std::string& tag, bool horizontal, const std::string& sprite,
                      int order, Vec2 exitEnd = {}) {
    GameObject* obj = GameObject::Create(name);
    obj->tag = tag;
    obj->transform.SetPosition(tile.centre);
    obj->sortingOrder = order;
    obj->AddComponent<SpriteRenderer>(sprite, tile.size);
    auto* body = obj->AddComponent<Rigidbody2D>();
    body->SetBodyType(BodyType::Static);
    body->SetGravityScale(0.0f);
    // The frozen axis is the one across the tile's line. It has to agree with the choice of Drag
    // or DragVertical below, or the tile would be held on the very axis it is dragged along.
    body->SetConstraints((horizontal ? RigidbodyConstraints2D::FreezePositionY : RigidbodyConstraints2D::FreezePositionX) |
                         RigidbodyConstraints2D::FreezeRotation);
    const float inset = Episode1Scene::tileInset;
    const float spare = inset - Episode1Scene::redTileExitInset;
    const Vec2 gain{std::fabs(exitEnd.x) * spare, std::fabs(exitEnd.y) * spare};
    auto* box = obj->AddComponent<BoxCollider2D>();
    // The gain lengthens the box and the offset shifts it by half as much, so just the exit end
    // moves outwards. A vertical 1 by 2 tile with exitEnd {0, -1} gets a height of 1.975 and an
    // offset of -0.0075: its lower edge lies 0.005 inside the cell and its upper edge keeps 0.02.
    box->SetSize(Vec2{tile.size.x - 2.0f * inset, tile.size.y - 2.0f * inset} + gain);
    box->SetOffset({exitEnd.x * spare * 0.5f, exitEnd.y * spare * 0.5f});
    if (horizontal)
        obj->AddComponent<Drag>();
    else
        obj->AddComponent<DragVertical>();
    return obj;
}

// The limit of 2.5 lies halfway between the two lengths that have art, so a size slightly off a
// whole number still picks the right one. A horizontal tile of length 2 gives "tile_h2", one of
// length 3 gives "tile_h3"; anything longer also gets the "3" art.
std::string TileSprite(const MapObject& tile, bool horizontal) {
    const float length = horizontal ? tile.size.x : tile.size.y;
    return std::string(horizontal ? "tile_h" : "tile_v") + (length > 2.5f ? "3" : "2");
}

// Plain pointers to objects that BuildPieces has put into the scene; BuildFromLayout copies them
// into the controller. Nothing here deletes them.
struct Pieces {
    RedButton* controller = nullptr;
    GameObject* redTile = nullptr;
    GameObject* closeTank = nullptr;
    GameObject* openTank = nullptr;
    GameObject* tubeOpener = nullptr;
    GameObject* bubbleEffect = nullptr;
    GameObject* player = nullptr;
    GameObject* virusEffectDestroy = nullptr;
    Prefab sparkEffect;
};

// Creates the world side of the level. The controller gets only its level number and time here;
// its other fields need the menus, which don't exist yet, so BuildFromLayout fills them in.
Pieces BuildPieces(const Episode1Layout& level) {
    Pieces p;
    // The ledge the worker and the virus stand on; its skirting top is their ground line.
    const float ground = level.player.centre.y - level.player.size.y * 0.5f;
    // Half of the 1.2 height is 0.6, so the shelf's top edge comes out 0.133 above the ground
    // line. With the ground at -3 the centre is at -3.467 and the top at -2.867.
    Sprite(nullptr, "Shelf", "bg_lab_floor", {0.0f, ground + 0.133f - 0.6f}, {LevelSceneParts::stageWidth, 1.2f}, kShelf);

    SpriteRenderer* board = Sprite(nullptr, level.board.name, "board", level.board.centre, level.board.size, kBoard);
    board->gameObject->tag = "Board";
    for (const MapObject& wall : level.walls) BuildWall(wall);
    for (const MapObject& t : level.tilesH) BuildTile(t, t.name, "TileH", true, TileSprite(t, true), kTile);
    for (const MapObject& t : level.tilesV) BuildTile(t, t.name, "TileV", false, TileSprite(t, false), kTile);
    // The one tile given an exit direction, so it alone gets the smaller inset at one end; the
    // loops above leave exitEnd at zero and keep the full inset all round.
    p.redTile = BuildTile(level.redTile, "redTile", "Red Tile", level.redTileHorizontal,
                          level.redTileHorizontal ? "red_tile_h" : "red_tile_v", kRedTile, level.ExitDirection());

    // The red button: a kinematic body, its collider its own cell.
    GameObject* button = Sprite(nullptr, level.redButton.name, "red_button", level.redButton.centre, level.redButton.size, kButton)->gameObject;
    auto* buttonBody = button->AddComponent<Rigidbody2D>();
    // A kinematic body isn't moved by forces or contacts, so a tile that touches the button can't
    // push it out of its cell.
    buttonBody->SetBodyType(BodyType::Kinematic);
    buttonBody->SetGravityScale(0.0f);
    button->AddComponent<BoxCollider2D>()->SetSize(level.redButton.size);
    button->AddComponent<PressedLook>();
    p.controller = button->AddComponent<RedButton>();
    p.controller->levelID = level.levelID;
    p.controller->countDownTimer = static_cast<float>(level.timeBudget);

    // The tank scene.
    const Vec2 tankSize = FitInside(level.tankClosed.size, "tank_closed");
    p.closeTank = Sprite(nullptr, "closeTank", "tank_closed", level.tankClosed.centre, tankSize, kTank)->gameObject;
    p.openTank = Sprite(nullptr, "openTank", "tank_open", level.tankOpen.centre, FitInside(level.tankOpen.size, "tank_open"), kTank)->gameObject;
    p.tubeOpener = Sprite(nullptr, "tubeOpener", "tube_opener", level.tubeOpener.centre, level.tubeOpener.size, kValve)->gameObject;

    // Bubbles over the liquid in the closed tank (about the middle of its glass).
    p.bubbleEffect = GameObject::Create("bubbleEffect");
    p.bubbleEffect->transform.SetPosition(level.tankClosed.centre + Vec2{0.0f, -tankSize.y * 0.16f});
    const Vec2 bubbleSpots[4] = {{-0.45f, -0.3f}, {-0.05f, -0.45f}, {0.35f, -0.25f}, {0.1f, -0.05f}};
    for (int i = 0; i < 4; ++i) {
        // The spots are laid out for a tank 2.25 wide and scale with its fitted width: at 4.5 wide
        // the first one moves from {-0.45, -0.3} to {-0.9, -0.6}. The bubble pictures themselves
        // stay 0.45 in size.
        SpriteRenderer* b = Sprite(p.bubbleEffect, "Bubble", "bubble_effect", p.bubbleEffect->transform.Position() + bubbleSpots[i] * (tankSize.x / 2.25f),
                                   {0.45f, 0.45f}, kBubbles);
        auto* look = b->gameObject->AddComponent<BubbleLook>();
        // Each bubble starts a quarter further on (0, 0.25, 0.5, 0.75) and has a slightly longer
        // period (1.4 up to 1.85), which keeps the four from moving in step.
        look->phase = 0.25f * static_cast<float>(i);
        look->period = 1.4f + 0.15f * static_cast<float>(i);
        look->rise = 0.7f * (tankSize.y / 3.0f);
    }

    // The worker, his feet at the bottom of his rectangle.
    const Vec2 feet{level.player.centre.x, ground};
    p.player = GameObject::Create("player");
    p.player->tag = "Player";
    p.player->transform.SetPosition(feet);
    auto* animator = p.player->AddComponent<Animator>();
    // The worker starts the level in panic, with the other two flags cleared.
    animator->SetBool("isPanic", true);
    animator->SetBool("isPanicExit", false);
    animator->SetBool("isThumbsUp", false);
    SpriteRenderer* body = Sprite(p.player, "Body", "worker", feet, FitInside(level.player.size, "worker"), kPlayer);
    // The point of the picture that sits on the feet position is 12/384 = 0.03125 of its height
    // above the lower edge. A worker 2 units tall thus reaches 0.0625 below the ground line.
    body->pivot = {0.5f, 12.0f / 384.0f};
    p.player->AddComponent<WorkerLook>()->body = body;

    // The virus, menacing the worker with a germ cloud.
    GameObject* virus = GameObject::Create(level.virus.name);
    virus->tag = "VirusE";
    virus->transform.SetPosition(level.virus.centre);
    // The virus is square, so the shorter side of its rectangle sets the size: a 2 by 1.6
    // rectangle gives 1.36.
    const float virusSide = std::min(level.virus.size.x, level.virus.size.y) * 0.85f;
    Sprite(virus, "VirusBody", "virus", level.virus.centre, {virusSide, virusSide}, kVirus)->gameObject->AddComponent<VirusWobbleLook>();
    // Only the side counts, not the distance. A worker at exactly the same x counts as being on
    // the left.
    const Vec2 towardsWorker{feet.x > level.virus.centre.x ? 1.0f : -1.0f, 0.0f};
    SpriteRenderer* cloud = Sprite(virus, "virusEffectDestroy", "sneeze_cloud",
                                   level.virus.centre + towardsWorker * (virusSide * 0.55f) + Vec2{0.0f, virusSide * 0.25f}, {1.0f, 0.75f}, kVirus);
    cloud->pivot = {20.0f / 256.0f, 1.0f - 110.0f / 192.0f};
    // The offset and the mirroring both come from towardsWorker, so the cloud is placed and turned
    // to the same side, whichever way round the level puts the two figures.
    cloud->flipX = towardsWorker.x < 0.0f;
    cloud->gameObject->AddComponent<AlphaPulseLook>()->low = 0.4f;
    p.virusEffectDestroy = cloud->gameObject;

    // The disinfectant drop waits in the open tank and falls when the tank opens.
    GameObject* liquid = Sprite(p.openTank, "Liquid", "liquid", level.liquid.centre, FitInside(level.liquid.size, "liquid"), kLiquid)->gameObject;
    liquid->tag = "Liquid";
    // Body type and gravity scale stay at their defaults here, unlike the tiles and the button,
    // which turn gravity off; the drop needs it to fall.
    auto* drop = liquid->AddComponent<Rigidbody2D>();
    drop->SetFreezeRotation(true);
    const Vec2 dropSize = FitInside(level.liquid.size, "liquid");
    // The box is 85% of the picture in both directions, so the drop's drawn edge overlaps a little
    // before contact begins.
    liquid->AddComponent<BoxCollider2D>()->SetSize(dropSize * 0.85f);

    // Where the drop lands: it washes the virus away.
    GameObject* destroyer = GameObject::Create(level.liquidDestroyer.name);
    destroyer->tag = "Liquid Destroyer";
    destroyer->transform.SetPosition(level.liquidDestroyer.centre);
    destroyer->AddComponent<BoxCollider2D>()->SetSize(level.liquidDestroyer.size);
    destroyer->AddComponent<DestroyLiquid>();
    // Built without a parent rather than under the virus, so it doesn't depend on the virus object
    // still being there when it is shown.
    SpriteRenderer* poof = Sprite(nullptr, "VirusPoof", "virus_dead", level.virus.centre, {virusSide, virusSide}, kEffects);
    auto* poofLife = poof->gameObject->AddComponent<EffectBurstLook>();
    poofLife->life = 0.5f;
    poofLife->startScale = 0.6f;
    poofLife->endScale = 1.4f;
    // Switched off until the virus goes; VanishPoofLook below is given both objects for that.
    poof->gameObject->SetActive(false);
    auto* farewell = destroyer->AddComponent<VanishPoofLook>();
    farewell->watched = virus;
    farewell->poof = poof->gameObject;

    // Bursts where a held tile runs into a wall.
    Prefab burst = EffectPrefab("cEffect", "collision_burst", 1.0f, 0.3f, 0.7f, 40.0f);
    for (const MapObject& strip : level.collisionEffects) {
        GameObject* obj = GameObject::Create(strip.name);
        obj->transform.SetPosition(strip.centre);
        auto* box = obj->AddComponent<BoxCollider2D>();
        box->SetSize(strip.size);
        // A trigger reports overlaps without blocking, so these strips never stop a tile; the
        // walls' own colliders do that.
        box->SetTrigger(true);
        obj->AddComponent<CollisionEffect>()->cEffect = burst;
    }
    p.sparkEffect = EffectPrefab("sparkEffect", "spark", 1.4f, 0.3f, 1.2f, 120.0f);
    return p;
}

} // namespace

int Episode1Scene::LevelNumber(const std::string& sceneName) {
    const std::string prefix = kScenePrefix;
    // The size test comes first so that at least one character follows the prefix, which
    // digits.front() below relies on.
    if (sceneName.size() <= prefix.size() || sceneName.compare(0, prefix.size(), prefix) != 0) return 0;
    const std::string digits = sceneName.substr(prefix.size());
    // At most two digits, no leading zero and nothing but digits, so each level has a single valid
    // name and std::stoi can neither throw nor overflow. "EP1Level07" and "EP1Level7b" both give
    // 0.
    if (digits.size() > 2 || digits.front() == '0' || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    const int level = std::stoi(digits);
    return level >= 1 && level <= levelCount ? level : 0;
}

SceneBuilder Episode1Scene::BuilderFor(const std::string& sceneName) {
    const int level = LevelNumber(sceneName);
    // An empty builder means the name isn't an episode 1 level; a caller has to test for it before
    // calling.
    if (level == 0) return {};
    // Captures just the number, so the layout file is read anew each time the scene is built, not
    // when the builder is requested.
    return [level](Engine& engine) { Build(engine, level); };
}

void Episode1Scene::Build(Engine&, int level) {
    const std::string path = AssetPaths::LevelFile(1, level);
    Episode1Layout layout;
    try {
        layout = Episode1Layout::Load(path);
        // Catches a file stored under the wrong number, which would otherwise play as one level
        // while RedButton and the menus use the number of another. The throw lands in the handler
        // below, like a failed load.
        if (layout.levelID != level)
            throw LevelFileError(path + ": levelID " + std::to_string(layout.levelID) + " belongs to another level than EP1Level" + std::to_string(level));
    } catch (const std::exception& e) {
        Log::Error(std::string("EP1Level") + std::to_string(level) + " cannot be built: " + e.what());
        // The error scene takes the place of the level, so the function returns before any piece
        // is made from an incomplete layout. BuildFromLayout runs outside the try, and an
        // exception from it isn't handled here.
        LevelSceneParts::BuildErrorScene(e.what(), kLevelSelection);
        return;
    }
    BuildFromLayout(layout);
}

void Episode1Scene::BuildFromLayout(const Episode1Layout& level) {
    LevelStage stage = LevelSceneParts::BuildStage();
    (void)stage;
    // Comes before the shell; the two meet further down, where the controller takes its references
    // from both.
    Pieces pieces = BuildPieces(level);

    LevelShellOptions options;
    options.levelNumber = level.levelID;
    options.pauseBlock = &RedButton::disablePausing;
    options.goalText = "Slide the tiles until the red tile reaches the red button.";
    LevelShell shell = LevelSceneParts::BuildShell<PauseMenuUI, GameOverMenuUI, LevelCompleteUI>(options);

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
    // The handler holds a Ref and tests it on each tap, so a tap that arrives once the component
    // is gone does nothing instead of calling through a dead pointer.
    shell.start.tapButton->Bind("PlayStart", [starter] { if (starter) starter->PlayStart(); });

    // The controller's fields.
    RedButton* controller = pieces.controller;
    // RedButton works through these references, so a new field that it needs from the world or the
    // menus has to be set in this block as well.
    controller->openTank = pieces.openTank;
    controller->closeTank = pieces.closeTank;
    controller->tubeOpener = pieces.tubeOpener;
    controller->bubbleEffect = pieces.bubbleEffect;
    controller->pauseMenuUI = shell.pause.pauseMenuUI;
    controller->levelCompleteUI = shell.complete.levelCompleteUI;
    controller->gameOverUI = shell.gameOver.gameOverUI;
    controller->dangerEffect = shell.dangerEffect;
    controller->redTile = pieces.redTile;
    controller->countDTDisplay = shell.hud.countdown;
    controller->player = pieces.player;
    controller->virusEffectDestroy = pieces.virusEffectDestroy;
    controller->sparkEffect = pieces.sparkEffect;
    controller->scoreView.scoreTxt = shell.complete.scoreTxt;
    controller->scoreView.bestScoreTxt = shell.complete.bestScoreTxt;
    // The order of the stars is kept, so the first entry in the score view is the first star of
    // the complete menu.
    for (Image* star : shell.complete.stars) controller->scoreView.stars.emplace_back(star);
    controller->scoreView.fullStar = "star_full";
    controller->scoreView.emptyStar = "star_empty";

    // Hidden until the win.
    pieces.openTank->SetActive(false);
}

// Goes straight to Build with the number as given; the check against levelCount is made in
// LevelNumber and isn't repeated here.
void BuildEpisode1Level(Engine& engine, int level) { Episode1Scene::Build(engine, level); }

} // namespace mz
