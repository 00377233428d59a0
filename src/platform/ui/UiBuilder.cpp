/*
 * Assembles ready-made interface pieces from game objects and components. CreateElement makes the
 * object and applies its layout, CreateImage and CreateText add a graphic to it, and the panels,
 * buttons and switches are built on those by adding behaviour and child elements. UiLayout is a
 * plain value copied into a RectTransform once, so changing it afterwards does not move an element
 * already built.
 */
#include "platform/ui/UiBuilder.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiLayer.h"

namespace mz {
namespace {
// Corner widths, in SVG units, that keep the rounded ends of the panel and button pictures.
constexpr float kPanelSlice = 48.0f;
constexpr float kButtonSlice = 72.0f;
// The soft shadow under labels on coloured buttons.
constexpr Color kLabelShadow{0x1D, 0x35, 0x57, 90};
} // namespace

UiLayout UiLayout::Center(Vec2 position, Vec2 size) {
    UiLayout l;
    l.position = position;
    l.size = size;
    return l;
}

// Anchor and pivot are the same point, so the element's matching corner or edge is what gets
// placed: anchor (1, 0) with position (-20, 20) puts its top-right corner 20 reference pixels
// inside the parent's.
UiLayout UiLayout::Anchored(Vec2 anchor, Vec2 position, Vec2 size) {
    UiLayout l;
    l.anchorMin = l.anchorMax = l.pivot = anchor;
    l.position = position;
    l.size = size;
    return l;
}

UiLayout UiLayout::Fill(float left, float top, float right, float bottom) {
    UiLayout l;
    l.anchorMin = {0.0f, 0.0f};
    l.anchorMax = {1.0f, 1.0f};
    // The size is negative because it is added to the full span between the anchors. The offset
    // below gives the requested margins with a centred pivot: 40 left and 20 right shift the
    // centre by 10.
    l.size = {-(left + right), -(top + bottom)};
    l.position = {(left - right) * 0.5f, (top - bottom) * 0.5f};
    return l;
}

void UiLayout::ApplyTo(RectTransform& rect) const {
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.pivot = pivot;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
}

std::string UiBuilder::SpriteFor(ButtonStyle style) {
    switch (style) {
    case ButtonStyle::Primary: return "button_primary";
    case ButtonStyle::Secondary: return "button_secondary";
    case ButtonStyle::Danger: return "button_danger";
    case ButtonStyle::Round: return "button_round";
    case ButtonStyle::RoundSecondary: return "button_round_secondary";
    case ButtonStyle::Level: return "level_button";
    }
    // Reached just for a value outside the listed styles, which then gets the primary picture.
    return "button_primary";
}

// The object has no parent and needs no RectTransform: the placement of its children stops
// climbing at the Canvas component.
Canvas* UiBuilder::CreateCanvas(const std::string& name, int sortingOrder) {
    GameObject* obj = GameObject::Create(name);
    obj->sortingOrder = sortingOrder;
    UiLayer::Ensure(Engine::Get());
    return obj->AddComponent<Canvas>();
}

RectTransform* UiBuilder::CreateElement(GameObject* parent, const std::string& name, const UiLayout& layout) {
    GameObject* obj = GameObject::Create(name, parent);
    auto* rt = obj->AddComponent<RectTransform>();
    layout.ApplyTo(*rt);
    return rt;
}

Image* UiBuilder::CreateImage(GameObject* parent, const std::string& name, const std::string& sprite, const UiLayout& layout,
                              Color color) {
    RectTransform* rt = CreateElement(parent, name, layout);
    auto* img = rt->gameObject->AddComponent<Image>(sprite);
    img->color = color;
    return img;
}

Image* UiBuilder::CreatePanel(GameObject* parent, const std::string& name, const UiLayout& layout, const std::string& sprite) {
    Image* img = CreateImage(parent, name, sprite, layout);
    // Slicing keeps the corners' width, so one picture serves panels of different sizes.
    img->sliceBorder = kPanelSlice;
    return img;
}

// The anchors follow the parent's edges, so the overlay resizes with it. raycastTarget keeps its
// default of true, so the overlay also catches presses meant for what lies beneath.
Image* UiBuilder::CreateOverlay(GameObject* parent, const std::string& name, const std::string& sprite, Color color) {
    return CreateImage(parent, name, sprite, UiLayout::Fill(), color);
}

Text* UiBuilder::CreateText(GameObject* parent, const std::string& name, const std::string& text, const UiLayout& layout,
                            float fontSize, Color color, bool bold, TextAnchor alignment) {
    RectTransform* rt = CreateElement(parent, name, layout);
    // The Text constructor turns raycastTarget off, so a label does not catch presses; the colour
    // it sets is replaced below.
    auto* t = rt->gameObject->AddComponent<Text>(text);
    t->fontSize = fontSize;
    t->color = color;
    t->bold = bold;
    t->alignment = alignment;
    return t;
}

Button* UiBuilder::CreateButton(GameObject* parent, const std::string& name, const std::string& label,
                                const std::string& handler, std::function<void()> onClick, const UiLayout& layout,
                                ButtonStyle style) {
    Image* face = CreateImage(parent, name, SpriteFor(style), layout);
    // The round and level styles are left unsliced and scale as whole pictures.
    if (style == ButtonStyle::Primary || style == ButtonStyle::Secondary || style == ButtonStyle::Danger)
        face->sliceBorder = kButtonSlice;
    GameObject* obj = face->gameObject;
    auto* button = obj->AddComponent<Button>();
    button->Bind(handler, std::move(onClick));
    // The pictures have a raised face over a darker base: the label sits on the face.
    UiLayout labelLayout;
    // The label box spans 4% to 84% of the height: on a button 160 tall that is 6.4 to 134.4,
    // centred at 70.4 instead of 80.
    labelLayout.anchorMin = {0.06f, 0.04f};
    labelLayout.anchorMax = {0.94f, 0.84f};
    // With no added size, the anchors alone set the label box, and it follows the button when that
    // is resized.
    labelLayout.size = {0.0f, 0.0f};
    // A stretched layout has a zero or negative size.y, which is no usable height, so the font is
    // then sized as for a button 160 tall: 57.6.
    float height = layout.size.y > 0.0f ? layout.size.y : 160.0f;
    Text* text = CreateText(obj, "Label", label, labelLayout, height * 0.36f, Palette::white, true);
    text->shadowColor = kLabelShadow;
    text->shadowOffset = {0.0f, 4.0f};
    text->wrap = false;
    return button;
}

Button* UiBuilder::CreateIconButton(GameObject* parent, const std::string& name, const std::string& icon,
                                    const std::string& handler, std::function<void()> onClick, const UiLayout& layout,
                                    ButtonStyle style) {
    Image* face = CreateImage(parent, name, SpriteFor(style), layout);
    GameObject* obj = face->gameObject;
    auto* button = obj->AddComponent<Button>();
    button->Bind(handler, std::move(onClick));
    UiLayout iconLayout;
    // The icon also sits above the middle, between 14% and 76% of the height. A 100 x 100 button
    // leaves it 60 x 62, so a square icon is drawn 60 x 60.
    iconLayout.anchorMin = {0.2f, 0.14f};
    iconLayout.anchorMax = {0.8f, 0.76f};
    iconLayout.size = {0.0f, 0.0f};
    Image* pic = CreateImage(obj, "Icon", icon, iconLayout);
    // Without this the icon would be stretched to the shape of its box.
    pic->preserveAspect = true;
    return button;
}

Toggle* UiBuilder::CreateToggle(GameObject* parent, const std::string& name, const std::string& handler,
                                std::function<void(bool)> onValueChanged, const UiLayout& layout, bool isOn) {
    Image* track = CreateImage(parent, name, "switch_off", layout);
    GameObject* obj = track->gameObject;
    auto* toggle = obj->AddComponent<Toggle>();
    // The knob is a square as tall as the layout; ApplyLook later sets its size and anchor again
    // from the track.
    Image* knob = CreateImage(obj, "Knob", "switch_knob", UiLayout::Center({}, {layout.size.y, layout.size.y}));
    // Presses on the knob land on the track behind it, so the pressed element stays the same while
    // the knob slides.
    knob->raycastTarget = false;
    // The knob must be assigned before the state is set, or that first ApplyLook would have no
    // knob to place.
    toggle->knob = knob->gameObject->GetComponent<RectTransform>();
    // Setting the starting state must not count as a change by the player, so the handler is not
    // run.
    toggle->SetIsOnWithoutNotify(isOn);
    toggle->Bind(handler, std::move(onValueChanged));
    return toggle;
}

// Gives null for a null button.
Text* UiBuilder::LabelOf(const Button* button) { return button ? button->gameObject->GetComponentInChildren<Text>() : nullptr; }

} // namespace mz
