// "Story 1" to "Story 3": world scenes in the story lab, fitted so that the 5.625 x 10 world units
// of the background are always in view; the stage of the canvas then lies exactly over them (192
// reference pixels per world unit), so speech bubbles sit by the characters' heads. Each scene has
// a pause button, the pause panel with resume and skip, and its transition overlays.
#include "core/display/CameraScript.h"
#include "platform/anim/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "core/display/BlurBehindPanel.h"
#include "core/display/BlurController.h"
#include "ui/frontend/HiddenWhileLeaving.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/frontend/FrontEndParts.h"
#include "scenes/frontend/FrontEndScenes.h"
#include "ui/frontend/CharacterLook.h"
#include "ui/frontend/ForkTruck.h"
#include "ui/frontend/PulseLook.h"
#include "ui/frontend/Scientist.h"
#include "ui/frontend/Scientist2.h"
#include "ui/frontend/TransitionOverlay.h"

namespace mz::frontend {
namespace {

constexpr float pixelsPerUnit = 192.0f;   // stage reference pixels per world unit
constexpr float characterHeight = 2.6f;   // world units, feet to the top of the head frame
constexpr float scientistHeight = 2.9f;
constexpr Vec2 feetPivot{0.5f, 12.0f / 384.0f};

Vec2 StageFromWorld(Vec2 world) { return {540.0f + world.x * pixelsPerUnit, 960.0f - world.y * pixelsPerUnit}; }

GameObject* WorldSprite(const std::string& name, const std::string& sprite, Vec2 position, Vec2 size, int order,
                        GameObject* parent = nullptr, Vec2 pivot = {0.5f, 0.5f}) {
    GameObject* obj = GameObject::Create(name, parent);
    obj->transform.SetLocalPosition(position);
    obj->sortingOrder = order;
    auto* renderer = obj->AddComponent<SpriteRenderer>(sprite, size);
    renderer->pivot = pivot;
    return obj;
}

struct Character {
    GameObject* root = nullptr;
    GameObject* body = nullptr;
    GameObject* head = nullptr;
};

// A character standing with its feet at `feet`: the root carries the tag and the Animator, the
// "Body" child the picture and its look, and an optional face laid over the body (drawn once the
// story gives it a face).
Character CreateCharacter(const std::string& name, const std::string& tag, const std::string& sprite, Vec2 feet,
                          float height, int order, const std::string& headName = "") {
    Character c;
    c.root = GameObject::Create(name);
    c.root->tag = tag;
    c.root->transform.SetLocalPosition(feet);
    c.root->AddComponent<Animator>();
    c.body = WorldSprite("Body", sprite, {}, {0.0f, height}, order, c.root, feetPivot);
    auto* look = c.body->AddComponent<CharacterLook>();
    look->height = height;
    // The characters who walk in a story have a walk cycle of two steps.
    if (sprite == "staff_2" || sprite == "scientist") {
        look->walkSprite1 = sprite + "_walk_1";
        look->walkSprite2 = sprite + "_walk_2";
    }
    if (!headName.empty()) {
        c.head = WorldSprite(headName, "", {}, {0.0f, height}, order + 1, c.body, feetPivot);
        c.head->GetComponent<SpriteRenderer>()->SetEnabled(false);
    }
    return c;
}

struct StoryBase {
    Canvas* canvas = nullptr;
    GameObject* stage = nullptr;
};

// Camera fitted to the background, the background, and the canvas with its stage.
StoryBase CreateStoryBase() {
    CreateSingleInstances();
    GameObject* camera = CreateCamera();
    // Off until the pause panel opens over the story.
    camera->AddComponent<BlurController>()->SetEnabled(false);
    GameObject* background = WorldSprite("Background", "bg_story", {}, {0.0f, 10.0f}, -100);
    // Behind it a little more room, so the camera shake never shows past its edges.
    WorldSprite("BackgroundBleed", "bg_story", {}, {5.625f + 0.4f, 10.4f}, -101);
    // Beside the story's room on a wide screen: more of the lab, two tiles a side, mirrored on the left.
    for (int side : {-1, 1})
        for (int tile = 1; tile <= 2; ++tile)
            WorldSprite("SideArt", "bg_room_side", {static_cast<float>(side * tile) * 5.625f, 0.0f}, {5.625f, 10.0f}, -100)
                ->GetComponent<SpriteRenderer>()
                ->flipX = side < 0;
    camera->AddComponent<CameraScript>()->rink = background->GetComponent<SpriteRenderer>();
    StoryBase base;
    base.canvas = CreateScreenCanvas();
    base.stage = CreateStage(base.canvas->gameObject);
    return base;
}

// The pause button and the pause panel, bound to the scene's script.
template <class Script>
void CreateStoryControls(StoryBase& base, Script* script) {
    GameObject* root = base.canvas->gameObject;
    Button* pause = CreateCornerButton(root, "PauseButton", "icon_pause", "Pause", Call<StoryScript>(script, &StoryScript::Pause),
                                       {1.0f, 0.0f}, {40.0f, 50.0f}, ButtonStyle::RoundSecondary);
    // Gone once the story leaves, so the wipe covers the whole screen.
    GameObject::Create("PauseButtonWatch")->AddComponent<HiddenWhileLeaving>()->target = pause->gameObject;
    // The game's one pause panel look: the scene blurred behind a dimmed layer, the 760-wide card.
    GameObject* panel = CreateDialog(root, "pauseExitUI", "PAUSED", {760.0f, 820.0f});
    panel->AddComponent<BlurBehindPanel>();
    GameObject* card = CardOf(panel);
    CreateBodyText(card, "PauseText", "The story waits for you. Carry on watching, or go straight to the lab.",
                   OnCard(196.0f, 660.0f, 190.0f));
    UiBuilder::CreateButton(card, "ResumeButton", "RESUME", "Resume", Call<StoryScript>(script, &StoryScript::Resume),
                            OnCard(420.0f, 540.0f, 150.0f));
    UiBuilder::CreateButton(card, "SkipButton", "SKIP STORY", "SkipStory", Call<StoryScript>(script, &StoryScript::SkipStory),
                            OnCard(600.0f, 540.0f, 150.0f), ButtonStyle::Secondary);
    script->pauseExitUI = panel;
}

// A speech bubble whose tail tip lies at a world point; width in reference pixels.
GameObject* BubbleAt(GameObject* stage, const std::string& name, const std::string& text, Vec2 tipWorld, float width,
                     bool tailRight = false) {
    const float scale = width / 512.0f;
    Vec2 tip = StageFromWorld(tipWorld);
    float tailX = (tailRight ? 512.0f - 84.0f : 84.0f) * scale;
    GameObject* bubble = CreateSpeechBubble(stage, name, text, Place(tip.x - tailX, tip.y - 308.0f * scale, width, 320.0f * scale),
                                            tailRight);
    bubble->SetActive(false);
    return bubble;
}

// The story board: the overlay tagged "Board" whose flag "transitionExit" brings the exit wipe.
void CreateBoard() {
    Canvas* canvas = UiBuilder::CreateCanvas("TransitionCanvas", overlayOrder);
    Image* board = UiBuilder::CreateOverlay(canvas->gameObject, "Board", "transition_overlay");
    board->gameObject->tag = "Board";
    board->gameObject->AddComponent<Animator>();
    board->gameObject->AddComponent<TransitionOverlay>()->kind = TransitionOverlay::Kind::Board;
}

} // namespace

void BuildStory1(Engine&) {
    StoryBase base = CreateStoryBase();
    const Vec2 feet{0.25f, -3.5f};
    Character scientist = CreateCharacter("Scientist", "Player", "scientist", feet, scientistHeight, 10);
    auto* script = scientist.root->AddComponent<Scientist>();
    // The test tube is in the scientist's right hand (on the player's left).
    const Vec2 tube = feet + Vec2{-0.52f, 0.62f};

    GameObject* spark = WorldSprite("tubeSparkEffect", "spark", tube, {1.3f, 1.3f}, 20);
    auto* flicker = spark->AddComponent<PulseLook>();
    flicker->amount = 0.25f;
    flicker->frequency = 7.0f;
    spark->SetActive(false);
    GameObject* smoke = WorldSprite("tubeSmokeEffect", "explosion", tube + Vec2{0.1f, 0.4f}, {2.2f, 2.2f}, 19);
    smoke->SetActive(false);
    GameObject* green = GameObject::Create("greenSmokeEffect");
    green->transform.SetLocalPosition({1.45f, -0.1f});
    WorldSprite("Cloud", "sneeze_cloud", {}, {3.0f, 2.25f}, 18, green)->GetComponent<SpriteRenderer>()->color = {255, 255, 255, 220};
    GameObject* virus = WorldSprite("Virus", "virus", {0.5f, 0.6f}, {1.1f, 1.1f}, 21, green);
    virus->AddComponent<PulseLook>()->amount = 0.08f;
    green->SetActive(false);

    GameObject* chat = BubbleAt(base.stage, "scientistChat", "Oh no... the virus got out!", feet + Vec2{-0.45f, scientistHeight - 0.1f},
                                520.0f, true);
    CreateStoryControls(base, script);
    Overlays overlays = CreateTransitionOverlays("transitionExit");

    script->tubeSparkEffect = spark;
    script->tubeSmokeEffect = smoke;
    script->greenSmokeEffect = green;
    script->scientistChat = chat;
    script->transitionExit = overlays.transitionExitEffect;
    script->transitionEffect = overlays.transitionEffect;
}

void BuildStory2(Engine&) {
    StoryBase base = CreateStoryBase();

    // The forklift drives 1.5 units a second for 3.5 s and stops with its fork under the crate.
    const float floorY = -2.95f;
    const float forkliftWidth = 2.8f;
    const float frameUnit = forkliftWidth / 640.0f; // world units per unit of the forklift's 640 x 448 frame
    const Vec2 forkliftStart{-5.6f, floorY};
    const Vec2 forkliftEnd = forkliftStart + Vec2{1.5f * 3.5f, 0.0f};
    auto frame = [&](float x, float y) { return Vec2{(x - 330.0f) * frameUnit, (434.0f - y) * frameUnit}; };
    const Vec2 pivot{330.0f / 640.0f, 14.0f / 448.0f};
    const Vec2 crateOnFork = frame(588.0f, 392.0f) + Vec2{0.0f, 0.42f};

    GameObject* crate = WorldSprite("box", "crate", forkliftEnd + crateOnFork, {0.84f, 0.84f}, 6);
    GameObject* crateShadow = WorldSprite("shadow", "crate", forkliftEnd + Vec2{crateOnFork.x, 0.02f}, {0.9f, 0.1f}, 5);
    crateShadow->GetComponent<SpriteRenderer>()->color = {29, 53, 87, 60};

    GameObject* forklift = GameObject::Create("ForkTruck");
    forklift->transform.SetLocalPosition(forkliftStart);
    auto* script = forklift->AddComponent<ForkTruck>();
    script->rotationSpeed = 320.0f;
    WorldSprite("Body", "forklift_body", {}, {forkliftWidth, 0.0f}, 8, forklift, pivot);
    GameObject* carrier = WorldSprite("carrier", "forklift_fork", {}, {forkliftWidth, 0.0f}, 9, forklift, pivot);
    GameObject* carrierBox = WorldSprite("carrierBox", "crate", crateOnFork, {0.84f, 0.84f}, 10, carrier);
    carrierBox->SetActive(false);
    GameObject* carrierShadow = WorldSprite("carriershadow", "crate", {crateOnFork.x, 0.02f},
                                            {0.9f, 0.1f}, 7, forklift);
    carrierShadow->GetComponent<SpriteRenderer>()->color = {29, 53, 87, 60};
    carrierShadow->SetActive(false);
    // Wheel centres and radii in the frame: small (150,380) r 46, big (410,372) r 58; the wheel
    // picture is 128 units across for a radius of 58.
    GameObject* wheelSmall = WorldSprite("wheelSmall", "forklift_wheel", frame(150.0f, 380.0f),
                                         {128.0f * 46.0f / 58.0f * frameUnit, 128.0f * 46.0f / 58.0f * frameUnit}, 11, forklift);
    GameObject* wheelBig = WorldSprite("wheelBig", "forklift_wheel", frame(410.0f, 372.0f), {128.0f * frameUnit, 128.0f * frameUnit},
                                       11, forklift);

    Character staff1 = CreateCharacter("player1", "Untagged", "staff_1", {1.95f, -3.85f}, characterHeight, 20, "player1Head");
    Character staff2 = CreateCharacter("player2", "Player", "staff_2", {-5.2f, -3.65f}, characterHeight, 18, "player2Head");

    Image* light = UiBuilder::CreateOverlay(base.canvas->gameObject, "emergencyLightEffect", "danger_vignette");
    light->raycastTarget = false;
    light->gameObject->sortingOrder = -10;
    auto* glow = light->gameObject->AddComponent<PulseLook>();
    glow->amount = 0.03f;
    glow->frequency = 2.0f;
    light->gameObject->SetActive(false);
    // Where the two stand when the alarm goes off (staff 2 has walked 1.5 units a second for 2.6 s).
    const Vec2 staff2End{-5.2f + 1.5f * 2.6f, -3.65f};
    GameObject* chat1 = BubbleAt(base.stage, "chatTextp1", "What was that noise?!", {1.75f, -3.85f + characterHeight}, 380.0f, true);
    GameObject* chat2 = BubbleAt(base.stage, "chatTextp2", "The alarm! Something got out!",
                                 staff2End + Vec2{0.25f, characterHeight + 1.0f}, 380.0f);

    CreateStoryControls(base, script);
    CreateBoard();

    script->player2 = staff2.root;
    script->wheelSmall = wheelSmall;
    script->wheelBig = wheelBig;
    script->box = crate;
    script->shadow = crateShadow;
    script->carrierBox = carrierBox;
    script->carriershadow = carrierShadow;
    script->carrier = carrier;
    script->emergencyLightEffect = light->gameObject;
    script->chatTextp1 = chat1;
    script->chatTextp2 = chat2;
    script->player1Head = staff1.head;
    script->player2Head = staff2.head;
    script->p1Focus1 = "staff_1_head_focus";
    script->p1Focus2 = "staff_1_head_focus_2";
    script->p1Shock = "staff_1_head_shock";
    script->p2Shock = "staff_2_head_shock";
}

void BuildStory3(Engine&) {
    StoryBase base = CreateStoryBase();

    // The scientist walks in from the right, 1.5 units a second for 1.3 s, and stops by the staff.
    const Vec2 scientistStart{3.75f, -3.55f};
    const Vec2 scientistEnd = scientistStart + Vec2{-1.5f * 1.3f, 0.0f};
    Character scientist = CreateCharacter("Scientist", "GameController", "scientist", scientistStart, scientistHeight, 20);
    auto* script = scientist.root->AddComponent<Scientist2>();
    Character staff1 = CreateCharacter("Staff1", "Untagged", "staff_1", {-1.85f, -3.8f}, characterHeight, 16, "player1");
    Character staff2 = CreateCharacter("Staff2", "Untagged", "staff_2", {-0.55f, -3.65f}, characterHeight, 14, "player2");

    const Vec2 tip = scientistEnd + Vec2{-0.35f, scientistHeight - 0.05f};
    const char* lines[] = {
        "Listen, both of you: a virus escaped from my experiment!",
        "It spreads with every sneeze. Everyone in the lab needs protection, fast!",
        "Bring them sanitizer, masks and face shields. Let's keep the lab safe!",
    };
    GameObject* bubbles[3] = {};
    for (int i = 0; i < 3; ++i)
        bubbles[i] = BubbleAt(base.stage, "scientistChatUI" + std::to_string(i + 1), lines[i], tip, 620.0f, true);

    CreateStoryControls(base, script);
    CreateBoard();

    script->scientistChatUI1 = bubbles[0];
    script->scientistChatUI2 = bubbles[1];
    script->scientistChatUI3 = bubbles[2];
    script->player1 = staff1.head;
    script->player2 = staff2.head;
    script->p1Shock = "staff_1_head_shock";
    script->p2Shock = "staff_2_head_shock";
    script->p1Serious = "staff_1_head_serious";
    script->p2Serious = "staff_2_head_serious";
}

} // namespace mz::frontend
