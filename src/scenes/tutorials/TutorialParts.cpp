/*
 * Assembles the interface and world hints the tutorials have in common. BuildShell makes the
 * canvases and connects their buttons to the flow, then returns a TutorialShell holding what it
 * made; the caller passes its hints stage, or another stage, to the functions that make cards and
 * bubbles. Cards and move arrows are made inactive and wait for a step to show them. World hints
 * get their motion from components added here, so placement and component order matter.
 */
#include "scenes/tutorials/TutorialParts.h"

#include <cmath>

#include "levels/looks/AlphaPulseLook.h"
#include "levels/looks/PopInLook.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Palette.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/frontend/FrontEndParts.h"
#include "tutorials/FingerDrag.h"
#include "tutorials/HintSlideLook.h"
#include "tutorials/TutorialFlow.h"

namespace mz {
namespace {

// Drawing order of the tutorial's canvases.
constexpr int kHintLayer = 10;
constexpr int kStartLayer = 20;
// Above the start panel, whose PlayControl fills the screen, so skip and pause are not covered
// before the tutorial starts.
constexpr int kCornerLayer = 25;
constexpr int kPauseLayer = 40;
// The finger hint is drawn over every world picture.
constexpr int kFingerOrder = 100;

// Lets a null component pass through as a null object, so the result of a create call can be
// stored without a separate test.
GameObject* ObjectOf(Component* c) { return c ? c->gameObject : nullptr; }

} // namespace

// The stage centre maps to the canvas centre (540, 960), and y changes sign because world y goes
// up while reference y goes down. World (1, 2) gives (540 + 120, 960 - 240) = (660, 720).
Vec2 TutorialParts::ReferenceOf(Vec2 world) { return {540.0f + world.x * referencePerUnit, 960.0f - world.y * referencePerUnit}; }

// A null flow is accepted: the shell is still built, but its resume, skip and pause buttons do
// nothing. With startPanel false, the four start panel fields of the result stay null, so callers
// must test them before use.
TutorialShell TutorialParts::BuildShell(const TutorialShellOptions& options, TutorialFlow* flow) {
    using namespace frontend;
    TutorialShell shell;
    // The button handlers keep their own copy of this Ref, because they run long after this
    // function has returned, and test it at each click.
    Ref<TutorialFlow> f(flow);

    shell.hints = CreateStage(UiBuilder::CreateCanvas("TutorialHints", kHintLayer)->gameObject, "HintStage");

    // The pause panel comes before the corner controls, so a script's "click Skip" finds the
    // panel's own skip while the panel is open.
    GameObject* pauseCanvas = UiBuilder::CreateCanvas("PausePanel", kPauseLayer)->gameObject;
    shell.pauseTutorialUI = CreateDialog(pauseCanvas, "pauseTutorialUI", "PAUSED", {760.0f, 640.0f});
    GameObject* card = CardOf(shell.pauseTutorialUI);
    CreateBodyText(card, "Message", "Take a breath. The tutorial waits for you.", OnCard(170.0f, 640.0f, 120.0f));
    UiBuilder::CreateButton(card, "ResumeButton", "RESUME", "Resume", [f] { if (f) f->Resume(); }, OnCard(320.0f, 540.0f, 140.0f));
    UiBuilder::CreateButton(card, "SkipButton", "SKIP TUTORIAL", "Skip", [f] { if (f) f->Skip(); }, OnCard(480.0f, 540.0f, 140.0f),
                            ButtonStyle::Secondary);

    if (options.startPanel) {
        GameObject* startCanvas = UiBuilder::CreateCanvas("StartPanel", kStartLayer)->gameObject;
        shell.loadStartPlayUI = UiBuilder::CreateElement(startCanvas, "loadStartPlayUI", UiLayout::Fill())->gameObject;
        // The dim picture must not take touches itself; the tap belongs to PlayControl, created
        // further down.
        UiBuilder::CreateOverlay(shell.loadStartPlayUI, "Dim", "overlay_black", Color{255, 255, 255, 150})->raycastTarget = false;
        shell.startPanelBoard = CreateDialog(shell.loadStartPlayUI, "startPanelBoard", options.title, {860.0f, 760.0f}, true, false);
        GameObject* startCard = CardOf(shell.startPanelBoard);
        // The card lets touches through for the same reason, so a tap on its text or frame starts
        // the tutorial like a tap beside it.
        startCard->GetComponent<Image>()->raycastTarget = false;
        CreateBodyText(startCard, "Goal", options.goal, OnCard(180.0f, 760.0f, 330.0f), 48.0f);
        Text* prompt = UiBuilder::CreateText(startCard, "startHereText", options.startPrompt, OnCard(560.0f, 760.0f, 130.0f), 76.0f,
                                             Palette::primary, true);
        // Sets the low end of the prompt's pulse to 0.35, so it dims without going out completely.
        prompt->gameObject->AddComponent<AlphaPulseLook>()->low = 0.35f;
        shell.startHereText = prompt->gameObject;
        // The whole screen takes the tap, over the card.
        RectTransform* tap = UiBuilder::CreateElement(shell.loadStartPlayUI, "PlayControl", UiLayout::Fill());
        // This button carries only a handler name and no callback, unlike the others here. It
        // starts nothing until the tutorial binds "PlayStart" to its own call.
        shell.playButton = tap->gameObject->AddComponent<Button>();
        shell.playButton->handler = "PlayStart";
    }

    GameObject* corner = UiBuilder::CreateCanvas("TutorialControls", kCornerLayer)->gameObject;
    // Skip is offered twice, here and on the pause panel, and both end in the same
    // TutorialFlow::Skip.
    shell.buttonSkip = ObjectOf(UiBuilder::CreateButton(corner, "buttonSkip", "SKIP", "Skip", [f] { if (f) f->Skip(); },
                                                        UiLayout::Anchored({1.0f, 0.0f}, {-30.0f, 40.0f}, {250.0f, 120.0f}),
                                                        ButtonStyle::Secondary));
    shell.pauseButton = UiBuilder::CreateIconButton(corner, "PauseButton", "icon_pause", "Pause", [f] { if (f) f->Pause(); },
                                                    UiLayout::Anchored({1.0f, 0.0f}, {-300.0f, 30.0f}, {140.0f, 140.0f}));

    Overlays overlays = CreateTransitionOverlays();
    shell.transitionEffect = overlays.transitionEffect;
    shell.transitionExitEffect = overlays.transitionExitEffect;

    // The flow receives just the pause panel and the two overlays. The start panel, hints and
    // corner buttons are specific to a tutorial, so its builder must hand them on from the
    // returned shell.
    if (flow) {
        flow->pauseTutorialUI = shell.pauseTutorialUI;
        flow->transitionEffect = shell.transitionEffect;
        flow->transitionExitEffect = shell.transitionExitEffect;
    }
    return shell;
}

// The card is 1000 wide from x = 40, which leaves 40 on the right of the 1080 canvas. With the
// default top and height it covers y from 790 to 1000.
GameObject* TutorialParts::CreateHint(GameObject* stage, const std::string& name, const std::string& text, float top, float height) {
    Image* card = UiBuilder::CreatePanel(stage, name, frontend::Place(40.0f, top, 1000.0f, height));
    // Hints lie over the play area, so the card must not catch the drags and taps it asks for.
    card->raycastTarget = false;
    Text* words = UiBuilder::CreateText(card->gameObject, "Text", text, UiLayout::Fill(40.0f, 20.0f, 40.0f, 20.0f), 46.0f, Palette::outline,
                                        true);
    words->wrap = true;
    card->gameObject->AddComponent<PopInLook>();
    card->gameObject->SetActive(false);
    return card->gameObject;
}

GameObject* TutorialParts::CreateBubble(GameObject* stage, const std::string& name, const std::string& text, const UiLayout& layout,
                                        bool tailRight) {
    return frontend::CreateSpeechBubble(stage, name, text, layout, tailRight);
}

// With 900 of width from x = 90, the card is centred on the 1080 canvas. The ribbon and title are
// anchored to the top edge with negative offsets so they rise above it, and the text is inset 110
// at the top to stay below them.
GameObject* TutorialParts::CreateCongratulation(GameObject* stage, const std::string& name, const std::string& title,
                                                const std::string& text, float top) {
    Image* card = UiBuilder::CreatePanel(stage, name, frontend::Place(90.0f, top, 900.0f, 330.0f));
    card->raycastTarget = false;
    UiBuilder::CreateImage(card->gameObject, "Ribbon", "congrats_ribbon", UiLayout::Anchored({0.5f, 0.0f}, {0.0f, -70.0f}, {620.0f, 150.0f}))
        ->raycastTarget = false;
    frontend::CreateTitle(card->gameObject, "Title", title, UiLayout::Anchored({0.5f, 0.0f}, {0.0f, -40.0f}, {560.0f, 90.0f}), 60.0f);
    Text* words = UiBuilder::CreateText(card->gameObject, "Text", text, UiLayout::Fill(50.0f, 110.0f, 50.0f, 30.0f), 46.0f, Palette::outline);
    words->wrap = true;
    card->gameObject->AddComponent<PopInLook>();
    card->gameObject->SetActive(false);
    return card->gameObject;
}

// The direction must be a unit vector, since both the start offset and the slide multiply it by
// distance.
GameObject* TutorialParts::CreateMoveArrow(const std::string& name, Vec2 at, Vec2 direction, int order, float distance) {
    GameObject* arrow = GameObject::Create(name);
    // Starting half a pass back centres the slide on `at`: with at (0, 0), direction (1, 0) and
    // distance 0.7 the arrow runs from x = -0.35 to 0.35.
    arrow->transform.SetPosition(at - direction * (distance * 0.5f));
    // atan2 gives radians and the factor turns them into degrees, so direction (0, 1) becomes a
    // rotation of 90.
    arrow->transform.SetRotation(std::atan2(direction.y, direction.x) * 57.29578f);
    arrow->sortingOrder = order;
    arrow->AddComponent<SpriteRenderer>("arrow_hint", Vec2{0.9f, 0.9f});
    // HintSlideLook takes the object's position as the start of its passes, so the arrow has to be
    // placed before this component is added.
    auto* look = arrow->AddComponent<HintSlideLook>();
    look->direction = direction;
    look->distance = distance;
    arrow->SetActive(false);
    return arrow;
}

GameObject* TutorialParts::CreateFingerDrag() {
    GameObject* finger = GameObject::Create("FingerDrag");
    finger->sortingOrder = kFingerOrder;
    auto* body = finger->AddComponent<Rigidbody2D>();
    // A kinematic body follows the velocity FingerDrag sets and is not pushed about by the pieces
    // it passes over.
    body->SetBodyType(BodyType::Kinematic);
    body->SetGravityScale(0.0f);
    // The pivot set below comes to about 0.42 across and 0.95 up the picture.
    auto* art = finger->AddComponent<SpriteRenderer>("finger_hint", Vec2{1.1f, 1.1f});
    // The fingertip is at the touch.
    art->pivot = {108.0f / 256.0f, 1.0f - 14.0f / 256.0f};
    // Hidden until a touch is held; FingerDrag::ShowFinger switches the picture on and
    // FingerDrag::Update switches it off again.
    art->SetEnabled(false);
    finger->AddComponent<FingerDrag>();
    return finger;
}

} // namespace mz
