// "MainMenu": the title screen with the turning tube opener, the play and settings buttons, the
// settings dialog with the music and sound switches and the progress reset, the exit confirmation,
// and the promotional poster that the share button captures.
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "scenes/frontend/FrontEndParts.h"
#include "scenes/frontend/FrontEndScenes.h"
#include "ui/frontend/MainMenu.h"
#include "ui/frontend/PulseLook.h"
#include "ui/frontend/ShareButton.h"

namespace mz::frontend {
namespace {

// A row of the settings dialog: an icon badge, a name and the switch.
Toggle* SwitchRow(GameObject* card, float top, const std::string& icon, const std::string& label, const std::string& field,
                  const std::string& handler, std::function<void()> onChange) {
    // With OnCard's last argument as the offset from the card's middle, the badge covers -360 to
    // -240, the label -210 to 150 and the switch 160 to 360. The row is thus 720 wide, and a
    // longer label has only 10 to spare before the switch.
    Image* badge = UiBuilder::CreateImage(card, label + "Badge", "button_round", OnCard(top, 120.0f, 120.0f, -300.0f));
    badge->raycastTarget = false;
    UiBuilder::CreateImage(badge->gameObject, "Icon", icon, UiLayout::Center({0.0f, -6.0f}, {80.0f, 80.0f}))->raycastTarget = false;
    UiBuilder::CreateText(card, label + "Label", label, OnCard(top, 360.0f, 120.0f, -30.0f), 56.0f, Palette::outline, true,
                          TextAnchor::MiddleLeft);
    // The lambda drops the switch's new value because the menu's handlers take no argument, so a
    // handler that needs the state must get it elsewhere. The switch is 100 high in a row of 120,
    // hence the 10 added to top.
    return UiBuilder::CreateToggle(card, field, handler, [onChange](bool) { onChange(); },
                                   OnCard(top + 10.0f, 200.0f, 100.0f, 260.0f), true);
}

// The poster shown instead of the menu while the promotional screenshot is taken.
GameObject* BuildPromotionPoster() {
    // A canvas of its own lets the whole poster be switched on and off through one root, apart
    // from the menu's canvas. It also needs its own background and stage for that reason.
    Canvas* poster = UiBuilder::CreateCanvas("promotionCanvasSS", 50);
    GameObject* root = poster->gameObject;
    Image* posterBackground = UiBuilder::CreateOverlay(root, "PosterBackground", "bg_menu");
    posterBackground->raycastTarget = false;
    posterBackground->coverArea = true;
    GameObject* stage = CreateStage(root, "PosterStage");
    UiBuilder::CreateImage(stage, "PosterLogo", "title_logo", PlaceCentre(540.0f, 520.0f, 520.0f, 520.0f));
    CreateTitle(stage, "PosterTitle", "MIZZARA", PlaceCentre(540.0f, 880.0f, 1000.0f, 180.0f), 160.0f);
    CreateTitle(stage, "PosterTagline", "Slide, throw and cut your way\nto a virus-free lab!",
                PlaceCentre(540.0f, 1030.0f, 960.0f, 150.0f), 54.0f);
    for (int i = 0; i < 3; ++i) {
        // The card centres fall at 220, 540 and 860. At 300 wide each, the cards span 70 to 1010
        // with gaps of 20, centred on 540 like the rest of the poster.
        float cx = 220.0f + 320.0f * static_cast<float>(i);
        UiBuilder::CreateImage(stage, "PosterCard" + std::to_string(i + 1), "episode_card_" + std::to_string(i + 1),
                               PlaceCentre(cx, 1270.0f, 300.0f, 200.0f));
    }
    UiBuilder::CreateImage(stage, "PosterStars", "stars_3", PlaceCentre(540.0f, 1470.0f, 360.0f, 160.0f));
    Image* pill = UiBuilder::CreateImage(stage, "PosterStore", "button_primary", PlaceCentre(540.0f, 1680.0f, 720.0f, 180.0f));
    pill->sliceBorder = 72.0f;
    CreateTitle(pill->gameObject, "PosterStoreText", "FREE ON GOOGLE PLAY", UiLayout::Fill(30.0f, 10.0f, 30.0f, 40.0f), 58.0f);
    // Hidden from the start; the returned root is what BuildMainMenu hands to the ShareButton
    // script, which works with it from then on.
    root->SetActive(false);
    return root;
}

} // namespace

void BuildMainMenu(Engine&) {
    CreateSingleInstances();
    CreateCamera();
    CreateBackdrop("bg_menu");

    // Both scripts are made before any button, since each Call below binds to one of these
    // pointers. Their fields stay unset until the end of the function.
    auto* menu = GameObject::Create("MainMenu")->AddComponent<MainMenu>();
    auto* share = GameObject::Create("ShareButton")->AddComponent<ShareButton>();

    Canvas* canvas = CreateScreenCanvas();
    GameObject* root = canvas->gameObject;
    GameObject* stage = CreateStage(root);

    Image* logo = UiBuilder::CreateImage(stage, "TitleLogo", "title_logo", PlaceCentre(540.0f, 580.0f, 470.0f, 470.0f));
    logo->raycastTarget = false;
    auto* breathe = logo->gameObject->AddComponent<PulseLook>();
    breathe->amount = 0.04f;
    breathe->frequency = 0.4f;
    // Nothing here animates the opener, unlike the logo with its PulseLook; the menu script
    // receives it as circleTubeOpener.
    Image* opener = UiBuilder::CreateImage(stage, "circleTubeOpener", "tube_opener", PlaceCentre(868.0f, 330.0f, 230.0f, 230.0f));
    opener->raycastTarget = false;
    CreateTitle(stage, "Title", "MIZZARA", PlaceCentre(540.0f, 930.0f, 1000.0f, 180.0f), 150.0f);
    CreateTitle(stage, "Tagline", "Keep the lab safe from the virus!", PlaceCentre(540.0f, 1045.0f, 960.0f, 80.0f), 50.0f);

    // The handler is given twice, as a name and as a callable, so a renamed method has to be
    // changed in both places.
    UiBuilder::CreateButton(stage, "PlayButton", "PLAY", "StartGame", Call(menu, &MainMenu::StartGame),
                            PlaceCentre(540.0f, 1270.0f, 620.0f, 190.0f));
    UiBuilder::CreateButton(stage, "SettingsButton", "SETTINGS", "SettingsGame", Call(menu, &MainMenu::SettingsGame),
                            PlaceCentre(540.0f, 1480.0f, 520.0f, 150.0f), ButtonStyle::Secondary);
    // The corner buttons hang on the canvas root and not on the stage, so they follow the screen's
    // corners: {0, 1} is the lower left and {1, 1} the lower right.
    CreateCornerButton(root, "ExitButton", "icon_exit", "Pause", Call(menu, &MainMenu::Pause), {0.0f, 1.0f}, {50.0f, 50.0f},
                       ButtonStyle::RoundSecondary);
    CreateCornerButton(root, "ShareGameButton", "icon_share", "PromotionScreenshotPress",
                       Call(share, &ShareButton::PromotionScreenshotPress), {1.0f, 1.0f}, {50.0f, 50.0f});

    GameObject* settings = CreateDialog(root, "SettingsUI", "SETTINGS", {860.0f, 1000.0f});
    GameObject* settingsCard = CardOf(settings);
    // The rows take 220 to 340 and 380 to 500 of the 1000-high card, and the two buttons 590 to
    // 740 and 790 to 940. Another row would need a taller card or moved buttons.
    Toggle* music = SwitchRow(settingsCard, 220.0f, "icon_music", "Music", "toggleMusic", "Toggle_Music",
                              Call(menu, &MainMenu::Toggle_Music));
    Toggle* sound = SwitchRow(settingsCard, 380.0f, "icon_sound", "Sound", "toggleSound", "Toggle_Sound",
                              Call(menu, &MainMenu::Toggle_Sound));
    // This button is bound to DeleteUIPause and not to ResetScore, which is bound to the confirm
    // button of the next dialog, so that one tap here is not the final step.
    UiBuilder::CreateButton(settingsCard, "ResetButton", "RESET PROGRESS", "DeleteUIPause", Call(menu, &MainMenu::DeleteUIPause),
                            OnCard(590.0f, 620.0f, 150.0f), ButtonStyle::Danger);
    UiBuilder::CreateButton(settingsCard, "CloseSettingsButton", "DONE", "SettingsClose", Call(menu, &MainMenu::SettingsClose),
                            OnCard(790.0f, 420.0f, 150.0f));

    GameObject* reset = CreateDialog(root, "deleteAllUI", "START OVER?", {860.0f, 760.0f});
    GameObject* resetCard = CardOf(reset);
    CreateBodyText(resetCard, "ResetText",
                   "Every star, every unlocked episode and every hint will be erased. This cannot be undone.",
                   OnCard(190.0f, 740.0f, 260.0f));
    // Offsets of -190 and 190 with a width of 340 put the pair at -360 to -20 and 20 to 360, which
    // leaves 40 between the destructive choice and the way back.
    UiBuilder::CreateButton(resetCard, "ConfirmResetButton", "RESET", "ResetScore", Call(menu, &MainMenu::ResetScore),
                            OnCard(540.0f, 340.0f, 140.0f, -190.0f), ButtonStyle::Danger);
    UiBuilder::CreateButton(resetCard, "CancelResetButton", "CANCEL", "DeleteUIPResume", Call(menu, &MainMenu::DeleteUIPResume),
                            OnCard(540.0f, 340.0f, 140.0f, 190.0f), ButtonStyle::Secondary);

    // The corner exit button is bound to Pause; ExitGame is bound only to the confirm button in
    // this dialog.
    GameObject* exitPanel = CreateDialog(root, "pauseExitUI", "LEAVE THE LAB?", {860.0f, 700.0f});
    GameObject* exitCard = CardOf(exitPanel);
    CreateBodyText(exitCard, "ExitText", "Do you really want to close Mizzara?", OnCard(200.0f, 740.0f, 200.0f));
    UiBuilder::CreateButton(exitCard, "ConfirmExitButton", "EXIT", "ExitGame", Call(menu, &MainMenu::ExitGame),
                            OnCard(480.0f, 340.0f, 140.0f, -190.0f), ButtonStyle::Danger);
    UiBuilder::CreateButton(exitCard, "StayButton", "STAY", "Resume", Call(menu, &MainMenu::Resume),
                            OnCard(480.0f, 340.0f, 140.0f, 190.0f));

    GameObject* poster = BuildPromotionPoster();
    Overlays overlays = CreateTransitionOverlays();

    // The objects exist only now, so the scripts' fields are filled last. A new dialog or switch
    // that a script works with needs its own line here.
    menu->pauseExitUI = exitPanel;
    menu->deleteAllUI = reset;
    menu->transitionEffect = overlays.transitionEffect;
    menu->transitionExitEffect = overlays.transitionExitEffect;
    menu->circleTubeOpener = opener->gameObject;
    menu->SettingsUI = settings;
    // Since SwitchRow passes no value on, these pointers are the menu's link to the switches
    // themselves.
    menu->toggleMusic = music;
    menu->toggleSound = sound;
    // The share script needs both sides of the swap: the poster's root to show and the menu's
    // canvas that it stands in for.
    share->promotionCanvasSS = poster;
    share->origCanvas = canvas;
}

} // namespace mz::frontend
