// "EpisodeSelection": the elevator hall. The elevator frame holds the floor display, the doors and
// one floor panel per episode (its card and its PLAY button); arrows beside it move the elevator.
// The info panel is three swipeable pages about the game.
#include <array>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/frontend/FrontEndParts.h"
#include "scenes/frontend/FrontEndScenes.h"
#include "ui/frontend/ElevatorDoorLook.h"
#include "ui/frontend/EpisodeManager.h"
#include "ui/frontend/SwipeMenu.h"

namespace mz::frontend {
namespace {

// The colour of the floor number on the elevator display.
constexpr Color amber{0xFF, 0xC3, 0x00, 255};
// The elevator frame's top-left corner on the stage; the art's coordinates are relative to it.
constexpr Vec2 frameAt{180.0f, 500.0f};

// One row per floor. The handler text and the load pointer travel to the button separately, and
// nothing here ties them together, so a renamed method has to be changed in both columns.
struct FloorInfo {
    const char* title;
    const char* handler;
    void (EpisodeManager::*load)();
};

// Read at floor - 1 without a range check, so the table needs a row for each floor up to
// EpisodeManager::floors.
const std::array<FloorInfo, 4> floorInfo{{
    {"1 · THE RED BUTTON", "LoadTutorialEpisode1", &EpisodeManager::LoadTutorialEpisode1},
    {"2 · MASK DELIVERY", "LoadTutorialEpisode2", &EpisodeManager::LoadTutorialEpisode2},
    {"3 · SHIELD DROP", "LoadTutorialEpisode3", &EpisodeManager::LoadTutorialEpisode3},
    {"4 · SUIT UP", "LoadTutorialEpisode4", &EpisodeManager::LoadTutorialEpisode4},
}};

struct InfoPage {
    const char* title;
    const char* picture;
    Vec2 pictureSize;
    const char* body;
};

// The length of this table sets both the swipe menu's page count and the "1 / 3" texts, so adding
// a page means adding a row and raising the array size.
const std::array<InfoPage, 3> infoPages{{
    {"WELCOME TO THE LAB", "title_logo", {300.0f, 300.0f},
     "A virus has escaped! Ride the elevator to a floor and press PLAY to start its episode. The arrows move the "
     "elevator up and down."},
    {"THREE FLOORS, THREE JOBS", "episode_card_1", {450.0f, 300.0f},
     "Floor 1: slide the tiles until the red tile presses the red button.\nFloor 2: throw the ball and bring the face "
     "masks to the sneezing staff.\nFloor 3: cut the ropes to drop the face shields."},
    {"STARS AND REWARDS", "stars_3", {420.0f, 187.0f},
     "Finish a level quickly to earn up to three stars. Complete all 18 levels of an episode to win its protective "
     "item for your locker."},
}};

// Builds the panel of one floor, counted from 1, and registers its button with the manager. The
// button and its label are appended, not stored by number, so floor n lands at index n - 1 only
// when the floors are built in ascending order, each one once.
GameObject* BuildFloor(GameObject* stage, int floor, EpisodeManager* manager) {
    const FloorInfo& info = floorInfo[floor - 1];
    GameObject* panel = UiBuilder::CreateElement(stage, "episode" + std::to_string(floor), Place(240.0f, 690.0f, 600.0f, 820.0f))
                            ->gameObject;
    Image* card = UiBuilder::CreateImage(panel, "Card", "episode_card_" + std::to_string(floor),
                                         OnCard(120.0f, 560.0f, 373.0f));
    card->raycastTarget = false;
    // The card's title band is (28,348)-(688,440) of 720 x 480.
    UiLayout band;
    // Anchors are fractions of the card, and with a size of zero the title fills exactly the span
    // between them. On the 560 x 373 card the band runs from about x 22 to 535 and y 270 to 342,
    // and it follows the card if its size changes.
    band.anchorMin = {28.0f / 720.0f, 348.0f / 480.0f};
    band.anchorMax = {688.0f / 720.0f, 440.0f / 480.0f};
    band.size = {0.0f, 0.0f};
    Text* title = UiBuilder::CreateText(card->gameObject, "CardTitle", info.title, band, 40.0f, Palette::outline, true);
    title->wrap = false;
    // The button starts with an empty label; the label object itself goes to the manager just
    // below, so its text can be set later.
    Button* play = UiBuilder::CreateButton(panel, "EPButton" + std::to_string(floor), "", info.handler,
                                           Call(manager, info.load), OnCard(560.0f, 420.0f, 140.0f));
    manager->EPButtons.emplace_back(play);
    manager->EPTexts.emplace_back(UiBuilder::LabelOf(play));
    // An episode whose screens are not built yet shows its lock in place of a blank button.
    AddComingSoonLock(panel, play, "LevelSelectionEP" + std::to_string(floor), OnCard(560.0f, 420.0f, 140.0f));
    // The floor panels share one rectangle on the stage, so each starts hidden; two active ones
    // would be drawn over each other.
    panel->SetActive(false);
    return panel;
}

// The doors take the same rectangle as the floor panels and are built after them, so that they
// cover the panel behind. Each half is 300 wide, and they meet at x = 240 + 300 = 540, the middle
// of the stage.
GameObject* BuildDoors(GameObject* stage) {
    GameObject* doors = UiBuilder::CreateElement(stage, "elevatorDoor", Place(240.0f, 690.0f, 600.0f, 820.0f))->gameObject;
    UiLayout left;
    left.anchorMin = {0.0f, 0.0f};
    left.anchorMax = {0.5f, 1.0f};
    left.size = {0.0f, 0.0f};
    // Copied for its zero size; both anchors are then replaced, so the right half begins exactly
    // where the left one ends.
    UiLayout right = left;
    right.anchorMin = {0.5f, 0.0f};
    right.anchorMax = {1.0f, 1.0f};
    UiBuilder::CreateImage(doors, "DoorLeft", "elevator_door_left", left)->raycastTarget = false;
    UiBuilder::CreateImage(doors, "DoorRight", "elevator_door_right", right)->raycastTarget = false;
    // The look sits on the parent of both halves rather than on either image, so one component
    // serves the pair.
    doors->AddComponent<ElevatorDoorLook>();
    return doors;
}

// Layers the hidden info panel from back to front: the dim, the strip that carries the pages, then
// the closing button. The button is a child of the panel and not of the strip, so moving the strip
// leaves it in place.
GameObject* BuildInfo(GameObject* root, EpisodeManager* manager) {
    GameObject* info = UiBuilder::CreateElement(root, "infoUI", UiLayout::Fill())->gameObject;
    UiBuilder::CreateOverlay(info, "Dim", "overlay_black", {255, 255, 255, 165});
    // Alpha 0 makes the strip invisible, but its raycastTarget is left as created, unlike that of
    // the pictures on the cards, because this full-screen image is what the swipe menu sits on.
    Image* strip = UiBuilder::CreateImage(info, "InfoPages", "", UiLayout::Fill(), {255, 255, 255, 0});
    auto* swipe = strip->gameObject->AddComponent<SwipeMenu>();
    swipe->totalPages = static_cast<int>(infoPages.size());
    for (std::size_t i = 0; i < infoPages.size(); ++i) {
        const InfoPage& page = infoPages[i];
        UiLayout whole;
        // Page i spans from i to i + 1 strip widths, so anchors above 1 place it outside the strip
        // on the right. With a strip 1080 wide, the second page covers 1080 to 2160, and moving
        // the strip left by one width brings it into view.
        whole.anchorMin = {static_cast<float>(i), 0.0f};
        whole.anchorMax = {static_cast<float>(i) + 1.0f, 1.0f};
        whole.size = {0.0f, 0.0f};
        GameObject* pageRoot = UiBuilder::CreateElement(strip->gameObject, "Page" + std::to_string(i + 1), whole)->gameObject;
        // Measured from the screen's centre, the card reaches from -730 to 530. The body text ends
        // 980 below the card's top and the page number takes 995 to 1065, which is 265 to 335 from
        // the centre. The closing button covers 350 to 500, so changing one height means checking
        // the others.
        Image* card = UiBuilder::CreatePanel(pageRoot, "Card", UiLayout::Center({0.0f, -100.0f}, {900.0f, 1260.0f}));
        UiBuilder::CreateImage(card->gameObject, "Header", "panel_header", OnCard(0.0f, 900.0f, 197.0f))->raycastTarget = false;
        CreateTitle(card->gameObject, "Title", page.title, OnCard(24.0f, 820.0f, 140.0f), 58.0f);
        Image* picture = UiBuilder::CreateImage(card->gameObject, "Picture", page.picture,
                                                OnCard(240.0f, page.pictureSize.x, page.pictureSize.y));
        picture->preserveAspect = true;
        picture->raycastTarget = false;
        CreateBodyText(card->gameObject, "Body", page.body, OnCard(580.0f, 800.0f, 400.0f), 44.0f);
        // The first page reads "1 / 3" followed by the swipe hint; the last one drops the hint
        // because no page follows it.
        UiBuilder::CreateText(card->gameObject, "PageNumber",
                              std::to_string(i + 1) + " / " + std::to_string(infoPages.size()) + (i + 1 < infoPages.size() ? "   swipe ›" : ""),
                              OnCard(995.0f, 600.0f, 70.0f), 38.0f, Palette::floor, true);
    }
    // The button stays put at the foot of the card while the pages slide under it.
    UiBuilder::CreateButton(info, "CloseInfoButton", "GOT IT", "CloseInfoUI", Call(manager, &EpisodeManager::CloseInfoUI),
                            UiLayout::Center({0.0f, 425.0f}, {460.0f, 150.0f}));
    info->SetActive(false);
    return info;
}

} // namespace

// Builds the hall from back to front, since later siblings lie above earlier ones. The manager
// exists before the interface because the buttons bind to it, and its references are filled in at
// the end, once the objects they point to have been made.
void BuildEpisodeSelection(Engine&) {
    CreateSingleInstances();
    CreateCamera();
    CreateBackdrop("bg_elevator_hall");

    auto* manager = GameObject::Create("EpisodeManager")->AddComponent<EpisodeManager>();

    Canvas* canvas = CreateScreenCanvas();
    GameObject* root = canvas->gameObject;
    GameObject* stage = CreateStage(root);

    // The hall's call panel stands on the stage, so it keeps its place under the title on any
    // screen shape (the backdrop is cropped to cover the screen, the stage is not).
    UiBuilder::CreateImage(stage, "CallPanel", "elevator_call_panel", Place(420.0f, 250.0f, 240.0f, 70.0f))->raycastTarget = false;
    CreateTitle(stage, "Title", "CHOOSE A FLOOR", PlaceCentre(540.0f, 150.0f, 680.0f, 110.0f), 76.0f, Palette::outline);
    UiBuilder::CreateImage(stage, "ElevatorFrame", "elevator_frame", Place(frameAt.x, frameAt.y, 720.0f, 1040.0f))
        ->raycastTarget = false;
    // Ascending order matters here: BuildFloor appends to the manager's button and text lists.
    for (int floor = 1; floor <= EpisodeManager::floors; ++floor) {
        GameObject* panel = BuildFloor(stage, floor, manager);
        // The manager keeps one named field per floor, and the default branch takes floor 4. A
        // further floor would need its own field and case as well as a row in floorInfo.
        switch (floor) {
        case 1: manager->episode1 = panel; break;
        case 2: manager->episode2 = panel; break;
        case 3: manager->episode3 = panel; break;
        default: manager->episode4 = panel; break;
        }
    }
    GameObject* doors = BuildDoors(stage);
    UiBuilder::CreateImage(stage, "ElevatorDisplay", "elevator_display", Place(frameAt.x + 200.0f, frameAt.y + 42.0f, 320.0f, 120.0f))
        ->raycastTarget = false;
    // The display covers x 380 to 700 and y 542 to 662. The number is centred at (578, 602):
    // halfway down, but 38 pixels right of the display's middle.
    Text* floorNumber = UiBuilder::CreateText(stage, "elevatorText", "0",
                                              PlaceCentre(frameAt.x + 200.0f + 198.0f, frameAt.y + 42.0f + 60.0f, 180.0f, 100.0f),
                                              84.0f, amber, true);
    floorNumber->wrap = false;

    // The lambda captures by reference, which is fine because it runs only inside this function.
    // What the button keeps is the result of Call, which holds its own Ref to the manager.
    auto arrow = [&](const std::string& name, const std::string& handler, void (EpisodeManager::*op)(), float cy, float angle) {
        Image* face = UiBuilder::CreateImage(stage, name, "elevator_button", PlaceCentre(990.0f, cy, 150.0f, 150.0f));
        // Both arrows use the same picture; the down arrow is that picture turned by 180.
        face->gameObject->transform.SetLocalRotation(angle);
        auto* button = face->gameObject->AddComponent<Button>();
        button->Bind(handler, Call(manager, op));
        return button;
    };
    // With a side of 150, the up arrow ends at y 1005 and the down arrow starts at 1035. Both
    // start at x 915, just right of the frame's edge at 900.
    Button* up = arrow("elevatorButtonUp", "ButtonClickUp", &EpisodeManager::ButtonClickUp, 930.0f, 0.0f);
    Button* down = arrow("elevatorButtonDown", "ButtonClickDown", &EpisodeManager::ButtonClickDown, 1110.0f, 180.0f);

    UiBuilder::CreateButton(stage, "StoryButton", "STORY", "Story", Call(manager, &EpisodeManager::Story),
                            PlaceCentre(300.0f, 1720.0f, 400.0f, 150.0f), ButtonStyle::Secondary);
    UiBuilder::CreateButton(stage, "LockerButton", "LOCKER", "Locker", Call(manager, &EpisodeManager::Locker),
                            PlaceCentre(780.0f, 1720.0f, 400.0f, 150.0f));
    // The corner buttons hang from the canvas and not from the stage, so they keep to the edges of
    // the play area when the screen is not 1080 x 1920.
    CreateCornerButton(root, "BackButton", "icon_back", "BackButton", Call(manager, &EpisodeManager::BackButton), {0.0f, 0.0f},
                       {40.0f, 50.0f}, ButtonStyle::RoundSecondary);
    CreateCornerButton(root, "InfoButton", "icon_info", "InfoButton", Call(manager, &EpisodeManager::InfoButton), {1.0f, 0.0f},
                       {40.0f, 50.0f});

    // Built after the stage and the corner buttons, so that the open panel and its dim lie over
    // them.
    GameObject* info = BuildInfo(root, manager);
    Overlays overlays = CreateTransitionOverlays();

    manager->transitionEffect = overlays.transitionEffect;
    manager->transitionExitEffect = overlays.transitionExitEffect;
    manager->elevatorDoor = doors;
    manager->infoUI = info;
    manager->elevatorButtonUp = up;
    manager->elevatorButtonDown = down;
    manager->elevatorText = floorNumber;
}

} // namespace mz::frontend
