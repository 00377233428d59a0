#pragma once
// The parts every front-end scene is built from: the two single instances (created first), the
// main camera, a full-screen backdrop, the canvases, the transition overlays, and small layout
// helpers for the recurring pieces (dimmed dialogs, speech bubbles, top-bar buttons). Layouts are
// reference pixels of the 1080 x 1920 portrait canvas, from the top-left, y down.
#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/UiBuilder.h"

namespace mz {

class Canvas;
class Selectable;
class Image;
class Text;

namespace frontend {

// Drawing order of the canvases of a screen.
inline constexpr int backdropOrder = -100;
inline constexpr int screenOrder = 0;
inline constexpr int overlayOrder = 100;

// An object with the DataManager and one with the AudioManager, before anything else of the scene.
void CreateSingleInstances();
// The camera tagged "MainCamera", with an Animator and the shake look; orthographic size in world units.
GameObject* CreateCamera(float orthographicSize = 5.0f);
// A canvas behind everything with the picture covering the whole screen; on a wide screen, the
// picture whole in the portrait column with side art beside it.
Canvas* CreateBackdrop(const std::string& sprite);
// The screen's own interface.
Canvas* CreateScreenCanvas(const std::string& name = "Canvas");
// The element "PlayArea" of a canvas (made on first use): the whole screen, or on a wide screen
// the portrait column, for what stands against the edges (corner buttons).
GameObject* PlayAreaOf(GameObject* parent);
// A 1080 x 1920 element centred on the canvas, so that children placed with Place() use the
// reference coordinates of the art notes directly.
GameObject* CreateStage(GameObject* canvas, const std::string& name = "Stage");

struct Overlays {
    GameObject* transitionEffect = nullptr;
    GameObject* transitionExitEffect = nullptr;
};
// The entry overlay (shown, fading away) and the exit overlay (hidden until a scene change), on a
// canvas above the screen. The names are the fields that refer to them; the story's first scene
// names its exit overlay "transitionExit".
Overlays CreateTransitionOverlays(const std::string& exitName = "transitionExitEffect");

// A rectangle by its top-left corner and size on the stage.
UiLayout Place(float x, float y, float w, float h);
// A rectangle by its centre and size on the stage.
UiLayout PlaceCentre(float cx, float cy, float w, float h);

// A dialog: a full-screen dim that catches presses and a white card with a teal title band. The
// root (named `name`, hidden when `shown` is false) is returned; the card is its child "Card".
// An empty title leaves the card without its band.
GameObject* CreateDialog(GameObject* parent, const std::string& name, const std::string& title, Vec2 cardSize,
                         bool shown = false, bool dim = true);
GameObject* CardOf(GameObject* dialog);
// Body text on a card, wrapped in its rectangle.
Text* CreateBodyText(GameObject* parent, const std::string& name, const std::string& text, const UiLayout& layout,
                     float fontSize = 46.0f);
// A speech bubble with its text; the tail points down from its lower left corner, or from its
// lower right one when tailRight is set.
GameObject* CreateSpeechBubble(GameObject* parent, const std::string& name, const std::string& text, const UiLayout& layout,
                               bool tailRight = false);
// A round icon button in a corner of the screen (anchor fractions, inset in reference pixels).
Button* CreateCornerButton(GameObject* parent, const std::string& name, const std::string& icon, const std::string& handler,
                           std::function<void()> onClick, Vec2 anchor, Vec2 inset, ButtonStyle style = ButtonStyle::Round);
// The locked look of a control whose scene is not built yet (a grey pill with a padlock and
// "COMING SOON", or for a small square control the locked level tile), shown in its place while
// the scene cannot be loaded; the control itself is then hidden and never reacts.
void AddComingSoonLock(GameObject* parent, Selectable* control, const std::string& scene, const UiLayout& layout,
                       bool square = false);
// A screen title with a soft shadow.
Text* CreateTitle(GameObject* parent, const std::string& name, const std::string& text, const UiLayout& layout,
                  float fontSize = 84.0f, Color color = Palette::white);

} // namespace frontend
} // namespace mz

namespace mz::frontend {

// A handler call bound to a component that may be gone by the time the control is used.
template <class T>
std::function<void()> Call(T* target, void (T::*operation)()) {
    Ref<T> ref(target);
    return [ref, operation] {
        if (T* t = ref.Get()) (t->*operation)();
    };
}

// Horizontally centred on the parent, its top edge `top` reference pixels below the parent's top.
inline UiLayout OnCard(float top, float w, float h, float dx = 0.0f) {
    return UiLayout::Anchored({0.5f, 0.0f}, {dx, top}, {w, h});
}

} // namespace mz::frontend
