// "LevelSelectionEP1" to "LevelSelectionEP3": a card with the episode's 18 level buttons in a
// grid of three columns, each with its row of stars under it; the tutorial and locker buttons;
// a share button for the stars; the one-time congratulation panel with the episode's reward.
#include <algorithm>
#include <array>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/frontend/FrontEndParts.h"
#include "scenes/frontend/FrontEndScenes.h"
#include "scenes/frontend/ShareControls.h"
#include "ui/frontend/LevelSelectionMenu.h"

namespace mz::frontend {
namespace {

// What differs between the episodes on this screen. rewardSize is the box for the reward picture,
// which keeps its own proportions inside it.
struct EpisodeLook {
    const char* subtitle;
    const char* reward;
    Vec2 rewardSize;
    const char* congratulation;
};

// Read at episode - 1, so the order of the rows is the order of the episodes.
const std::array<EpisodeLook, 3> episodeLooks{{
    {"THE RED BUTTON", "item_hand_sanitizer", {210.0f, 280.0f},
     "You finished all 18 levels of Episode 1! The hand sanitizer is now in your locker."},
    {"MASK DELIVERY", "item_face_mask", {320.0f, 240.0f},
     "You finished all 18 levels of Episode 2! The face mask is now in your locker."},
    {"SHIELD DROP", "item_face_shield", {280.0f, 280.0f},
     "You finished all 18 levels of Episode 3! The face shield is now in your locker. The lab is safe!"},
}};

// Chooses the manager type for the episode and returns it through the shared base, so the rest of
// the scene is built the same way for each. Any number other than 2 or 3 gets LevelManager.
LevelSelectionMenu* AddManager(GameObject* obj, int episode) {
    switch (episode) {
    case 2: return obj->AddComponent<EP2LevelManager>();
    case 3: return obj->AddComponent<EP3LevelManager>();
    default: return obj->AddComponent<LevelManager>();
    }
}

// Builds the reward dialog, hidden at first because CreateDialog's default is not shown. The title
// is left empty so that no band is made: the ribbon takes its place, starting 90 pixels above the
// card's top edge and ending 167 below it.
GameObject* BuildCongratulation(GameObject* root, LevelSelectionMenu* manager, const EpisodeLook& look) {
    GameObject* panel = CreateDialog(root, "CongratsLevelCompleteUI", "", {900.0f, 1160.0f});
    GameObject* card = CardOf(panel);
    Image* ribbon = UiBuilder::CreateImage(card, "Ribbon", "congrats_ribbon", OnCard(-90.0f, 880.0f, 257.0f));
    ribbon->raycastTarget = false;
    CreateTitle(ribbon->gameObject, "RibbonText", "WELL DONE!", UiLayout::Fill(100.0f, 70.0f, 100.0f, 90.0f), 72.0f);
    // The contents are stacked by fixed offsets. The tallest reward, 280, ends at 510, the stars
    // take 520 to 653, the text 670 to 900 and the buttons 950 to 1090 on a card 1160 high. A
    // taller reward would run into the stars.
    Image* reward = UiBuilder::CreateImage(card, "Reward", look.reward, OnCard(230.0f, look.rewardSize.x, look.rewardSize.y));
    reward->preserveAspect = true;
    reward->raycastTarget = false;
    UiBuilder::CreateImage(card, "RewardStars", "stars_3", OnCard(520.0f, 300.0f, 133.0f))->raycastTarget = false;
    CreateBodyText(card, "CongratsText", look.congratulation, OnCard(670.0f, 780.0f, 230.0f), 44.0f);
    // The close button keeps a Ref to the panel and tests it before use, as the handler may run
    // when the panel is gone.
    Ref<GameObject> self(panel);
    UiBuilder::CreateButton(card, "CloseCongratsButton", "GREAT!", "CloseCongrats",
                            [self] {
                                if (self) self->SetActive(false);
                            },
                            OnCard(950.0f, 340.0f, 140.0f, 190.0f));
    // The offsets of 190 to either side put this button at -360 to -20 from the card's middle and
    // the other at 20 to 360, leaving a gap of 40.
    UiBuilder::CreateButton(card, "CongratsLockerButton", "LOCKER", "LockerDirect",
                            Call(manager, &LevelSelectionMenu::LockerDirect), OnCard(950.0f, 340.0f, 140.0f, -190.0f),
                            ButtonStyle::Secondary);
    return panel;
}

} // namespace

// Builds the screen from back to front, filling the manager's lists on the way and its remaining
// references at the end. The episode is expected to be 1 to 3.
void BuildLevelSelection(Engine&, int episode) {
    // The clamp only keeps the table index in range. The title and the scene names below use the
    // episode number as it was passed.
    const EpisodeLook& look = episodeLooks[std::clamp(episode, 1, 3) - 1];
    CreateSingleInstances();
    CreateCamera();
    CreateBackdrop("bg_lab");

    LevelSelectionMenu* manager = AddManager(GameObject::Create("LevelManager"), episode);
    // These are picture names, not loaded images; "stars_0", the look of a level without stars, is
    // set directly on each row below.
    manager->star1 = "stars_1";
    manager->star2 = "stars_2";
    manager->star3 = "stars_3";

    Canvas* canvas = CreateScreenCanvas();
    GameObject* root = canvas->gameObject;
    GameObject* stage = CreateStage(root);

    CreateTitle(stage, "Title", "EPISODE " + std::to_string(episode), PlaceCentre(540.0f, 150.0f, 700.0f, 110.0f), 84.0f,
                Palette::outline);
    UiBuilder::CreateText(stage, "Subtitle", look.subtitle, PlaceCentre(540.0f, 240.0f, 700.0f, 70.0f), 46.0f, Palette::primary,
                          true);
    // The card holds six rows of three: a button with its stars hanging from its lower edge.
    constexpr float cardTop = 290.0f;
    constexpr float cardHeight = 1360.0f;
    // From a button's top, its stars end at 140 - 20 + 67 = 187, so a pitch of 211 leaves 24
    // pixels before the next row's button.
    constexpr float rowPitch = 211.0f;
    constexpr float buttonSide = 140.0f;
    constexpr Vec2 starRow{150.0f, 67.0f};
    constexpr float starOverlap = 20.0f; // reference pixels of the stars over the button's edge
    // Centres the whole block of rows in the card. The block is 5 * 211 + 140 + 67 - 20 = 1242
    // high, which leaves 118 of the card's 1360, so the first row starts at 290 + 59 = 349. The
    // last stars end at 1591, again 59 above the card's lower edge at 1650.
    const float firstTop = cardTop + (cardHeight - (5.0f * rowPitch + buttonSide + starRow.y - starOverlap)) * 0.5f;
    UiBuilder::CreatePanel(stage, "LevelCard", PlaceCentre(540.0f, cardTop + cardHeight * 0.5f, 1000.0f, cardHeight))->raycastTarget = false;

    // Fills the grid row by row. Level 5 has k = 4, so it lies in the middle column at x 540 and
    // in the second row at y 349 + 211 = 560. Level 18 has k = 17 and lies at x 840, y 1404.
    for (int k = 0; k < levelsPerEpisode; ++k) {
        const int level = k + 1;
        const float cx = 540.0f + 300.0f * static_cast<float>(k % 3 - 1);
        const float top = firstTop + rowPitch * static_cast<float>(k / 3);
        // Call only fits handlers without arguments, so the level buttons use their own lambda
        // with the same guard. It copies the level, because the loop has moved on by the time the
        // button is pressed.
        Ref<LevelSelectionMenu> target(manager);
        const UiLayout place = PlaceCentre(cx, top + buttonSide * 0.5f, buttonSide, buttonSide);
        Button* button = UiBuilder::CreateButton(stage, "Level" + std::to_string(level), "",
                                                 "LoadLevel(" + std::to_string(level) + ")",
                                                 [target, level] {
                                                     if (target) target->LoadLevel(level);
                                                 },
                                                 place, ButtonStyle::Level);
        Text* label = UiBuilder::LabelOf(button);
        if (label) label->fontSize = 60.0f;
        // Uses the same rectangle as the button, and a scene name such as "EP2Level5".
        AddComingSoonLock(stage, button, "EP" + std::to_string(episode) + "Level" + std::to_string(level), place, true);
        // The stars hang from the button's lower edge like a badge.
        Image* stars = UiBuilder::CreateImage(stage, "Stars" + std::to_string(level), "stars_0",
                                              PlaceCentre(cx, top + buttonSide - starOverlap + starRow.y * 0.5f, starRow.x, starRow.y));
        // The stars overlap the button's lower 20 pixels, so they must let presses through to it.
        stars->raycastTarget = false;
        // The three lists run in parallel: level n is at index n - 1 in each. The label is added
        // even if it is null, because skipping it would shift the later entries.
        manager->buttons.emplace_back(button);
        manager->levelTexts.emplace_back(label);
        manager->stars.emplace_back(stars);
    }

    // Shared by the button and its lock so that the two coincide. Its top edge is at 1700, 50
    // below the card.
    const UiLayout tutorialPlace = PlaceCentre(300.0f, 1775.0f, 420.0f, 150.0f);
    Button* tutorial = UiBuilder::CreateButton(stage, "TutorialButton", "TUTORIAL", "Tutorial", Call(manager, &LevelSelectionMenu::Tutorial),
                                               tutorialPlace, ButtonStyle::Secondary);
    AddComingSoonLock(stage, tutorial, "TutorialEP" + std::to_string(episode), tutorialPlace);
    UiBuilder::CreateButton(stage, "LockerButton", "LOCKER", "LockerDirect", Call(manager, &LevelSelectionMenu::LockerDirect),
                            PlaceCentre(780.0f, 1775.0f, 420.0f, 150.0f));
    CreateCornerButton(root, "BackButton", "icon_back", "BackButton", Call(manager, &LevelSelectionMenu::BackButton),
                       {0.0f, 0.0f}, {40.0f, 50.0f}, ButtonStyle::RoundSecondary);
    // Mirrors the back button: the same 150 square, 40 from the side and 50 from the top, but
    // anchored to the right edge of the same play area.
    AddScoreShareButton(PlayAreaOf(root), UiLayout::Anchored({1.0f, 0.0f}, {-40.0f, 50.0f}, {150.0f, 150.0f}));

    // Made after the stage and the corner buttons, so the dialog and its dim cover them when it is
    // shown.
    GameObject* congrats = BuildCongratulation(root, manager, look);
    Overlays overlays = CreateTransitionOverlays();

    // Handed over last, because the overlays and the panel do not exist until this point.
    manager->transitionEffect = overlays.transitionEffect;
    manager->transitionExitEffect = overlays.transitionExitEffect;
    manager->CongratsLevelCompleteUI = congrats;
}

} // namespace mz::frontend
