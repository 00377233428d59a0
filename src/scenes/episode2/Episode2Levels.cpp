// Episode 2's level scenes: a closed lab room with the thrower and his launcher, the face-mask box
// hanging from its anchor, the sneezing colleague to protect, and the walls, ramps, platforms,
// switches, crates, saws and liquid of the level file. Each piece type of the file has its builder
// here; the face-mask box carries the level controller, whose references are filled at the end.
#include <algorithm>
#include <cmath>

#include "levels/episode1/ContactEffects.h"
#include "levels/episode2/Ball.h"
#include "levels/episode2/BoxCollider.h"
#include "levels/episode2/DragStopper.h"
#include "levels/episode2/EP2DragHorizontal.h"
#include "levels/episode2/FaceMaskBox.h"
#include "levels/episode2/GameManager.h"
#include "levels/episode2/MovingAnchor.h"
#include "levels/episode2/SneezeMove.h"
#include "levels/episode2/SneezerLook.h"
#include "levels/episode2/ThrowerLook.h"
#include "levels/episode2/Trajectory.h"
#include "levels/hints/MaskBoxHint.h"
#include "levels/looks/AlphaPulseLook.h"
#include "levels/looks/EffectBurstLook.h"
#include "levels/looks/SpinLook.h"
#include "levels/looks/VirusWobbleLook.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "scenes/episode2/Episode2Pieces.h"
#include "scenes/levels/EpisodeLevels.h"
#include "ui/level/GameOverMenu.h"
#include "ui/level/LevelCompleteMenu.h"
#include "ui/level/PauseMenu.h"

namespace mz {
namespace {

// Drawing order of the world pieces.
enum Order : int {
    kFloorArt = -80,
    kBeam = 0,
    kWall = 1,
    kLiquid = 2,
    kPlatform = 2,
    kSaw = 3,
    kSwitch = 3,
    kCrate = 4,
    kAnchor = 5,
    kBox = 6,
    kCharacter = 7,
    kLauncher = 8,
    kBall = 0, // the ball's order is set by the ball itself (0 in flight, 3 after a fall on the floor)
    kDots = 9,
    kChat = 10,
    kEffects = 12,
};

// What the builders of one episode-2 scene share while it is built.
struct Episode2State {
    FaceMaskBox* controller = nullptr;
    Ball* ball = nullptr;
    GameManager* launcher = nullptr;
    std::vector<GameObject*> dragStops;
};

Episode2State& State(LevelBuild& build) { return std::any_cast<Episode2State&>(build.episodeState); }

SpriteRenderer* Sprite(GameObject* parent, const std::string& name, const std::string& sprite, Vec2 at, Vec2 size, int order) {
    return LevelSceneParts::CreateSprite(parent, name, sprite, at, size, order);
}

// A root object at the piece's centre, turned as the piece is.
GameObject* Place(const LevelObject& piece, const std::string& name, const std::string& tag) {
    GameObject* obj = GameObject::Create(name);
    obj->tag = tag;
    obj->transform.SetPosition(piece.centre);
    obj->transform.SetRotation(piece.rotation);
    return obj;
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

void StaticBox(GameObject* obj, Vec2 size) { obj->AddComponent<BoxCollider2D>()->SetSize(size); }

// Walls, ceilings and ramps ("Board"): riveted blocks when square to the room, a steel girder when
// turned or thin.
void BuildWall(const LevelObject& wall, LevelBuild&) {
    GameObject* obj = Place(wall, wall.name, "Board");
    obj->sortingOrder = kWall;
    StaticBox(obj, wall.size);
    const bool girder = std::fabs(wall.rotation) > 0.01f || std::min(wall.size.x, wall.size.y) < 0.45f;
    if (girder) {
        obj->AddComponent<SpriteRenderer>("ep2_beam", wall.size);
        return;
    }
    const int columns = std::max(1, static_cast<int>(std::lround(wall.size.x * 2.0f)));
    const int rows = std::max(1, static_cast<int>(std::lround(wall.size.y * 2.0f)));
    const Vec2 cell{wall.size.x / static_cast<float>(columns), wall.size.y / static_cast<float>(rows)};
    const Vec2 corner = wall.centre - wall.size * 0.5f + cell * 0.5f;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            Sprite(obj, "Block", "wall", corner + Vec2{cell.x * static_cast<float>(c), cell.y * static_cast<float>(r)}, cell, kWall);
}

// The lab floor: whatever lands on it is lost ("Liquid Destroyer").
void BuildFloor(const LevelObject& floor, LevelBuild&) {
    GameObject* obj = Place(floor, floor.name, "Liquid Destroyer");
    StaticBox(obj, floor.size);
    // The floor strip's skirting (its top 40 of 360 units) lies on the floor line.
    const float artHeight = floor.size.x * 360.0f / 1080.0f;
    Sprite(obj, "FloorArt", "bg_lab_floor", floor.centre + Vec2{0.0f, floor.size.y * 0.5f - artHeight * 0.5f + artHeight * 40.0f / 360.0f},
           {floor.size.x, artHeight}, kFloorArt);
}

// A girder the moving anchor runs along; the ball bounces off it.
void BuildBeam(const LevelObject& beam, LevelBuild&) {
    GameObject* obj = Place(beam, beam.name, "Beam");
    obj->sortingOrder = kBeam;
    StaticBox(obj, beam.size);
    obj->AddComponent<SpriteRenderer>("ep2_beam", beam.size);
}

// A pool of disinfectant: its surface is an edge ("Liquid") that the ball sinks through for good
// and the box sinks through while it touches it; the floor below is the end of both.
void BuildLiquid(const LevelObject& pool, LevelBuild&) {
    GameObject* obj = Place(pool, pool.name, "Liquid");
    obj->sortingOrder = kLiquid;
    obj->AddComponent<SpriteRenderer>("ep2_liquid_pool", pool.size);
    const float top = pool.size.y * 0.5f - 0.08f;
    obj->AddComponent<EdgeCollider2D>()->SetPoints({{-pool.size.x * 0.5f, top}, {pool.size.x * 0.5f, top}});
}

// A sliding platform ("TileH"): static at rest, dynamic while dragged, moving only along x (or
// along y with the property axis "y"), never turning.
void BuildPlatform(const LevelObject& platform, LevelBuild& build) {
    GameObject* obj = Place(platform, platform.name, "TileH");
    obj->sortingOrder = kPlatform;
    obj->AddComponent<SpriteRenderer>("platform_h", platform.size);
    auto* body = obj->AddComponent<Rigidbody2D>();
    body->SetBodyType(BodyType::Static);
    body->SetGravityScale(0.0f);
    body->SetMass(platform.Float("mass", 20.0f));
    const bool vertical = platform.String("axis", "x") == "y";
    body->SetConstraints((vertical ? RigidbodyConstraints2D::FreezePositionX : RigidbodyConstraints2D::FreezePositionY) |
                         RigidbodyConstraints2D::FreezeRotation);
    // The picture's top surface is 8 of its 96 units down; the collider is the slab under it.
    auto* box = obj->AddComponent<BoxCollider2D>();
    box->SetSize({platform.size.x, platform.size.y * 0.85f});
    box->SetOffset({0.0f, -platform.size.y * 0.05f});
    box->SetFriction(platform.Float("friction", 0.2f));
    obj->AddComponent<EP2DragHorizontal>();
    build.Publish(platform.name, obj);
}

// A drag stop: an edge along the piece's long side that holds the platforms in their lanes and is
// switched off while a throw is under way.
void BuildDragStop(const LevelObject& stop, LevelBuild& build) {
    GameObject* obj = Place(stop, stop.name, "DragStop");
    obj->sortingOrder = kWall;
    const bool upright = stop.size.y >= stop.size.x;
    const Vec2 half = upright ? Vec2{0.0f, stop.size.y * 0.5f} : Vec2{stop.size.x * 0.5f, 0.0f};
    obj->AddComponent<EdgeCollider2D>()->SetPoints({half * -1.0f, half});
    auto* art = Sprite(obj, "Post", "drag_stopper", stop.centre, {0.25f, upright ? stop.size.y : 0.25f}, kWall);
    if (!upright) art->transform().SetLocalRotation(90.0f);
    State(build).dragStops.push_back(obj);
}

// A switch ("Red Tile"): a hit of the ball frees the face-mask box.
void BuildRedTile(const LevelObject& tile, LevelBuild&) {
    GameObject* obj = Place(tile, tile.name, "Red Tile");
    obj->sortingOrder = kSwitch;
    StaticBox(obj, tile.size);
    obj->AddComponent<SpriteRenderer>("ep2_switch", tile.size);
}

// A breakable crate ("Box"): a dynamic body that falls, tumbles and breaks.
void BuildCrate(const LevelObject& crate, LevelBuild&) {
    GameObject* obj = Place(crate, crate.name, "Box");
    obj->sortingOrder = kCrate;
    obj->AddComponent<SpriteRenderer>("crate", crate.size);
    auto* body = obj->AddComponent<Rigidbody2D>();
    body->SetMass(crate.Float("mass", 1.0f));
    auto* box = obj->AddComponent<BoxCollider2D>();
    box->SetSize(crate.size * 0.94f);
    box->SetFriction(0.5f);
    obj->AddComponent<BoxCollider>()->boxWreckEffect = EffectPrefab("boxWreckEffect", "ep2_box_wreck", 1.2f, 0.6f, 1.2f, 30.0f);
}

// A saw ("Saw"): a turning blade, optionally on a striped rail.
void BuildSaw(const LevelObject& saw, LevelBuild&) {
    GameObject* obj = Place(saw, saw.name, "Saw");
    const float side = std::min(saw.size.x, saw.size.y);
    if (saw.Bool("rail", false)) Sprite(nullptr, saw.name + "Rail", "saw_beam", saw.centre, {side * 2.2f, side * 0.25f}, kSaw - 1);
    SpriteRenderer* blade = Sprite(obj, "Blade", "saw", saw.centre, {side, side}, kSaw);
    blade->gameObject->AddComponent<SpinLook>()->degreesPerSecond = -240.0f;
    obj->AddComponent<CircleCollider2D>()->SetRadius(side * 0.5f * 116.0f / 128.0f);
}

// A fixed anchor: the hook the box hangs from.
void BuildAnchor(const LevelObject& anchor, LevelBuild& build) {
    GameObject* obj = Place(anchor, anchor.name, "Anchor");
    obj->sortingOrder = kAnchor;
    obj->AddComponent<SpriteRenderer>("anchor", anchor.size);
    obj->AddComponent<Rigidbody2D>()->SetBodyType(BodyType::Kinematic);
    build.Publish(anchor.name, obj);
}

// A moving anchor: a trolley under its beam that shuttles between the beam's ends, found by two
// probes that look down on the beam from above its left and right wheels.
void BuildMovingAnchor(const LevelObject& anchor, LevelBuild& build) {
    GameObject* obj = Place(anchor, anchor.name, "Anchor");
    obj->sortingOrder = kAnchor;
    obj->AddComponent<SpriteRenderer>("anchor", anchor.size);
    obj->AddComponent<Rigidbody2D>()->SetBodyType(BodyType::Kinematic);
    auto* mover = obj->AddComponent<MovingAnchor>();
    mover->speed = anchor.Float("speed", 1.0f);
    mover->distance = anchor.Float("probeLength", 0.5f);
    mover->movingRight = anchor.Bool("startRight", true);
    const float probeX = anchor.Float("probeX", anchor.size.x * 0.5f);
    const float probeY = anchor.Float("probeY", anchor.size.y * 0.5f + 0.45f);
    GameObject* left = GameObject::Create("beamDetectionL", obj);
    left->transform.SetLocalPosition({-probeX, probeY});
    GameObject* right = GameObject::Create("beamDetectionR", obj);
    right->transform.SetLocalPosition({probeX, probeY});
    mover->beamDetectionL = left;
    mover->beamDetectionR = right;
    build.Publish(anchor.name, obj);
}

// A character's body: an object at its feet with the animator and the look, the picture above.
GameObject* Character(const LevelObject& piece, const std::string& name, const std::string& tag, const std::string& sprite, SpriteRenderer** bodyOut) {
    const Vec2 feet{piece.centre.x, piece.centre.y - piece.size.y * 0.5f};
    GameObject* obj = GameObject::Create(name);
    obj->tag = tag;
    obj->transform.SetPosition(feet);
    obj->AddComponent<Animator>();
    SpriteRenderer* body = Sprite(obj, "Body", sprite, feet, {piece.size.x, piece.size.y}, kCharacter);
    body->pivot = {0.5f, 12.0f / 384.0f};
    *bodyOut = body;
    return obj;
}

// The thrower ("Player"), with the heads the game-over walk swaps.
void BuildPlayer(const LevelObject& player, LevelBuild& build) {
    SpriteRenderer* body = nullptr;
    GameObject* obj = Character(player, "player", "Player", "worker", &body);
    obj->AddComponent<ThrowerLook>()->body = body;
    body->flipX = player.Bool("facesLeft", false);
    const Vec2 feet = obj->transform.Position();
    // The worker's own head is part of his pose pictures; the walk lays the shocked face over it.
    GameObject* head = GameObject::Create("playerHead", obj);
    head->transform.SetPosition(feet);
    SpriteRenderer* shock = Sprite(obj, "p1Head", "worker_head_shock", feet, {player.size.x, player.size.y}, kCharacter + 1);
    shock->pivot = body->pivot;
    shock->gameObject->SetActive(false);
    build.Publish("player", obj);
    build.Publish("playerHead", head);
    build.Publish("p1Head", shock->gameObject);
}

// The launcher, the ball on it, the aiming dots and the launcher's components.
void BuildLauncher(const LevelObject& launcher, LevelBuild& build) {
    Episode2State& state = State(build);
    const Vec2 muzzle = launcher.centre;
    Sprite(nullptr, "launcherBase", "launcher_base", muzzle + Vec2{-0.1f, -0.45f}, {1.0f, 1.0f}, kLauncher);
    SpriteRenderer* arm = Sprite(nullptr, "launcherArm", "launcher_arm", muzzle + Vec2{-0.33f, -0.0f}, {1.0f, 0.5f}, kLauncher);
    arm->pivot = {56.0f / 256.0f, 0.5f};
    arm->transform().SetRotation(launcher.Float("armAngle", 35.0f));

    GameObject* ball = GameObject::Create("ball");
    ball->tag = "Ball";
    ball->transform.SetPosition(muzzle);
    ball->sortingOrder = kBall;
    ball->sortingGroup = 1;
    ball->AddComponent<SpriteRenderer>("ball", Vec2{0.5f, 0.5f});
    auto* body = ball->AddComponent<Rigidbody2D>();
    // Mass 1, full gravity and no drag: the dots of the preview lie on the ball's real path.
    body->SetMass(1.0f);
    body->SetGravityScale(1.0f);
    body->SetLinearDamping(0.0f);
    body->SetAngularDamping(0.8f);
    body->SetBodyType(BodyType::Kinematic);
    body->SetBullet(true);
    auto* circle = ball->AddComponent<CircleCollider2D>();
    circle->SetRadius(0.22f);
    circle->SetBounciness(launcher.Float("bounce", 0.35f));
    circle->SetFriction(0.4f);
    circle->SetEnabled(false);
    Ball* b = ball->AddComponent<Ball>();
    const float w = static_cast<float>(build.map.width), h = static_cast<float>(build.map.height);
    b->levelBounds = Rect{-w * 0.5f - 0.5f, -h * 0.5f - 0.5f, w + 1.0f, h + 1.0f};
    b->ballWreckEffect = EffectPrefab("ballWreckEffect", "ep2_ball_burst", 0.8f, 0.4f, 1.1f, 0.0f);
    state.ball = b;

    GameObject* manager = GameObject::Create("gameManager");
    auto* dotsParent = GameObject::Create("dotsParent", manager);
    auto* trajectory = manager->AddComponent<Trajectory>();
    trajectory->dotsNumber = launcher.Int("dots", 20);
    trajectory->dotSpacing = launcher.Float("dotSpacing", 0.04f);
    trajectory->dotMinScale = 0.35f;
    trajectory->dotMaxScale = 1.0f;
    trajectory->dotsParent = dotsParent;
    trajectory->dotPrefab = [](Vec2 position, GameObject* parent) {
        return Sprite(parent, "dot", "aim_dot", position, {0.25f, 0.25f}, kDots)->gameObject;
    };
    auto* gm = manager->AddComponent<GameManager>();
    gm->ball = b;
    gm->trajectory = trajectory;
    gm->pushForce = launcher.Float("pushForce", 4.0f);
    gm->SetEnabled(false);
    b->gameManager = manager;
    state.launcher = gm;
    build.Publish("ball", ball);
    build.Publish("gameManager", manager);
}

// The sneezing colleague ("VirusE"): the box must reach this area. It is the character that
// walks off in the game-over walk (`sneezePlayer2`).
void BuildSneezer(const LevelObject& sneezer, LevelBuild& build) {
    SpriteRenderer* body = nullptr;
    GameObject* obj = Character(sneezer, "sneezePlayer2", "VirusE", "sneezer", &body);
    obj->AddComponent<SneezerLook>()->body = body;
    auto* area = obj->AddComponent<BoxCollider2D>();
    area->SetSize(sneezer.size);
    area->SetOffset({0.0f, sneezer.size.y * 0.5f});
    area->SetTrigger(true);
    const Vec2 feet = obj->transform.Position();
    GameObject* head = GameObject::Create("player2Head", obj);
    head->transform.SetPosition(feet);
    // While it walks a germ cloud hangs in front of its face.
    SpriteRenderer* cloud = Sprite(obj, "p2Head", "sneeze_cloud", feet + Vec2{-0.35f, sneezer.size.y * 0.72f}, {0.6f, 0.45f}, kCharacter + 1);
    cloud->flipX = true;
    cloud->gameObject->AddComponent<AlphaPulseLook>()->low = 0.4f;
    cloud->gameObject->SetActive(false);
    // The speech bubble of the start countdown, with a virus in it.
    SpriteRenderer* chat = Sprite(nullptr, "sneezeChat", "speech_bubble", feet + Vec2{-0.9f, sneezer.size.y + 0.5f}, {1.3f, 0.8125f}, kChat);
    chat->flipX = true;
    Sprite(chat->gameObject, "ChatVirus", "virus", chat->transform().Position() + Vec2{0.0f, 0.08f}, {0.45f, 0.45f}, kChat + 1);
    build.Publish("sneezePlayer2", obj);
    build.Publish("player2Head", head);
    build.Publish("p2Head", cloud->gameObject);
    build.Publish("sneezeChat", chat->gameObject);
}

// The sneeze intro: a sick colleague walks in a little, sneezes a virus out and runs off to the
// left, through the wall, until it reaches the exit area beyond the room.
void BuildSneezeIntro(const LevelObject& intro, LevelBuild&) {
    SpriteRenderer* body = nullptr;
    GameObject* obj = Character(intro, "sneezeMove", "Untagged", "sneezer", &body);
    obj->AddComponent<SneezerLook>()->body = body;
    auto* rb = obj->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0.0f);
    rb->SetFreezeRotation(true);
    // Its area is its upper body, clear of the floor it walks on.
    auto* area = obj->AddComponent<BoxCollider2D>();
    area->SetSize({intro.size.x * 0.6f, intro.size.y * 0.5f});
    area->SetOffset({0.0f, intro.size.y * 0.65f});
    area->SetTrigger(true);
    auto* move = obj->AddComponent<SneezeMove>();
    const Vec2 feet = obj->transform.Position();
    SpriteRenderer* virus = Sprite(nullptr, "addVirusEffect", "virus", feet + Vec2{-1.2f, intro.size.y * 0.7f}, {0.6f, 0.6f}, kChat);
    virus->gameObject->AddComponent<VirusWobbleLook>();
    virus->gameObject->SetActive(false);
    move->addVirusEffect = virus->gameObject;
    // Where the run ends: beyond the room's left wall.
    GameObject* exit = GameObject::Create("introExit");
    exit->tag = "Liquid Destroyer";
    exit->transform.SetPosition({-7.0f, feet.y + intro.size.y * 0.5f});
    auto* exitArea = exit->AddComponent<BoxCollider2D>();
    exitArea->SetSize({1.0f, intro.size.y * 2.0f});
    exitArea->SetTrigger(true);
}

// The face-mask box: it hangs from its anchor (the property `anchor` names it) on a hinge, its
// rotation frozen, and carries the level controller.
void BuildFaceMaskBox(const LevelObject& box, LevelBuild& build) {
    Episode2State& state = State(build);
    GameObject* obj = Place(box, "faceMaskBox", "FaceMaskBox");
    Episode2Pieces::ShapeFaceMaskBox(obj, box, build, kBox, "Anchor or MovingAnchor");
    auto* controller = obj->AddComponent<FaceMaskBox>();
    controller->levelID = build.map.Int("levelID");
    controller->counDTimer = static_cast<float>(build.map.Int("timeBudget"));
    controller->wreckEffect = EffectPrefab("wreckEffect", "face_mask_box_broken", 1.3f, 0.8f, 1.3f, 20.0f);
    state.controller = controller;
    build.Publish("faceMaskBox", obj);
}

void BuildBefore(LevelBuild& build) {
    build.episodeState = Episode2State{};
    build.stage = LevelSceneParts::BuildStage();
}

void BuildAfter(LevelBuild& build) {
    Episode2State& state = State(build);
    LevelShellOptions options;
    options.levelNumber = build.map.Int("levelID");
    options.pauseBlock = &FaceMaskBox::disablePausing;
    options.goalText = "Throw the ball to knock the mask box loose, and guide it to your sneezing colleague.";
    options.gameOverTitle = "OH NO!";
    options.gameOverMessage = "The face mask never reached your sneezing colleague. Try another throw!";
    build.shell = LevelSceneParts::BuildShell<EP2PauseMenuUI, EP2GameOverUI, EP2LevelCompleteUI>(options);
    build.PublishShell();
    LevelShell& shell = build.shell;

    // The start countdown runs by itself after 1.5 s; the panel's tap does nothing here.
    shell.start.tapStartText->gameObject->SetActive(false);
    shell.start.tapButton->handler.clear();
    shell.start.tapButton->interactable = false;

    // The throw button, low in the middle of the screen.
    Ref<Ball> ball(state.ball);
    Button* throwButton = UiBuilder::CreateIconButton(shell.hud.root, "throwButton", "ep2_icon_throw", "BallDragEnable",
                                                      [ball] { if (ball) ball->BallDragEnable(); },
                                                      UiLayout::Anchored({0.5f, 1.0f}, {0.0f, -40.0f}, {200.0f, 200.0f}));
    build.Publish("throwButton", throwButton->gameObject);
    state.ball->throwButton = throwButton->gameObject;
    state.ball->faceMaskBox = build.Need("faceMaskBox");

    if (!state.dragStops.empty()) {
        auto* stopper = GameObject::Create("dragStopper")->AddComponent<DragStopper>();
        for (GameObject* stop : state.dragStops) stopper->dragColliders.emplace_back(stop);
    }

    FaceMaskBox& controller = *state.controller;
    build.FillFields<FaceMaskBox>(controller, {
                                                  {"sneezeChat", &FaceMaskBox::sneezeChat},
                                                  {"sneezePlayer2", &FaceMaskBox::sneezePlayer2},
                                                  {"playerHead", &FaceMaskBox::playerHead},
                                                  {"player2Head", &FaceMaskBox::player2Head},
                                                  {"p1Head", &FaceMaskBox::p1Head},
                                                  {"p2Head", &FaceMaskBox::p2Head},
                                                  {"levelCompleteUI", &FaceMaskBox::levelCompleteUI},
                                                  {"gameOverUI", &FaceMaskBox::gameOverUI},
                                                  {"dangerEffect", &FaceMaskBox::dangerEffect},
                                                  {"throwButton", &FaceMaskBox::throwButton},
                                                  {"transitionEffect", &FaceMaskBox::transitionEffect},
                                                  {"levelText", &FaceMaskBox::levelTextStart},
                                              });
    controller.loadStartUI = shell.start.root;
    controller.startTimerText = shell.start.countDownTimerText;
    controller.countDownTimerText = shell.hud.countdown;
    controller.gameManager = state.launcher;
    controller.scoreView.scoreTxt = shell.complete.scoreTxt;
    controller.scoreView.bestScoreTxt = shell.complete.bestScoreTxt;
    for (Image* star : shell.complete.stars) controller.scoreView.stars.emplace_back(star);
    controller.scoreView.fullStar = "star_full";
    controller.scoreView.emptyStar = "star_empty";

    // The hint control: the next action of the level's solution that the player has not made.
    auto* hint = shell.hud.playArea->AddComponent<MaskBoxHint>();
    hint->actions = SolutionActions::Read(build.map.SolutionLines());
    hint->controller = state.controller;
    hint->ball = state.ball;
    hint->launcher = state.launcher;
    hint->BuildControls(shell.hud.playArea);
}

LevelOutcome Outcome() {
    LevelOutcome outcome;
    FaceMaskBox* controller = Engine::Get().FindComponent<FaceMaskBox>();
    if (!controller) return outcome;
    outcome.won = FaceMaskBox::collideWithFMB;
    outcome.ended = outcome.won || controller->IsGameOver();
    outcome.secondsLeft = controller->counDTimer;
    outcome.stars = outcome.won ? controller->YourStar() : 0;
    return outcome;
}

} // namespace

const EpisodeLevels* Episode2Levels() {
    static const EpisodeLevels levels = [] {
        EpisodeLevels e;
        e.episode = 2;
        e.scenePrefix = "EP2Level";
        e.levelSelection = "LevelSelectionEP2";
        e.schema = &Episode2Schema();
        e.pieces.Add("Wall", BuildWall)
            .Add("Floor", BuildFloor)
            .Add("Beam", BuildBeam)
            .Add("Liquid", BuildLiquid)
            .Add("Platform", BuildPlatform)
            .Add("DragStop", BuildDragStop)
            .Add("RedTile", BuildRedTile)
            .Add("Crate", BuildCrate)
            .Add("Saw", BuildSaw)
            .Add("Anchor", BuildAnchor)
            .Add("MovingAnchor", BuildMovingAnchor)
            .Add("Player", BuildPlayer)
            .Add("Launcher", BuildLauncher)
            .Add("Sneezer", BuildSneezer)
            .Add("SneezeIntro", BuildSneezeIntro)
            .Add("FaceMaskBox", BuildFaceMaskBox);
        e.before = BuildBefore;
        e.after = BuildAfter;
        // The solution runs from the scene's first frame, its waits through the start countdown
        // included (play is released 4.5 s after the scene opens).
        e.solutionFromFirstFrame = true;
        e.replayFinish = {"wait 1"};
        e.outcome = Outcome;
        return e;
    }();
    return &levels;
}

} // namespace mz
