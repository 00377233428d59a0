/*
 * Supplies the building blocks that the scene builders assemble into a screen. Three canvases with
 * fixed drawing orders keep the backdrop behind, the screen's own interface in the middle and the
 * transition overlays in front. Inside a canvas, what is built later lies above what was built
 * earlier, so the order of calls decides what covers what. Elements go either on a fixed-size
 * centred stage or in the play area that follows the screen's edges. The helpers return plain
 * pointers into the object tree, which callers use to add children or to fill in a manager's
 * fields.
 */
#include "scenes/frontend/FrontEndParts.h"

#include <algorithm>

#include "core/AudioManager.h"
#include "core/DataManager.h"
#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "levels/looks/ShakeLook.h"
#include "ui/frontend/LockedUntilBuilt.h"
#include "ui/frontend/MirroredImage.h"
#include "ui/frontend/PortraitColumn.h"
#include "ui/frontend/TransitionOverlay.h"

namespace mz::frontend {
namespace {
// White at partial alpha, so the overlay picture keeps its own colour and only becomes
// see-through.
constexpr Color dimColour{255, 255, 255, 165};
constexpr Color titleShadow{0x1D, 0x35, 0x57, 110};
} // namespace

void CreateSingleInstances() {
    GameObject::Create("DataManager")->AddComponent<DataManager>();
    GameObject::Create("AudioManager")->AddComponent<AudioManager>();
}

// The camera is found by its tag elsewhere only if the tag is set here, so the object's name and
// its tag are separate settings.
GameObject* CreateCamera(float orthographicSize) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographicSize = orthographicSize;
    cam->AddComponent<Animator>();
    cam->AddComponent<ShakeLook>()->amplitude = 0.1f;
    return cam;
}

// Creates the side tiles first and the main picture last, so the picture covers the few pixels
// where they overlap. The tiles are then handed to BackdropFit together with the picture it sits
// on.
Canvas* CreateBackdrop(const std::string& sprite) {
    Canvas* canvas = UiBuilder::CreateCanvas("Backdrop", backdropOrder);
    // Side art for wide screens: two tiles each side of the column, mirrored on the left.
    const std::string sideArt = sprite == "bg_menu" ? "bg_menu_side" : sprite == "bg_lab" ? "bg_lab_side" : "bg_room_side";
    // Kept as Refs and not plain pointers, because the list lives on in BackdropFit after this
    // function returns.
    std::vector<Ref<GameObject>> sides;
    for (int side : {-1, 1}) {
        for (int tile = 0; tile < 2; ++tile) {
            // A few reference pixels over the column, so no seam shows where they meet.
            const float x = static_cast<float>(side) * (1076.0f + 1080.0f * static_cast<float>(tile));
            // The first tile is centred at 1076 and spans 536 to 1616, 4 pixels inside the
            // column's edge at 540. The second is centred at 2156 and continues from 1616 to 2696.
            // The left side has the same numbers negated.
            RectTransform* rect = UiBuilder::CreateElement(canvas->gameObject, "SideArt", UiLayout::Center({x, 0.0f}, {1080.0f, 1920.0f}));
            // Mirroring the left tiles turns the same edge of the art towards the column on both
            // sides.
            Image* art = side < 0 ? rect->gameObject->AddComponent<MirroredImage>(sideArt) : rect->gameObject->AddComponent<Image>(sideArt);
            art->raycastTarget = false;
            sides.emplace_back(rect->gameObject);
        }
    }
    Image* picture = UiBuilder::CreateOverlay(canvas->gameObject, "Background", sprite);
    picture->raycastTarget = false;
    picture->coverArea = true;
    // The list is moved into the component, so it is empty or unspecified here afterwards and must
    // not be used again.
    picture->gameObject->AddComponent<BackdropFit>()->sides = std::move(sides);
    return canvas;
}

Canvas* CreateScreenCanvas(const std::string& name) { return UiBuilder::CreateCanvas(name, screenOrder); }

// Finds the area by name and creates it only when there is none, so repeated calls with one parent
// share a single element. A null parent gives null.
GameObject* PlayAreaOf(GameObject* parent) {
    if (!parent) return nullptr;
    if (GameObject* area = parent->FindChild("PlayArea")) return area;
    // Made when first asked for, so it lies above what the screen built before it.
    GameObject* area = UiBuilder::CreateElement(parent, "PlayArea", UiLayout::Fill())->gameObject;
    area->AddComponent<ColumnFit>();
    return area;
}

// The size is fixed and does not stretch with the canvas, so a child at (540, 960) stays at the
// canvas's centre on any screen shape.
GameObject* CreateStage(GameObject* canvas, const std::string& name) {
    return UiBuilder::CreateElement(canvas, name, UiLayout::Center({}, {1080.0f, 1920.0f}))->gameObject;
}

// Both overlays ignore presses, so the screen below can be used while the entry one is still
// showing. Only the exit overlay starts inactive; activating it is left to whoever receives the
// returned pair.
Overlays CreateTransitionOverlays(const std::string& exitName) {
    Canvas* canvas = UiBuilder::CreateCanvas("TransitionCanvas", overlayOrder);
    Overlays o;
    Image* entry = UiBuilder::CreateOverlay(canvas->gameObject, "transitionEffect", "transition_overlay");
    entry->raycastTarget = false;
    entry->gameObject->AddComponent<TransitionOverlay>()->kind = TransitionOverlay::Kind::Entry;
    o.transitionEffect = entry->gameObject;
    Image* exit = UiBuilder::CreateOverlay(canvas->gameObject, exitName, "transition_overlay");
    exit->raycastTarget = false;
    exit->gameObject->AddComponent<TransitionOverlay>()->kind = TransitionOverlay::Kind::Exit;
    exit->gameObject->SetActive(false);
    o.transitionExitEffect = exit->gameObject;
    return o;
}

// The position is that of the top-left corner, unlike in PlaceCentre: Place(915, 855, 150, 150)
// and PlaceCentre(990, 930, 150, 150) describe the same square.
UiLayout Place(float x, float y, float w, float h) { return UiLayout::Anchored({0.0f, 0.0f}, {x, y}, {w, h}); }

UiLayout PlaceCentre(float cx, float cy, float w, float h) {
    UiLayout l;
    l.anchorMin = l.anchorMax = {0.0f, 0.0f};
    l.pivot = {0.5f, 0.5f};
    l.position = {cx, cy};
    l.size = {w, h};
    return l;
}

// Builds everything while the root is still active and applies the shown flag last, on both ways
// out. The caller adds its own content to the card, which it gets through CardOf.
GameObject* CreateDialog(GameObject* parent, const std::string& name, const std::string& title, Vec2 cardSize, bool shown,
                         bool dim) {
    GameObject* root = UiBuilder::CreateElement(parent, name, UiLayout::Fill())->gameObject;
    // Made before the card so that it lies behind it. Its raycastTarget stays as created, because
    // the dim has to catch the presses meant for what is underneath.
    if (dim) UiBuilder::CreateOverlay(root, "Dim", "overlay_black", dimColour);
    Image* card = UiBuilder::CreatePanel(root, "Card", UiLayout::Center({}, cardSize));
    if (title.empty()) {
        root->SetActive(shown);
        return root;
    }
    // The look of every card of the game, the level's panels too: one band height, the title in
    // capitals at 72 reference pixels.
    const float bandHeight = std::min(140.0f * cardSize.x / 640.0f, 166.0f);
    // The band grows with the card's width up to a cap: a card 640 wide gets 140, one 720 wide
    // gets 157.5, and from about 759 on it stays at 166.
    UiBuilder::CreateImage(card->gameObject, "Header", "panel_header",
                           UiLayout::Anchored({0.5f, 0.0f}, {0.0f, 0.0f}, {cardSize.x, bandHeight}), Palette::white)
        ->raycastTarget = false;
    // A child of the card, not of the band, and created after it so that the text is drawn on top.
    // It leaves 40 pixels free on each side.
    CreateTitle(card->gameObject, "Title", title, UiLayout::Anchored({0.5f, 0.0f}, {0.0f, 18.0f}, {cardSize.x - 80.0f, 110.0f}), 72.0f);
    root->SetActive(shown);
    return root;
}

// Relies on the child name "Card" given in CreateDialog; the two must change together.
GameObject* CardOf(GameObject* dialog) { return dialog ? dialog->FindChild("Card") : nullptr; }

Text* CreateBodyText(GameObject* parent, const std::string& name, const std::string& text, const UiLayout& layout,
                     float fontSize) {
    Text* t = UiBuilder::CreateText(parent, name, text, layout, fontSize, Palette::outline);
    t->wrap = true;
    return t;
}

GameObject* CreateSpeechBubble(GameObject* parent, const std::string& name, const std::string& text, const UiLayout& layout,
                               bool tailRight) {
    RectTransform* rect = UiBuilder::CreateElement(parent, name, layout);
    Image* bubble = tailRight ? rect->gameObject->AddComponent<MirroredImage>("speech_bubble")
                              : rect->gameObject->AddComponent<Image>("speech_bubble");
    bubble->raycastTarget = false;
    // The text area of the picture is (40,36)-(472,228) of 512 x 320.
    UiLayout area;
    // The margins are equal, 40 on the left and 512 - 472 = 40 on the right, so mirroring the
    // bubble does not shift its text area.
    area.anchorMin = {40.0f / 512.0f, 36.0f / 320.0f}; // the same from either side
    area.anchorMax = {472.0f / 512.0f, 228.0f / 320.0f};
    area.size = {0.0f, 0.0f};
    Text* words = UiBuilder::CreateText(bubble->gameObject, "Text", text, area, 40.0f, Palette::outline, true);
    words->wrap = true;
    return bubble->gameObject;
}

Button* CreateCornerButton(GameObject* parent, const std::string& name, const std::string& icon, const std::string& handler,
                           std::function<void()> onClick, Vec2 anchor, Vec2 inset, ButtonStyle style) {
    // The inset always points inwards: an inset of 40 becomes 40 at anchor 0 and -40 at anchor 1.
    // At exactly 0.5 the inset on that axis is ignored and the button is centred.
    Vec2 position{anchor.x < 0.5f ? inset.x : (anchor.x > 0.5f ? -inset.x : 0.0f),
                  anchor.y < 0.5f ? inset.y : (anchor.y > 0.5f ? -inset.y : 0.0f)};
    return UiBuilder::CreateIconButton(PlayAreaOf(parent), name, icon, handler, std::move(onClick),
                                       UiLayout::Anchored(anchor, position, {150.0f, 150.0f}), style);
}

// The lock is a sibling created after the control, and callers pass the control's own layout so
// that it lands exactly over it.
void AddComingSoonLock(GameObject* parent, Selectable* control, const std::string& scene, const UiLayout& layout, bool square) {
    Image* look = UiBuilder::CreateImage(parent, "ComingSoon", square ? "level_button_locked" : "button_locked", layout);
    // The text is sized from the layout's own size, so a pill needs a real width and height here,
    // not stretched anchors with size zero. A 420 x 150 pill gives insets of 117.6 on the left and
    // 29.4 on the right, and a font size of 45.
    if (!square) {
        // Right of the padlock at the left end of the pill.
        Text* words = UiBuilder::CreateText(look->gameObject, "ComingSoonText", "COMING SOON",
                                            UiLayout::Fill(layout.size.x * 0.28f, 0.0f, layout.size.x * 0.07f, layout.size.y * 0.1f),
                                            layout.size.y * 0.3f, Palette::white, true);
        words->shadowColor = Color{0x6C, 0x8E, 0xA4, 255};
        words->shadowOffset = {0.0f, 3.0f};
        words->wrap = false;
    }
    // The component sits on the locked look itself and also refers to it, next to the control it
    // stands in for and the scene name it depends on.
    auto* lock = look->gameObject->AddComponent<LockedUntilBuilt>();
    lock->control = control;
    lock->scene = scene;
    lock->lockedLook = look->gameObject;
}

// Wrapping is off, so a title too long for its rectangle stays on one line; choose the width and
// font size to suit the text.
Text* CreateTitle(GameObject* parent, const std::string& name, const std::string& text, const UiLayout& layout, float fontSize,
                  Color color) {
    Text* t = UiBuilder::CreateText(parent, name, text, layout, fontSize, color, true);
    t->shadowColor = titleShadow;
    t->shadowOffset = {0.0f, 5.0f};
    t->wrap = false;
    return t;
}

} // namespace mz::frontend
