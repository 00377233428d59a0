#pragma once
// Short calls that build the user interface of a scene in the game's look: a canvas, panels with
// rounded corners and soft shadow, buttons with a bold white label on the palette colours, round
// icon buttons, on/off switches, images and text labels. Layouts are in reference pixels of the
// 1080 x 1920 portrait canvas, from the top-left, y down.
#include <functional>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/render/Painter.h"
#include "platform/render/Palette.h"

namespace mz {

class Button;
class Canvas;
class Image;
class RectTransform;
class Text;
class Toggle;

struct UiLayout {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    // Reference pixels from the anchor point to the pivot.
    Vec2 position{};
    // Reference pixels (the size when both anchors meet; added to the span otherwise).
    Vec2 size{100.0f, 100.0f};

    // Centred on the parent's centre, moved by position.
    static UiLayout Center(Vec2 position, Vec2 size);
    // Anchor and pivot at the same fraction of the parent: (1,0) with position (-40, 40) puts the
    // element's top-right corner 40 reference pixels in from the parent's top-right corner.
    static UiLayout Anchored(Vec2 anchor, Vec2 position, Vec2 size);
    // Covers the parent, inset by margins.
    static UiLayout Fill(float left = 0.0f, float top = 0.0f, float right = 0.0f, float bottom = 0.0f);
    void ApplyTo(RectTransform& rect) const;
};

enum class ButtonStyle { Primary, Secondary, Danger, Round, RoundSecondary, Level };

class UiBuilder {
public:
    // A canvas on a new root object (and the engine's user-interface layer).
    static Canvas* CreateCanvas(const std::string& name = "Canvas", int sortingOrder = 0);
    // An empty element: an object with a RectTransform.
    static RectTransform* CreateElement(GameObject* parent, const std::string& name, const UiLayout& layout);
    static Image* CreateImage(GameObject* parent, const std::string& name, const std::string& sprite,
                              const UiLayout& layout, Color color = Palette::white);
    // A panel background ("panel", "panel_dark", ...), nine-sliced, catching presses so nothing
    // behind it reacts.
    static Image* CreatePanel(GameObject* parent, const std::string& name, const UiLayout& layout,
                              const std::string& sprite = "panel");
    // A whole-screen picture over the parent (dimmers, transition overlays), catching presses.
    static Image* CreateOverlay(GameObject* parent, const std::string& name, const std::string& sprite = "overlay_black",
                                Color color = Palette::white);
    // fontSize in reference pixels.
    static Text* CreateText(GameObject* parent, const std::string& name, const std::string& text, const UiLayout& layout,
                            float fontSize = 56.0f, Color color = Palette::outline, bool bold = false,
                            TextAnchor alignment = TextAnchor::MiddleCenter);
    // A labelled button (label child "Label"), bound to the handler by name and by call.
    static Button* CreateButton(GameObject* parent, const std::string& name, const std::string& label,
                                const std::string& handler, std::function<void()> onClick, const UiLayout& layout,
                                ButtonStyle style = ButtonStyle::Primary);
    // A button with an icon picture on it (child "Icon"): "icon_pause", "icon_home", ...
    static Button* CreateIconButton(GameObject* parent, const std::string& name, const std::string& icon,
                                    const std::string& handler, std::function<void()> onClick, const UiLayout& layout,
                                    ButtonStyle style = ButtonStyle::Round);
    // An on/off switch (knob child "Knob"); isOn is set without running the handler.
    static Toggle* CreateToggle(GameObject* parent, const std::string& name, const std::string& handler,
                                std::function<void(bool)> onValueChanged, const UiLayout& layout, bool isOn = false);

    // The label of a button made by CreateButton (its first text), or null.
    static Text* LabelOf(const Button* button);
    static std::string SpriteFor(ButtonStyle style);
};

} // namespace mz
