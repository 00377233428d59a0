// The episode-3 tutorial "TutorialEP3": one rope holding the face shield above the worker, built
// by episode 3's own builders except for the shield (the tutorial's, which cannot be lost) and
// the rope that holds it. The player cuts the rope and the shield drops onto the worker.
#include "levels/episode3/Rope.h"
#include "levels/format/TutorialSchema.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "scenes/episode3/Episode3Pieces.h"
#include "scenes/tutorials/TutorialParts.h"
#include "scenes/tutorials/TutorialScenes.h"
#include "tutorials/EP3TutorialStart.h"
#include "tutorials/TutorialFaceShield.h"
#include "tutorials/TutorialRopeCutter.h"
#include "tutorials/TutorialWeight.h"

namespace mz {
namespace {

// The backdrop lies just behind the taught pieces.
constexpr int kBackdrop = EP3TutorialStart::taughtOrder - 1;

// The face shield as the levels shape it, carrying the tutorial's shield and weight.
void BuildShield(const LevelObject& o, LevelBuild& build) {
    // The body and the collider go on first, then the weight that BuildRope will tie to the rope,
    // and last the behaviour that BuildAfter wires.
    GameObject* obj = GameObject::Create("faceShield");
    obj->tag = "Red Tile";
    obj->transform.SetPosition(o.centre);
    obj->sortingOrder = Episode3Pieces::kShield;
    obj->AddComponent<SpriteRenderer>("face_shield", Vec2{0.9f, 0.9f});
    auto* body = obj->AddComponent<Rigidbody2D>();
    body->SetMass(1.0f);
    body->SetAngularDamping(0.8f);
    auto* box = obj->AddComponent<BoxCollider2D>();
    // The collider is smaller than the 0.9 sprite, about 0.731 wide and 0.766 high, so contact
    // begins slightly inside the picture's edge.
    box->SetSize({0.9f * 208.0f / 256.0f, 0.9f * 218.0f / 256.0f});
    box->SetFriction(0.6f);
    // Half a link's length keeps the shield's distance from the rope's end in step with the links
    // if their length changes.
    obj->AddComponent<TutorialWeight>()->distanceFromRopeEnd = Episode3Pieces::linkLength * 0.5f;
    obj->AddComponent<TutorialFaceShield>();
    // Two keys for one object: the file's name is what a rope's "weight" property refers to, the
    // fixed one is what BuildAfter asks for.
    build.Publish(o.name, obj);
    build.Publish("faceShield", obj);
}

// Ties the rope to the shield named in its "weight" property, which must already be built and
// published.
void BuildRope(const LevelObject& o, LevelBuild& build) {
    const std::string holds = o.String("weight");
    GameObject* end = build.Find(holds);
    // Asks for the base type Weight, which the shield's TutorialWeight satisfies. An unknown name
    // and an object without a weight both end as null, and so in the one error below.
    Weight* weight = end ? end->GetComponent<Weight>() : nullptr;
    if (!weight) throw LevelFileError(build.map.Where(o) + ": its weight '" + holds + "' is not the FaceShield of the file");
    // The hook sits at the piece's centre and is named after it: a rope "r1" hangs from "r1Hook".
    Rope* rope = Episode3Pieces::BuildRope(o.name, Episode3Pieces::Hook(o.name + "Hook", o.centre), weight);
    // Renamed only after building, so the hook keeps the file's name while the rope gets a fixed
    // one.
    rope->gameObject->name = "rope";
    build.Publish("rope", rope->gameObject);
}

// Builds the flow and the shell, then the backdrop and hints, and wires them into the cutter, the
// shield and the flow. It needs "faceShield", "rope" and "player1" to be published by then.
void BuildAfter(LevelBuild& build) {
    GameObject* flowObject = GameObject::Create("EP3TutorialStart");
    auto* flow = flowObject->AddComponent<EP3TutorialStart>();
    TutorialShellOptions options;
    options.title = "HOW TO PLAY";
    options.goal = "Cut the rope, and the face shield drops onto your colleague. Then the sneezes can't reach him!";
    TutorialShell shell = TutorialParts::BuildShell(options, flow);

    // Its order is one below the flow's taughtOrder, so pieces raised to that order stand out in
    // front of it while the rest is dimmed.
    GameObject* backdrop = LevelSceneParts::CreateSprite(nullptr, "tutorialBackground", "overlay_black", {0.0f, 0.0f},
                                                         {LevelSceneParts::stageWidth, LevelSceneParts::stageHeight}, kBackdrop)
                               ->gameObject;
    backdrop->GetComponent<SpriteRenderer>()->color = Color{255, 255, 255, 150};
    // Hidden at first; the cutter and the flow both hold it.
    backdrop->SetActive(false);

    GameObject* stage = shell.hints;
    GameObject* tapRope = TutorialParts::CreateHint(stage, "tapRopeText", "Swipe your finger across the rope to cut it.", 760.0f, 190.0f);
    GameObject* shieldText = TutorialParts::CreateHint(stage, "faceShieldText", "The face shield keeps the sneezes off your colleague.", 980.0f,
                                                       190.0f);
    // Switched on here because this hint shows from the start, unlike the one about swiping.
    shieldText->SetActive(true);
    GameObject* congrats = TutorialParts::CreateCongratulation(stage, "congratsText", "WELL DONE!",
                                                               "Your colleague is safe. In the real levels, mind the saws and the clock!", 700.0f);
    TutorialParts::CreateFingerDrag();

    // The cutter lives on the flow's own object, so the two share one lifetime.
    auto* cutter = flowObject->AddComponent<TutorialRopeCutter>();
    cutter->cutEffect = Episode3Pieces::Effect("cutEffect", "rope_cut", 0.7f);
    cutter->backgroundBlackCover = backdrop;
    cutter->tapRopeText = tapRope;
    cutter->faceShieldText = shieldText;

    GameObject* shield = build.Need("faceShield");
    auto* delivery = shield->GetComponent<TutorialFaceShield>();
    delivery->congratsText = congrats;
    delivery->exitTransitionEffect = shell.transitionExitEffect;
    // Find can give null, as the check in BuildRope shows, so the bubble is optional here, while
    // the shield is asked for with Need.
    delivery->playerChat = build.Find("playerChat");

    flow->loadStartPlayUI = shell.loadStartPlayUI;
    flow->startHereText = shell.startHereText;
    flow->tapRopeText = tapRope;
    flow->tutorialBackground = backdrop;
    flow->rope = build.Need("rope");
    flow->faceShield = shield;
    flow->player = build.Need("player1");
    // The button's handler tests this reference, so a press does nothing once the flow is gone.
    Ref<EP3TutorialStart> starter(flow);
    shell.playButton->Bind("PlayStart", [starter] { if (starter) starter->PlayStart(); });
}

} // namespace

// Built once on the first call and shared by later callers.
const EpisodeLevels& TutorialEP3Levels() {
    static const EpisodeLevels tutorial = [] {
        EpisodeLevels e;
        e.episode = 3;
        e.scenePrefix = "TutorialEP";
        e.levelSelection = "LevelSelectionEP3";
        e.schema = TutorialSchema(3);
        const EpisodeLevels* levels = Episode3Levels();
        // The shield is registered before the rope, since BuildRope looks it up and fails without
        // it.
        e.pieces.Add("FaceShield", BuildShield).Add("Rope", BuildRope);
        // These four are the levels' builders, taken over unchanged.
        for (const char* type : {"Block", "Floor", "Player", "Sneezer"}) e.pieces.Add(type, *levels->pieces.Find(type));
        e.before = levels->before;
        e.after = BuildAfter;
        return e;
    }();
    return tutorial;
}

} // namespace mz
