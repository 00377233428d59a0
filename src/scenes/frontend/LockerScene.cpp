// "Locker": the locker room with one locker in the middle. The open locker stands behind the items
// and their dotted outlines; the closed door lies over them. The info card sits at the top, over
// the title, so the shelves and the finger hint at the open button stay in view.
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/frontend/FrontEndParts.h"
#include "scenes/frontend/FrontEndScenes.h"
#include "ui/frontend/Locker.h"
#include "ui/frontend/PulseLook.h"
#include "ui/frontend/ShownWhileHidden.h"

namespace mz::frontend {
namespace {

// The locker pictures' top-left corner on the stage (the cabinet's centre lands at (540, 1000)).
constexpr Vec2 lockerAt{170.0f, 552.0f};

struct ItemSlot {
    const char* field;
    const char* outlineField;
    const char* sprite;
    Rect place; // stage reference pixels
};

// Shelves at y 300, 560 and 820 of the locker (x 366..574) for sanitizer, mask and shield; the
// suit hangs from the rail at y 130.
const ItemSlot itemSlots[] = {
    {"handSanitizer", "dottedHandSanitizer", "item_hand_sanitizer", {582.0f, 698.0f, 115.0f, 154.0f}},
    {"faceMask", "dottedFaceMask", "item_face_mask", {550.0f, 978.0f, 179.0f, 134.0f}},
    {"faceShield", "dottedFaceShield", "item_face_shield", {560.0f, 1213.0f, 159.0f, 159.0f}},
    {"coverAllSuit", "dottedCoverAllSuit", "item_cover_all_suit", {341.0f, 676.0f, 184.0f, 276.0f}},
};

GameObject* Picture(GameObject* parent, const std::string& name, const std::string& sprite, const Rect& r, bool shown) {
    Image* image = UiBuilder::CreateImage(parent, name, sprite, Place(r.x, r.y, r.w, r.h));
    image->raycastTarget = false;
    image->gameObject->SetActive(shown);
    return image->gameObject;
}

} // namespace

void BuildLocker(Engine&) {
    CreateSingleInstances();
    CreateCamera();
    CreateBackdrop("bg_locker_room");

    auto* locker = GameObject::Create("Locker")->AddComponent<Locker>();

    Canvas* canvas = CreateScreenCanvas();
    GameObject* root = canvas->gameObject;
    GameObject* stage = CreateStage(root);

    CreateTitle(stage, "Title", "MY LOCKER", PlaceCentre(540.0f, 200.0f, 800.0f, 120.0f), 84.0f, Palette::outline);
    // The name plate over the locker, on the stage so that it stays above the locker on any screen.
    Image* plate = UiBuilder::CreateImage(stage, "NamePlate", "name_plate", Place(330.0f, 300.0f, 420.0f, 130.0f));
    plate->raycastTarget = false;
    Text* name = UiBuilder::CreateText(plate->gameObject, "NamePlateText", "LAB SAFETY KIT", UiLayout::Fill(56.0f, 16.0f, 56.0f, 16.0f), 42.0f,
                                       Palette::secondary, true);
    name->wrap = false;
    GameObject* inside = Picture(stage, "LockerInside", "locker_open", {lockerAt.x, lockerAt.y, 640.0f, 900.0f}, true);

    GameObject* items[4] = {};
    GameObject* outlines[4] = {};
    for (int i = 0; i < 4; ++i) {
        const ItemSlot& slot = itemSlots[i];
        outlines[i] = Picture(stage, slot.outlineField, "item_outline_dotted", slot.place, true);
        items[i] = Picture(stage, slot.field, slot.sprite, slot.place, false);
    }
    GameObject* door = Picture(stage, "lockerDoor", "locker_closed", {lockerAt.x, lockerAt.y, 640.0f, 900.0f}, true);
    // The open locker's door sticks out to the left of the cabinet; it shows only while the door is open.
    inside->AddComponent<ShownWhileHidden>()->other = door;

    GameObject* open = UiBuilder::CreateButton(stage, "lockerButtonOpen", "OPEN", "OpenLocker", Call(locker, &Locker::OpenLocker),
                                               PlaceCentre(540.0f, 1620.0f, 460.0f, 150.0f))
                           ->gameObject;
    GameObject* close = UiBuilder::CreateButton(stage, "lockerButtonClose", "CLOSE", "CloseLocker",
                                                Call(locker, &Locker::CloseLocker), PlaceCentre(540.0f, 1620.0f, 460.0f, 150.0f),
                                                ButtonStyle::Secondary)
                            ->gameObject;
    close->SetActive(false);

    Text* tap = CreateTitle(stage, "tapText", "Tap OPEN to look inside!", PlaceCentre(540.0f, 1490.0f, 900.0f, 80.0f), 50.0f,
                            Palette::outline);
    tap->shadowColor = {255, 255, 255, 200};
    tap->shadowOffset = {0.0f, 3.0f};
    tap->gameObject->SetActive(false);
    // The finger's tip, (108,14) of its 256 x 256 picture, rests on the open button.
    Image* finger = UiBuilder::CreateImage(stage, "fingerTap", "finger_hint", Place(600.0f - 86.0f, 1660.0f - 11.0f, 205.0f, 205.0f));
    finger->raycastTarget = false;
    auto* tapLook = finger->gameObject->AddComponent<PulseLook>();
    tapLook->amount = 0.1f;
    tapLook->frequency = 1.6f;
    finger->gameObject->SetActive(false);

    CreateCornerButton(root, "BackButton", "icon_back", "BackButton", Call(locker, &Locker::BackButton), {0.0f, 0.0f},
                       {40.0f, 50.0f}, ButtonStyle::RoundSecondary);
    CreateCornerButton(root, "InfoButton", "icon_info", "InfoButton", Call(locker, &Locker::InfoButton), {1.0f, 0.0f},
                       {40.0f, 50.0f});

    GameObject* info = UiBuilder::CreateElement(stage, "infoUI", PlaceCentre(540.0f, 610.0f, 920.0f, 600.0f))->gameObject;
    Image* card = UiBuilder::CreatePanel(info, "Card", UiLayout::Fill());
    GameObject* c = card->gameObject;
    UiBuilder::CreateImage(c, "Header", "panel_header", OnCard(0.0f, 920.0f, 201.0f))->raycastTarget = false;
    CreateTitle(c, "InfoTitle", "YOUR LOCKER", OnCard(22.0f, 820.0f, 140.0f), 60.0f);
    CreateBodyText(c, "InfoIntro", "Finish all 18 levels of an episode to earn its protective item.", OnCard(215.0f, 820.0f, 100.0f),
                   42.0f);
    Text* empty = CreateBodyText(c, "emptyLockerText",
                                 "Your locker is still empty. Complete Episode 1 to win the hand sanitizer!",
                                 OnCard(320.0f, 820.0f, 140.0f), 42.0f);
    Text* notEmpty = CreateBodyText(c, "lockerNotEmptyText",
                                    "Great work! Your rewards are kept here. Complete more episodes to fill the dotted spaces.",
                                    OnCard(320.0f, 820.0f, 140.0f), 42.0f);
    Text* complete = CreateBodyText(c, "completePPEText", "Your protective kit is complete. The lab is safe thanks to you!",
                                    OnCard(320.0f, 820.0f, 140.0f), 42.0f);
    for (Text* t : {empty, notEmpty, complete}) {
        t->color = Palette::primary;
        t->bold = true;
        t->gameObject->SetActive(false);
    }
    UiBuilder::CreateButton(c, "CloseInfoButton", "OK", "closeInfoUI", Call(locker, &Locker::closeInfoUI),
                            OnCard(470.0f, 300.0f, 110.0f));
    info->SetActive(false);

    Overlays overlays = CreateTransitionOverlays();

    locker->transitionEffect = overlays.transitionEffect;
    locker->transitionExitEffect = overlays.transitionExitEffect;
    locker->lockerDoor = door;
    locker->lockerButtonOpen = open;
    locker->lockerButtonClose = close;
    locker->handSanitizer = items[0];
    locker->dottedHandSanitizer = outlines[0];
    locker->faceMask = items[1];
    locker->dottedFaceMask = outlines[1];
    locker->faceShield = items[2];
    locker->dottedFaceShield = outlines[2];
    locker->coverAllSuit = items[3];
    locker->dottedCoverAllSuit = outlines[3];
    locker->infoUI = info;
    locker->fingerTap = finger->gameObject;
    locker->tapText = tap->gameObject;
    locker->emptyLockerText = empty->gameObject;
    locker->lockerNotEmptyText = notEmpty->gameObject;
    locker->completePPEText = complete->gameObject;
}

} // namespace mz::frontend
