/*
 * Builds the common objects of a level scene: the stage with its managers, camera and backdrop,
 * the shell of HUD, panels and screen wipes, and a replacement scene for a level that cannot be
 * loaded. BuildShell works in two passes. It first builds the panels, calling the given factories
 * for the menu components on the way, then writes the finished panels into the menus' fields. The
 * menu buttons hold a Ref to their menu and test it on each press. Panels that open later are
 * built whole and then switched off.
 */
#include "scenes/common/LevelSceneParts.h"

#include <algorithm>

#include "core/AudioManager.h"
#include "core/DataManager.h"
#include "core/SoundSwitch.h"
#include "core/display/BlurBehindPanel.h"
#include "core/display/BlurController.h"
#include "core/display/CameraScript.h"
#include "core/display/TargetFrameRate.h"
#include "levels/looks/AlphaPulseLook.h"
#include "levels/looks/PopInLook.h"
#include "levels/looks/ShakeLook.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Palette.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiBuilder.h"
#include "ui/frontend/PortraitColumn.h"
#include "ui/frontend/TransitionOverlay.h"
#include "ui/level/FocusPause.h"
#include "ui/level/PauseButtonGate.h"
#include "scenes/frontend/ShareControls.h"
#include "ui/level/GameOverMenu.h"
#include "ui/level/LevelCompleteMenu.h"
#include "ui/level/PauseMenu.h"

namespace mz {
namespace {

// Drawing order of the user-interface layers (canvas sorting orders).
constexpr int kDangerLayer = 5;
// Below the HUD, while the danger vignette lies below both.
constexpr int kStartLayer = 20;
// Above the start panel's full-screen tap, so the pause button pauses there too.
constexpr int kHudLayer = 25;
// Above the HUD, so an end panel covers the pause button.
constexpr int kEndPanelLayer = 30;
constexpr int kPauseLayer = 40;
// The highest layer, so the exit wipe covers whichever panel it was started from.
constexpr int kTransitionLayer = 50;

// Reference pixels of the panel cards and their header band.
constexpr float kCardWidth = 760.0f;
// The cap on the band's height, and the line from which rows under the band are measured. By the
// ratio in CreateCard a 760 wide card would get 166.25, so the 760 and 920 wide cards here are
// capped to 166; a 640 wide one would get 140.
constexpr float kHeaderHeight = 166.0f;
constexpr Color kDim{255, 255, 255, 150};
// Over the level at its game over: enough to show the level has ended, little enough to watch it.
constexpr Color kLightTint{255, 255, 255, 45};
constexpr Color kTitleShadow{0x1D, 0x35, 0x57, 110};
constexpr float kGameOverCardWidth = 920.0f;

// Gives the object behind whichever component a builder returned; null stays null.
GameObject* ObjectOf(Component* c) { return c ? c->gameObject : nullptr; }

// A full-screen dimmed layer that catches presses, with the blur behind it while shown.
GameObject* CreateDimmedPanel(GameObject* canvas, const std::string& name) {
    // The blur component sits on the panel itself, so switching the panel on or off takes the blur
    // along.
    GameObject* panel = ObjectOf(UiBuilder::CreateOverlay(canvas, name, "overlay_black", kDim));
    panel->AddComponent<BlurBehindPanel>();
    return panel;
}

// A card with its header band and title, in the look of every dialog of the game (the front end's
// too): white card, teal band, a white title in capitals with a soft shadow.
Text* CreateCard(GameObject* parent, const std::string& name, const std::string& title, Vec2 size, const UiLayout& layout,
                 const std::string& titleName = "Title") {
    GameObject* card = ObjectOf(UiBuilder::CreatePanel(parent, name, layout));
    // The band keeps one height on every card; wider cards stretch it sideways only.
    const float headerHeight = std::min(140.0f * size.x / 640.0f, kHeaderHeight);
    UiBuilder::CreateImage(card, "Header", "panel_header", UiLayout::Anchored({0.5f, 0.0f}, {0.0f, 0.0f}, {size.x, headerHeight}))
        ->raycastTarget = false;
    // The title is 80 narrower than the card, which leaves 40 free on each side. It is returned in
    // place of the card so callers can restyle it; CardOf leads back to the card.
    Text* heading = UiBuilder::CreateText(card, titleName, title, UiLayout::Anchored({0.5f, 0.0f}, {0.0f, 18.0f}, {size.x - 80.0f, 110.0f}),
                                          72.0f, Palette::white, true);
    heading->shadowColor = kTitleShadow;
    heading->shadowOffset = {0.0f, 5.0f};
    // The band has room for one line, so a long title must not break into two.
    heading->wrap = false;
    return heading;
}

Text* CreateCard(GameObject* parent, const std::string& name, const std::string& title, Vec2 size, Vec2 offset = {},
                 const std::string& titleName = "Title") {
    // Shorthand for a card placed about the middle of its parent, moved by offset.
    return CreateCard(parent, name, title, size, UiLayout::Center(offset, size), titleName);
}

// Works because CreateCard makes the title a direct child of the card. An extra object between the
// two would make this return that object.
GameObject* CardOf(Text* title) { return title->gameObject->Parent(); }

// A place measured from the middle of the parent's top edge: top counts downwards, x sideways from
// the centre.
UiLayout Row(float top, Vec2 size, float x = 0.0f) { return UiLayout::Anchored({0.5f, 0.0f}, {x, top}, size); }

LevelHud BuildHud(const LevelShellOptions& options) {
    LevelHud hud;
    hud.root = UiBuilder::CreateCanvas("HUD", kHudLayer)->gameObject;
    // The HUD stands against the play area: the whole screen, or the portrait column of a wide one.
    hud.playArea = UiBuilder::CreateElement(hud.root, "PlayArea", UiLayout::Fill())->gameObject;
    // ColumnFit is on this child and not on the canvas, so what hangs from hud.root directly is
    // not bound to the column.
    hud.playArea->AddComponent<ColumnFit>();
    GameObject* badge =
        ObjectOf(UiBuilder::CreateImage(hud.playArea, "CountdownBadge", "hud_timer", UiLayout::Anchored({1.0f, 0.0f}, {-180.0f, 36.0f}, {450.0f, 175.0f})));
    UiLayout number;
    // The number area of the badge, right of the stopwatch.
    number.anchorMin = {0.33f, 0.27f};
    number.anchorMax = {0.93f, 0.83f};
    // With no size of its own the text takes just what the anchors span: 0.60 of 450 by 0.56 of
    // 175, or 270 x 98.
    number.size = {0.0f, 0.0f};
    hud.countdown = UiBuilder::CreateText(badge, "countDTDisplay", "", number, 96.0f, Palette::outline, true);
    // The countdown stays on one line, even when the number is wider than its area.
    hud.countdown->wrap = false;
    // Same right offset and width as the badge, and 3 below it: the badge ends at 36 + 175 = 211.
    hud.levelLabel = UiBuilder::CreateText(hud.playArea, "LevelLabel", "LEVEL " + std::to_string(options.levelNumber),
                                           UiLayout::Anchored({1.0f, 0.0f}, {-180.0f, 214.0f}, {450.0f, 64.0f}), 46.0f,
                                           Palette::secondary, true);
    // Made without a callback, because the pause menu does not exist yet: it is created on this
    // HUD's root. BuildShell binds the button afterwards. The button takes up 26 to 176 from the
    // right edge, which is why the badge starts at 180.
    hud.pauseButton = UiBuilder::CreateIconButton(hud.playArea, "PauseButton", "icon_pause", "Pause", nullptr,
                                                  UiLayout::Anchored({1.0f, 0.0f}, {-26.0f, 36.0f}, {150.0f, 150.0f}));
    return hud;
}

LevelStartPanel BuildStartPanel(const LevelShellOptions& options) {
    LevelStartPanel start;
    start.root = UiBuilder::CreateCanvas("StartPanel", kStartLayer)->gameObject;
    start.blackCover = ObjectOf(UiBuilder::CreateOverlay(start.root, "blackCover", "overlay_black", Color{255, 255, 255, 170}));
    // The level number is the card's title.
    Text* level = CreateCard(start.root, "startPanelBoard", "LEVEL " + std::to_string(options.levelNumber), {kCardWidth, 620.0f},
                             {0.0f, -240.0f}, "levelText");
    // Larger than the 72 CreateCard gives, as the level number is the main thing on this card.
    level->fontSize = 80.0f;
    start.startPanelBoard = CardOf(level);
    start.levelText = level->gameObject;
    UiBuilder::CreateText(start.startPanelBoard, "Goal", options.goalText, Row(kHeaderHeight + 30.0f, {kCardWidth - 100.0f, 170.0f}),
                          46.0f, Palette::outline);
    // Shares its place with the countdown below: this text covers 410 to 530 from the card's top,
    // the countdown 370 to 590. One must be off while the other shows.
    start.tapStartText = UiBuilder::CreateText(start.startPanelBoard, "tapStartText", "TAP TO START",
                                               Row(410.0f, {kCardWidth - 100.0f, 120.0f}), 76.0f, Palette::primary, true);
    start.tapStartText->gameObject->AddComponent<AlphaPulseLook>()->low = 0.35f;
    start.countDownTimerText = UiBuilder::CreateText(start.startPanelBoard, "countDownTimerText", "3",
                                                     Row(370.0f, {420.0f, 220.0f}), 180.0f, Palette::primary, true);
    start.countDownTimerText->wrap = false;
    start.countDownTimerText->shadowColor = Color{0x1D, 0x35, 0x57, 60};
    // Off at first, so the card opens with the tap prompt alone.
    start.countDownTimerText->gameObject->SetActive(false);
    // The whole screen takes the tap.
    RectTransform* tapLayer = UiBuilder::CreateElement(start.root, "loadStartPlayUI", UiLayout::Fill());
    start.loadStartPlayUI = tapLayer->gameObject;
    start.tapButton = start.loadStartPlayUI->AddComponent<Button>();
    // Sets the handler's name and no callback. The button is handed out in start.tapButton for the
    // code that starts the level.
    start.tapButton->handler = "PlayStart";
    return start;
}

LevelPausePanel BuildPausePanel(const Ref<PauseMenu>& menu) {
    LevelPausePanel pause;
    GameObject* canvas = UiBuilder::CreateCanvas("PausePanel", kPauseLayer)->gameObject;
    // Kept apart from its canvas, so hiding the panel leaves the canvas itself active.
    pause.pauseMenuUI = CreateDimmedPanel(canvas, "pauseMenuUI");
    GameObject* card = CardOf(CreateCard(pause.pauseMenuUI, "PauseCard", "PAUSED", {kCardWidth, 1060.0f}));
    const Vec2 wide{540.0f, 150.0f};
    // The capture copies the Ref, though the parameter is a reference, so the callback stays valid
    // after this function returns. With no pause menu the press does nothing.
    UiBuilder::CreateButton(card, "ResumeButton", "RESUME", "Resume", [menu] { if (menu) menu->Resume(); }, Row(220.0f, wide));
    UiBuilder::CreateButton(card, "RestartButton", "RESTART", "Restart", [menu] { if (menu) menu->Restart(); }, Row(400.0f, wide),
                            ButtonStyle::Secondary);
    UiBuilder::CreateButton(card, "LevelSelectButton", "LEVELS", "LevelSelectMenu", [menu] { if (menu) menu->LevelSelectMenu(); },
                            Row(580.0f, wide), ButtonStyle::Secondary);
    // Labels hang from the card's left edge and switches from its right, both 120 in. A label and
    // its switch share the same top (770 or 900) and must be moved together.
    UiBuilder::CreateText(card, "MusicLabel", "MUSIC", UiLayout::Anchored({0.0f, 0.0f}, {120.0f, 770.0f}, {320.0f, 100.0f}), 54.0f,
                          Palette::outline, true, TextAnchor::MiddleLeft);
    UiBuilder::CreateText(card, "SoundLabel", "SOUND", UiLayout::Anchored({0.0f, 0.0f}, {120.0f, 900.0f}, {320.0f, 100.0f}), 54.0f,
                          Palette::outline, true, TextAnchor::MiddleLeft);
    // Built on, so the scene start runs a switch's handler only when the stored value says off.
    pause.toggleMusic = UiBuilder::CreateToggle(card, "toggleMusic", "Toggle_Music", [menu](bool) { if (menu) menu->Toggle_Music(); },
                                                UiLayout::Anchored({1.0f, 0.0f}, {-120.0f, 770.0f}, {200.0f, 100.0f}), true);
    // The switch's new value is dropped, since Toggle_Sound takes no argument. The menu is given
    // the switch itself in BuildShell's second pass.
    pause.toggleSound = UiBuilder::CreateToggle(card, "toggleSound", "Toggle_Sound", [menu](bool) { if (menu) menu->Toggle_Sound(); },
                                                UiLayout::Anchored({1.0f, 0.0f}, {-120.0f, 900.0f}, {200.0f, 100.0f}), true);
    // Hidden last, once its children are in place; the scene starts unpaused.
    pause.pauseMenuUI->SetActive(false);
    return pause;
}

// The game over leaves the level in sight: no blur, a light tint that takes the presses, and a
// compact card at the top or the bottom of the screen, away from the characters.
LevelGameOverPanel BuildGameOverPanel(const LevelSceneParts::GameOverMenuFactory& factory, GameOverMenu*& menuOut,
                                      const LevelShellOptions& options) {
    const LevelShellOptions::CardPlace place = options.gameOverCard;
    LevelGameOverPanel over;
    GameObject* canvas = UiBuilder::CreateCanvas("GameOverPanel", kEndPanelLayer)->gameObject;
    over.gameOverUI = ObjectOf(UiBuilder::CreateOverlay(canvas, "gameOverUI", "overlay_black", kLightTint));
    // Called before the buttons are made, so their callbacks capture a Ref to the finished menu.
    // menuOut is the shell's own field, which the second pass reads. Without a factory it becomes
    // null and the buttons do nothing.
    menuOut = factory ? factory(over.gameOverUI) : nullptr;
    Ref<GameOverMenu> menu(menuOut);
    const Vec2 size{kGameOverCardWidth, 640.0f};
    // A top card starts at 300, which clears the level label ending at 214 + 64 = 278. A bottom
    // card ends 70 above the edge.
    const bool top = place == LevelShellOptions::CardPlace::Top;
    // Below the HUD's badge and level label, or above the bottom edge.
    const UiLayout where = top ? UiLayout::Anchored({0.5f, 0.0f}, {0.0f, 300.0f}, size) : UiLayout::Anchored({0.5f, 1.0f}, {0.0f, -70.0f}, size);
    GameObject* card = CardOf(CreateCard(over.gameOverUI, "GameOverCard", options.gameOverTitle, size, where));
    UiBuilder::CreateText(card, "Message", options.gameOverMessage,
                          Row(kHeaderHeight + 14.0f, {size.x - 100.0f, 110.0f}), 42.0f, Palette::outline);
    UiBuilder::CreateButton(card, "RestartButton", "TRY AGAIN", "Restart", [menu] { if (menu) menu->Restart(); },
                            Row(300.0f, {560.0f, 140.0f}));
    // Two buttons 370 wide, centred 200 to either side, leave a gap of 30 between them and end 385
    // from the middle, inside the card's half width of 460.
    UiBuilder::CreateButton(card, "LevelSelectButton", "LEVELS", "LevelSelectMenu", [menu] { if (menu) menu->LevelSelectMenu(); },
                            Row(465.0f, {370.0f, 130.0f}, -200.0f), ButtonStyle::Secondary);
    // Opens the exit confirmation.
    UiBuilder::CreateButton(card, "ExitButton", "EXIT GAME", "Pause", [menu] { if (menu) menu->Pause(); },
                            Row(465.0f, {370.0f, 130.0f}, 200.0f), ButtonStyle::Danger);

    // A child of gameOverUI, so it lies within that panel and disappears with it.
    over.exitUI = ObjectOf(UiBuilder::CreateOverlay(over.gameOverUI, "exitUI", "overlay_black", Color{255, 255, 255, 110}));
    GameObject* confirm = CardOf(CreateCard(over.exitUI, "ExitCard", "LEAVE THE LAB?", {760.0f, 560.0f}, UiLayout::Center({}, {760.0f, 560.0f})));
    UiBuilder::CreateText(confirm, "Message", "Do you really want to close Mizzara? Your stars are saved.",
                          Row(kHeaderHeight + 14.0f, {660.0f, 130.0f}), 42.0f, Palette::outline);
    const Vec2 half{290.0f, 140.0f};
    // The same sum as above: 290 wide at 165 to either side leaves 40 between the two answers.
    UiBuilder::CreateButton(confirm, "YesButton", "EXIT", "Exit", [menu] { if (menu) menu->Exit(); }, Row(350.0f, half, -165.0f),
                            ButtonStyle::Danger);
    // On this menu Resume is the way back from the confirmation, as Pause is the way into it.
    UiBuilder::CreateButton(confirm, "NoButton", "STAY", "Resume", [menu] { if (menu) menu->Resume(); }, Row(350.0f, half, 165.0f),
                            ButtonStyle::Secondary);
    // Switched off separately from its parent; otherwise showing the game over would bring up the
    // exit question with it.
    over.exitUI->SetActive(false);
    over.gameOverUI->SetActive(false);
    return over;
}

LevelCompletePanel BuildLevelCompletePanel(const LevelSceneParts::LevelCompleteMenuFactory& factory, LevelCompleteMenu*& menuOut) {
    LevelCompletePanel done;
    GameObject* canvas = UiBuilder::CreateCanvas("LevelCompletePanel", kEndPanelLayer)->gameObject;
    done.levelCompleteUI = CreateDimmedPanel(canvas, "levelCompleteUI");
    // The same order as in the game over: the menu first, then the buttons that capture it.
    menuOut = factory ? factory(done.levelCompleteUI) : nullptr;
    Ref<LevelCompleteMenu> menu(menuOut);
    done.levelMenuUI = CardOf(CreateCard(done.levelCompleteUI, "LevelMenuUI", "LEVEL COMPLETE!", {kCardWidth, 1120.0f}));
    GameObject* card = done.levelMenuUI;
    for (int i = 0; i < 3; ++i) {
        // The middle star sits a little higher, as on a podium.
        const float x = static_cast<float>(i - 1) * 220.0f;
        // The outer stars stand 30 lower than the middle one, at 220 to either side of it.
        const float top = i == 1 ? 196.0f : 226.0f;
        UiBuilder::CreateImage(card, "StarSlot" + std::to_string(i + 1), "star_slot", Row(top, {190.0f, 190.0f}, x));
        // The star is 170 wide in a slot of 190, so 10 further down centres it. It is a separate
        // picture above the slot and starts empty.
        Image* star = UiBuilder::CreateImage(card, "stars[" + std::to_string(i) + "]", "star_empty", Row(top + 10.0f, {170.0f, 170.0f}, x));
        star->raycastTarget = false;
        // The stars pop in from left to right, at 0.2, 0.38 and 0.56.
        star->gameObject->AddComponent<PopInLook>()->delay = 0.2f + 0.18f * static_cast<float>(i);
        // Pushed from left to right, so an index in done.stars matches the number in the object's
        // name.
        done.stars.push_back(star);
    }
    // Makes one line of the score table, with the label at the left and the value at the right at
    // the same height, and returns the value's text so the score can be filled in later. Not to be
    // confused with Row, which only makes a layout.
    auto row = [&](const std::string& label, const std::string& field, float top) {
        UiBuilder::CreateText(card, label + "Label", label, UiLayout::Anchored({0.0f, 0.0f}, {110.0f, top}, {300.0f, 100.0f}), 54.0f,
                              Palette::secondary, true, TextAnchor::MiddleLeft);
        Text* value = UiBuilder::CreateText(card, field, "0", UiLayout::Anchored({1.0f, 0.0f}, {-110.0f, top}, {300.0f, 100.0f}), 76.0f,
                                            Palette::outline, true, TextAnchor::MiddleRight);
        value->wrap = false;
        return value;
    };
    done.scoreTxt = row("SCORE", "scoreTxt", 450.0f);
    done.bestScoreTxt = row("BEST", "bestScoreTxt", 560.0f);
    UiBuilder::CreateButton(card, "NextButton", "NEXT LEVEL", "LoadNextLevel", [menu] { if (menu) menu->LoadNextLevel(); },
                            Row(710.0f, {560.0f, 150.0f}));
    // Both lower buttons are 270 wide at 145 to either side, which leaves 20 between them.
    UiBuilder::CreateButton(card, "RestartButton", "REPLAY", "Restart", [menu] { if (menu) menu->Restart(); },
                            Row(900.0f, {270.0f, 140.0f}, -145.0f), ButtonStyle::Secondary);
    UiBuilder::CreateButton(card, "LevelSelectButton", "LEVELS", "LevelSelectMenu", [menu] { if (menu) menu->LevelSelectMenu(); },
                            Row(900.0f, {270.0f, 140.0f}, 145.0f), ButtonStyle::Secondary);
    // A finished level is the moment a player wants to show off: a share button hangs under the card.
    UiLayout below = UiLayout::Anchored({0.5f, 1.0f}, {0.0f, 50.0f}, {150.0f, 150.0f});
    // The anchor is the card's bottom edge and the pivot the button's top edge, so the offset of
    // 50 is the gap between the two. With the pivot at the button's bottom the button would
    // overlap the card.
    below.pivot = {0.5f, 0.0f};
    AddScoreShareButton(card, below);
    done.levelCompleteUI->SetActive(false);
    return done;
}

GameObject* BuildDangerEffect() {
    GameObject* canvas = UiBuilder::CreateCanvas("DangerEffect", kDangerLayer)->gameObject;
    Image* vignette = UiBuilder::CreateOverlay(canvas, "dangerEffect", "danger_vignette");
    // The vignette covers the whole screen, so it must let presses through to the game.
    vignette->raycastTarget = false;
    vignette->gameObject->AddComponent<AlphaPulseLook>();
    // A blinking warning sign under the countdown.
    GameObject* area = UiBuilder::CreateElement(vignette->gameObject, "PlayArea", UiLayout::Fill())->gameObject;
    // Fitted like the HUD's play area, so the sign stays under the countdown on wide screens too.
    area->AddComponent<ColumnFit>();
    // Centred under the badge: 350 + 55 and 180 + 225 both put the middle 405 from the right edge.
    // It starts at 292, below the level label's end at 278.
    Image* sign = UiBuilder::CreateImage(area, "WarningSign", "danger_effect",
                                         UiLayout::Anchored({1.0f, 0.0f}, {-350.0f, 292.0f}, {110.0f, 110.0f}));
    sign->raycastTarget = false;
    auto* blink = sign->gameObject->AddComponent<AlphaPulseLook>();
    // Its own low point and period, so the sign blinks apart from the vignette's pulse.
    blink->low = 0.15f;
    blink->period = 0.5f;
    vignette->gameObject->SetActive(false);
    // The sign is a descendant of the vignette, so switching this one object shows or hides both.
    return vignette->gameObject;
}

} // namespace

SpriteRenderer* LevelSceneParts::CreateSprite(GameObject* parent, const std::string& name, const std::string& sprite, Vec2 position,
                                              Vec2 size, int order) {
    GameObject* obj = GameObject::Create(name, parent);
    obj->transform.SetPosition(position);
    // The order is set on the object, not on the renderer.
    obj->sortingOrder = order;
    return obj->AddComponent<SpriteRenderer>(sprite, size);
}

LevelStage LevelSceneParts::BuildStage(const std::string& backdrop) {
    LevelStage stage;
    stage.dataManager = GameObject::Create("DataManager");
    stage.dataManager->AddComponent<DataManager>();
    stage.audioManager = GameObject::Create("AudioManager");
    stage.audioManager->AddComponent<AudioManager>();

    stage.camera = GameObject::Create("Main Camera");
    stage.camera->tag = "MainCamera";
    stage.cameraComponent = stage.camera->AddComponent<Camera>();
    // Half the visible height, so the camera shows exactly the stage's height; how much width
    // shows depends on the screen.
    stage.cameraComponent->orthographicSize = stageHeight * 0.5f;
    stage.cameraComponent->backgroundColor = Palette::labBackground;
    stage.cameraAnimator = stage.camera->AddComponent<Animator>();
    // Gives the parameter a definite start: no shake until something sets it.
    stage.cameraAnimator->SetBool("isShake", false);
    stage.cameraScript = stage.camera->AddComponent<CameraScript>();
    stage.camera->AddComponent<ShakeLook>();
    // Off until a panel that wants the level blurred behind it opens.
    stage.camera->AddComponent<BlurController>()->SetEnabled(false);

    GameObject::Create("TargetFrameRate")->AddComponent<TargetFrameRate>();

    // Order -100 keeps the backdrop behind sprites with higher orders. The copy below is 0.6
    // larger each way, so 0.3 of it stands out on every side, one order further back.
    stage.background = CreateSprite(nullptr, "Background", backdrop, {0.0f, 0.0f}, {stageWidth, stageHeight}, -100);
    // A little more wall behind the stage, so a camera shake never shows past its edges, and side
    // art beside it for wide screens (two tiles a side, mirrored on the left).
    CreateSprite(nullptr, "BackgroundBleed", backdrop, {0.0f, 0.0f}, {stageWidth + 0.6f, stageHeight + 0.6f}, -101);
    // Tiles are centred at one and two stage widths to each side. The first one's inner edge lies
    // half a stage width from the centre, right where the backdrop ends.
    for (int side : {-1, 1}) {
        for (int tile = 1; tile <= 2; ++tile) {
            SpriteRenderer* art = CreateSprite(nullptr, "SideArt", "bg_lab_side", {static_cast<float>(side * tile) * stageWidth, 0.0f},
                                               {stageWidth, stageHeight + 0.6f}, -100);
            // Left tiles are mirrored, so the art runs outwards from the stage on both sides.
            art->flipX = side < 0;
        }
    }
    // The camera script gets the backdrop of the stage's true size, not the larger copy behind it.
    stage.cameraScript->rink = stage.background;
    return stage;
}

LevelShell LevelSceneParts::BuildShell(const LevelShellOptions& options, const PauseMenuFactory& pauseMenu,
                                       const GameOverMenuFactory& gameOverMenu, const LevelCompleteMenuFactory& levelCompleteMenu) {
    LevelShell shell;
    shell.hud = BuildHud(options);
    // The pause menu lives on the HUD's root, which stays on, and not on the panel it opens, which
    // starts switched off. The HUD must therefore be built first.
    shell.pauseMenu = pauseMenu ? pauseMenu(shell.hud.root) : nullptr;
    Ref<PauseMenu> pause(shell.pauseMenu);
    // Completes the button BuildHud left without a callback. This has to follow the factory call,
    // or the Ref would be empty.
    shell.hud.pauseButton->Bind("Pause", [pause] { if (pause) pause->Pause(); });
    shell.start = BuildStartPanel(options);
    shell.pause = BuildPausePanel(pause);
    // Passes the shell's own pointer by reference: the factory runs inside, and the menu it makes
    // lands in shell.gameOverMenu.
    shell.gameOver = BuildGameOverPanel(gameOverMenu, shell.gameOverMenu, options);
    shell.complete = BuildLevelCompletePanel(levelCompleteMenu, shell.levelCompleteMenu);
    shell.dangerEffect = BuildDangerEffect();

    GameObject* transitions = UiBuilder::CreateCanvas("Transitions", kTransitionLayer)->gameObject;
    // The same wipes as the front end's: the entry one fades away, the exit one rises from the
    // bottom and covers the screen whole until the next scene is there.
    Image* entry = UiBuilder::CreateOverlay(transitions, "transitionEffect", "transition_overlay");
    // The entry wipe is active from the start and covers the screen, but must not take the first
    // presses while it fades.
    entry->raycastTarget = false;
    entry->gameObject->AddComponent<TransitionOverlay>()->kind = TransitionOverlay::Kind::Entry;
    shell.transitionEffect = entry->gameObject;
    // Unlike the entry wipe, this one is not made to let presses through.
    Image* exit = UiBuilder::CreateOverlay(transitions, "transitionExitEffect", "transition_overlay");
    exit->gameObject->AddComponent<TransitionOverlay>()->kind = TransitionOverlay::Kind::Exit;
    shell.transitionExitEffect = exit->gameObject;
    // Off until a menu leaves the scene; the menus get it through transitionExitEffect below.
    shell.transitionExitEffect->SetActive(false);

    // Second pass: the menus' fields.
    if (PauseMenu* m = shell.pauseMenu) {
        // These fields can't be set by the factory, because it ran before the panels and wipes
        // existed. A null menu is skipped.
        m->pauseMenuUI = shell.pause.pauseMenuUI;
        m->transitionEffect = shell.transitionEffect;
        m->transitionExitEffect = shell.transitionExitEffect;
        m->toggleMusic = shell.pause.toggleMusic;
        m->toggleSound = shell.pause.toggleSound;
        // Added just when there is a pause menu, as it needs one to work on.
        shell.hud.root->AddComponent<FocusPause>()->pauseMenu = m;
    }
    if (GameOverMenu* m = shell.gameOverMenu) {
        // The confirmation that the EXIT GAME button's Pause call opens.
        m->exitUI = shell.gameOver.exitUI;
        m->transitionExitEffect = shell.transitionExitEffect;
    }
    if (LevelCompleteMenu* m = shell.levelCompleteMenu) {
        // The card itself, not the dimmed layer around it.
        m->LevelMenuUI = shell.complete.levelMenuUI;
        m->transitionExitEffect = shell.transitionExitEffect;
    }
    // Added with or without a pause menu, since the pause button is there in either case. The rule
    // for blocking it comes from the level's options.
    auto* gate = shell.hud.root->AddComponent<PauseButtonGate>();
    gate->pauseButton = shell.hud.pauseButton;
    gate->pauseBlock = options.pauseBlock;
    return shell;
}

void LevelSceneParts::BuildErrorScene(const std::string& message, const std::string& levelSelectionScene) {
    // The usual stage, so the error scene has its camera, managers and backdrop; no shell is
    // built.
    BuildStage();
    GameObject* canvas = UiBuilder::CreateCanvas("ErrorPanel", kEndPanelLayer)->gameObject;
    // A plain overlay without the blur component, and never switched off: the card is all this
    // scene has to offer.
    GameObject* dim = ObjectOf(UiBuilder::CreateOverlay(canvas, "Dim", "overlay_black", kDim));
    GameObject* card = CardOf(CreateCard(dim, "ErrorCard", "LEVEL UNAVAILABLE", {kCardWidth, 820.0f}));
    UiBuilder::CreateText(card, "Message", "This level could not be loaded. Please pick another one.",
                          Row(kHeaderHeight + 30.0f, {kCardWidth - 100.0f, 160.0f}), 46.0f, Palette::outline);
    // The reason given by the caller, in small type under the general message. It covers 376 to
    // 606 from the card's top, so long text has 230 to wrap in before the button at 640.
    Text* detail = UiBuilder::CreateText(card, "Detail", message, Row(kHeaderHeight + 210.0f, {kCardWidth - 100.0f, 230.0f}), 30.0f,
                                         Palette::secondary);
    detail->wrap = true;
    // There is no menu component here, so the button plays its click and loads the scene itself.
    // The scene name is captured by copy, because the parameter is gone by the time of the press.
    UiBuilder::CreateButton(card, "LevelSelectButton", "BACK TO LEVELS", "LevelSelectMenu",
                            [levelSelectionScene] {
                                SoundSwitch::PlayEffect("ButtonClickSound");
                                Engine::Get().LoadScene(levelSelectionScene);
                            },
                            Row(640.0f, {560.0f, 150.0f}));
}

} // namespace mz
