// The episode-2 tutorial "TutorialEP2": a closed lab room built by episode 2's own builders. The
// pieces the tutorial plays differently (the platform, the launcher and its ball, the sneeze intro
// and the face-mask box) are built by those same builders and then given the tutorial's variant
// of their behaviour in place of the levels' one; the box, which the tutorial tells anew, has its
// own builder. The player watches the intro, presses start,
// slides the ramp under the box, and throws the ball at the switch that drops the box.
#include "levels/episode2/Ball.h"
#include "levels/episode2/EP2DragHorizontal.h"
#include "levels/episode2/GameManager.h"
#include "levels/episode2/SneezeMove.h"
#include "levels/episode2/Trajectory.h"
#include "levels/format/TutorialSchema.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "scenes/episode2/Episode2Pieces.h"
#include "scenes/frontend/FrontEndParts.h"
#include "scenes/tutorials/PieceSwap.h"
#include "scenes/tutorials/TutorialParts.h"
#include "scenes/tutorials/TutorialScenes.h"
#include "tutorials/DrawingGroup.h"
#include "tutorials/ShownWith.h"
#include "tutorials/TutorialBall.h"
#include "tutorials/TutorialDragEP2.h"
#include "tutorials/TutorialFaceMaskBox.h"
#include "tutorials/TutorialGameManager.h"
#include "tutorials/TutorialSneezeMove.h"
#include "tutorials/TutorialStartEP2.h"

namespace mz {
namespace {

// The cover of the tutorial's steps lies between the pieces and the raised ones.
constexpr int kCover = 9;
// The box's drawing order, as in the levels.
constexpr int kBox = 6;

// Returns episode 2's builder for a type by reference, so the variants below can run it first and
// then swap parts of the result. The type has to be registered there, since the result of Find is
// dereferenced directly.
const PieceBuilder& Levels(const char* type) { return *Episode2Levels()->pieces.Find(type); }

// Runs the levels' builder, which publishes the platform under its name from the file, then swaps
// the slider on the finished object. Size, sprite and collider therefore stay as the levels make
// them.
void BuildPlatform(const LevelObject& piece, LevelBuild& build) {
    Levels("Platform")(piece, build);
    GameObject* platform = build.Need(piece.name);
    PieceSwap::Replace<EP2DragHorizontal, TutorialDragEP2>(platform);
    // A second, fixed key: BuildAfter asks for "platform" whatever the file calls the piece.
    build.Publish("platform", platform);
}

// The stops at the ends of the platform's lane; the right one ("TileH") ends the platform step.
void BuildPlatformStop(const LevelObject& piece, LevelBuild& build) {
    // A side other than "right" makes the left stop, so a file needs one piece of each side for
    // BuildAfter to find both keys.
    const bool right = piece.String("side") == "right";
    GameObject* stop = GameObject::Create(right ? "colliderR" : "colliderL");
    stop->tag = right ? "TileH" : "DragStop";
    stop->transform.SetPosition(piece.centre);
    stop->sortingOrder = 1;
    // The collider is a vertical line through the centre: a piece 2 high gives points (0, -1) and
    // (0, 1). The piece's width is not used; the sprite has its own fixed 0.25.
    const Vec2 half{0.0f, piece.size.y * 0.5f};
    stop->AddComponent<EdgeCollider2D>()->SetPoints({half * -1.0f, half});
    stop->AddComponent<SpriteRenderer>("drag_stopper", Vec2{0.25f, piece.size.y});
    // The object's name doubles as its key, so renaming a stop also means changing the "colliderR"
    // and "colliderL" lookups in BuildAfter.
    build.Publish(stop->name, stop);
}

// Lets episode 2 build the launcher and its ball, then replaces the behaviour of both. What the
// levels' builder worked out for the old components is read before each swap and handed to the new
// ones; the links between ball and launcher are set again here because they must point at the new
// components.
void BuildLauncher(const LevelObject& piece, LevelBuild& build) {
    // Taken before the builder runs, so that MadeSince further down picks out the base and the arm
    // made by this very call.
    const std::size_t first = PieceSwap::Mark();
    Levels("Launcher")(piece, build);
    GameObject* ballObject = build.Need("ball");
    GameObject* manager = build.Need("gameManager");
    Ball* old = ballObject->GetComponent<Ball>();
    GameManager* oldLauncher = manager->GetComponent<GameManager>();
    // Both components are checked before either is swapped, so a launcher that lacks one stops the
    // load with the file's path in the message.
    if (!old || !oldLauncher) throw LevelFileError(build.map.path + ": the launcher has no ball or no launcher to replace");
    // Copied by value, because the old ball component is gone after Replace.
    const Rect bounds = old->levelBounds;
    auto* ball = PieceSwap::Replace<Ball, TutorialBall>(ballObject);
    ball->levelBounds = bounds;
    ball->gameManager = manager;
    // The ball shows when the throw step begins.
    ballObject->GetComponent<SpriteRenderer>()->SetEnabled(false);
    // The same order as for the ball: read the force and the trajectory first, then replace their
    // owner.
    const float pushForce = oldLauncher->pushForce;
    Ref<Trajectory> trajectory = oldLauncher->trajectory;
    auto* launcher = PieceSwap::Replace<GameManager, TutorialGameManager>(manager);
    launcher->ball = ball;
    launcher->trajectory = trajectory;
    launcher->pushForce = pushForce;
    // The launcher starts disabled, just as the ball starts unseen; BuildAfter hands its object to
    // the flow for the throw step.
    launcher->SetEnabled(false);
    // Base and arm get keys of their own because BuildAfter puts them into the thrower's drawing
    // group.
    build.Publish("launcherBase", PieceSwap::MadeSince(first, "launcherBase"));
    build.Publish("launcherArm", PieceSwap::MadeSince(first, "launcherArm"));
}

// Finds the mover among the objects the levels' builder has just made, and carries its virus
// effect over to the tutorial's intro.
void BuildSneezeIntro(const LevelObject& piece, LevelBuild& build) {
    const std::size_t first = PieceSwap::Mark();
    Levels("SneezeIntro")(piece, build);
    GameObject* mover = PieceSwap::MadeSince(first, "sneezeMove");
    SneezeMove* old = mover->GetComponent<SneezeMove>();
    // Read before the swap. Without a SneezeMove on the mover the reference stays empty.
    Ref<GameObject> virus = old ? old->addVirusEffect : Ref<GameObject>{};
    auto* intro = PieceSwap::Replace<SneezeMove, TutorialSneezeMove>(mover);
    intro->addVirusEffect = virus;
    build.Publish("sneezeMove", mover);
}

// The face-mask box, shaped as the levels shape it: it hangs from its anchor (the property
// `anchor` names it) on a hinge, its rotation frozen, and carries the tutorial's box.
void BuildFaceMaskBox(const LevelObject& box, LevelBuild& build) {
    GameObject* obj = GameObject::Create("faceMaskBox");
    obj->tag = "FaceMaskBox";
    obj->transform.SetPosition(box.centre);
    // The shape comes from the helper in Episode2Pieces; only the drawing order and the behaviour
    // are chosen here.
    Episode2Pieces::ShapeFaceMaskBox(obj, box, build, kBox, "Anchor");
    obj->AddComponent<TutorialFaceMaskBox>();
    build.Publish("faceMaskBox", obj);
}

// Makes the flow, the overlay, hints and buttons, and then wires them into the components the
// piece builders left on their objects. It works through published keys, so it has to run after
// all the pieces are built. Creation comes first and wiring last because several steps share the
// same object: the cover, for one, goes to the drag, the launcher and the flow.
void BuildAfter(LevelBuild& build) {
    GameObject* flowObject = GameObject::Create("TutorialStartEP2");
    auto* flow = flowObject->AddComponent<TutorialStartEP2>();
    TutorialShellOptions options;
    // No start panel is wanted: the scene opens on the sneeze intro and has its own START button,
    // made below.
    options.startPanel = false;
    TutorialShell shell = TutorialParts::BuildShell(options, flow);
    GameObject* stage = shell.hints;

    // The cover spans the whole stage at order 9. The box, at order 6, therefore lies under it
    // until its group is raised.
    GameObject* cover = LevelSceneParts::CreateSprite(nullptr, "blackCoverBackground", "overlay_black", {0.0f, 0.0f},
                                                      {LevelSceneParts::stageWidth, LevelSceneParts::stageHeight}, kCover)
                            ->gameObject;
    // Alpha 150 of 255 is about 59 percent, which dims the pieces below without hiding them.
    cover->GetComponent<SpriteRenderer>()->color = Color{255, 255, 255, 150};
    cover->SetActive(false);

    GameObject* platform = build.Need("platform");
    // Also decides which way the arrow points: with the ramp at x = -1 and this stop at x = 2 it
    // gets (1, 0), to the right.
    GameObject* stopR = build.Need("colliderR");
    const Vec2 from = platform->transform.Position();
    // A lighter rim of the platform, raised with it.
    SpriteRenderer* rim = LevelSceneParts::CreateSprite(platform, "platformHorizontal", "platform_h", from,
                                                        platform->GetComponent<SpriteRenderer>()->size * 1.08f, kCover - 1);
    // The rim is 1.08 times the platform's size, so a platform 2 wide gets a rim of 2.16, showing
    // 0.08 at each end. Its order, 8, keeps it just under the cover until it is raised.
    rim->color = Color{168, 218, 220, 255};
    // CreateSprite is given a position but no angle, so a tilted ramp needs its rotation copied to
    // the rim.
    rim->transform().SetRotation(platform->transform.Rotation());
    GameObject* platformHint = rim->gameObject;
    GameObject* startHint = TutorialParts::CreateHint(stage, "tapHeretoStartText",
                                                      "Oh no, a sick colleague is spreading germs! Watch, then press START.", 420.0f, 200.0f);
    // This hint belongs to the intro and has to show from the first frame.
    startHint->SetActive(true);
    GameObject* dragHint = TutorialParts::CreateHint(stage, "dragPlatformLeft",
                                                     "Drag the ramp to the right, until it stops under the mask box.", 420.0f, 200.0f);
    GameObject* throwHint = TutorialParts::CreateHint(stage, "tapThrowButtonText", "Great! Now press the throw button below.", 420.0f, 170.0f);
    GameObject* aimHint = TutorialParts::CreateHint(stage, "dragDownThrowText",
                                                    "Put your finger anywhere and drag down to aim. The dots show where the ball flies.", 420.0f, 200.0f);
    GameObject* releaseHint = TutorialParts::CreateHint(stage, "pointReleaseText",
                                                        "Aim at the red switch, then let go! Its hit drops the mask box.", 420.0f, 200.0f);
    // The arrow over the ramp while its hint shows.
    GameObject* arrow = TutorialParts::CreateMoveArrow("dragPlatformArrow", from + Vec2{0.0f, 0.8f},
                                                       {stopR->transform.Position().x > from.x ? 1.0f : -1.0f, 0.0f}, TutorialStartEP2::platformOrder, 1.2f);
    // The arrow takes its visibility from the drag hint, so no step has to switch it on or off
    // itself.
    arrow->AddComponent<ShownWith>()->leader = dragHint;
    arrow->SetActive(true);
    GameObject* boxHint = TutorialParts::CreateHint(stage, "FMBText", "The mask box must reach your sneezing colleague.", 220.0f, 170.0f);
    boxHint->SetActive(true);
    GameObject* chat = TutorialParts::CreateBubble(stage, "playerChat", "I must get that mask to him!", frontend::Place(190.0f, 1390.0f, 420.0f, 260.0f));
    chat->SetActive(false);
    GameObject* congrats = TutorialParts::CreateCongratulation(stage, "congratsText", "WELL DONE!",
                                                               "Your colleague has his mask. In the real levels, beat the clock!", 640.0f);

    // The buttons made here join the canvas that already holds the skip button.
    GameObject* canvas = shell.buttonSkip->Parent();
    // The handlers hold a Ref and test it, so a press after the flow is gone does nothing.
    Ref<TutorialStartEP2> starter(flow);
    Button* start = UiBuilder::CreateButton(canvas, "startButton", "START", "TutorialStart", [starter] { if (starter) starter->TutorialStart(); },
                                            UiLayout::Anchored({0.5f, 0.0f}, {0.0f, 1100.0f}, {460.0f, 150.0f}));
    // Both buttons start hidden; the intro and the flow get START, the later steps get the throw
    // button.
    start->gameObject->SetActive(false);
    Button* throwButton = UiBuilder::CreateIconButton(canvas, "throwButton", "ep2_icon_throw", "ThrowButton",
                                                      [starter] { if (starter) starter->ThrowButton(); },
                                                      UiLayout::Anchored({0.5f, 1.0f}, {0.0f, -40.0f}, {200.0f, 200.0f}));
    throwButton->gameObject->SetActive(false);
    TutorialParts::CreateFingerDrag();

    // The groups raised for the throw: the anchor with the box and the switches, the thrower with
    // his launcher and ball.
    GameObject* anchor = build.Need(build.map.One("Anchor").name);
    auto* hanging = anchor->AddComponent<DrawingGroup>();
    hanging->members.emplace_back(build.Need("faceMaskBox"));
    // Goes through the file's objects instead of fixed keys, so the group takes in however many
    // switches the file has. One that is not found by its name is left out.
    for (const LevelObject& o : build.map.objects)
        if (o.type == "RedTile")
            if (GameObject* sw = GameObject::Find(o.name)) hanging->members.emplace_back(sw);
    GameObject* player = build.Need("player");
    auto* thrower = player->AddComponent<DrawingGroup>();
    thrower->members = {build.Need("launcherBase"), build.Need("launcherArm"), build.Need("ball")};

    // The lookup by the tutorial's type works because BuildSneezeIntro has already made the swap.
    auto* intro = build.Need("sneezeMove")->GetComponent<TutorialSneezeMove>();
    intro->playerChat = chat;
    intro->startButton = start->gameObject;

    // The drag step gets both stops and also what follows it, the throw button and its hint.
    auto* drag = platform->GetComponent<TutorialDragEP2>();
    drag->dragPlatformLeft = dragHint;
    drag->colliderR = stopR;
    drag->colliderL = build.Need("colliderL");
    drag->throwButton = throwButton->gameObject;
    drag->tapThrowButtonText = throwHint;
    drag->platform = platform;
    drag->platformHorizontal = platformHint;
    drag->blackCoverBackground = cover;

    GameObject* manager = build.Need("gameManager");
    auto* launcher = manager->GetComponent<TutorialGameManager>();
    launcher->blackCoverBackground = cover;
    launcher->pointReleaseText = releaseHint;
    launcher->dragDownThrowText = aimHint;

    GameObject* ballObject = build.Need("ball");
    auto* ball = ballObject->GetComponent<TutorialBall>();
    ball->throwButton = throwButton->gameObject;
    // The ball and the box's own wiring below use the one box published by BuildFaceMaskBox.
    ball->faceMaskBox = build.Need("faceMaskBox");

    // The box carries the success, so it receives the congratulation and the exit transition,
    // along with the hints and the button of the steps before.
    auto* box = build.Need("faceMaskBox")->GetComponent<TutorialFaceMaskBox>();
    box->congratsText = congrats;
    box->FMBText = boxHint;
    box->pointReleaseText = releaseHint;
    box->transitionExitEffect = shell.transitionExitEffect;
    box->throwButton = throwButton->gameObject;

    // None of the builders here publishes this key; it comes from episode 2's own.
    flow->sneezeChat = build.Need("sneezeChat");
    flow->tapHeretoStartText = startHint;
    flow->blackCoverBackground = cover;
    flow->dragPlatformLeft = dragHint;
    flow->platform = platform;
    flow->platformHorizontal = platformHint;
    flow->anchor = anchor;
    flow->ball = ballObject;
    flow->ballandPlayer = player;
    flow->dragDownThrowText = aimHint;
    flow->tapThrowButtonText = throwHint;
    flow->throwButton = throwButton->gameObject;
    // The flow receives the object, not the component, which BuildLauncher left disabled.
    flow->tutorialGameManager = manager;
    flow->startButton = start->gameObject;
}

} // namespace

// The table is built on the first call and the same one is returned afterwards.
const EpisodeLevels& TutorialEP2Levels() {
    static const EpisodeLevels tutorial = [] {
        EpisodeLevels e;
        e.episode = 2;
        e.scenePrefix = "TutorialEP";
        e.levelSelection = "LevelSelectionEP2";
        e.schema = TutorialSchema(2);
        const EpisodeLevels* levels = Episode2Levels();
        // Copies a builder from the levels' registry unchanged, under the same type name.
        auto same = [&](const char* type) { e.pieces.Add(type, *levels->pieces.Find(type)); };
        for (const char* type : {"Wall", "Floor", "Beam", "Liquid"}) same(type);
        e.pieces.Add("Platform", BuildPlatform).Add("PlatformStop", BuildPlatformStop);
        same("RedTile");
        // The anchor is registered ahead of the face-mask box, which hangs from it.
        same("Anchor");
        same("Player");
        e.pieces.Add("Launcher", BuildLauncher);
        same("Sneezer");
        e.pieces.Add("SneezeIntro", BuildSneezeIntro).Add("FaceMaskBox", BuildFaceMaskBox);
        // The stage is set up exactly as in the levels; only the step after the pieces is the
        // tutorial's.
        e.before = levels->before;
        e.after = BuildAfter;
        return e;
    }();
    return tutorial;
}

} // namespace mz
