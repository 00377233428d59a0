/*
 * Lays out the UI tree for two uses: CollectNodes walks it forwards for drawing, and TopmostAt
 * walks it backwards to find what lies under a point. Both start from enabled canvases with no
 * canvas above them, sorted by group and then order, and sort siblings by order. The two walks
 * must stay mirror images, or a press would reach something other than what is seen on top. Only
 * the list of live canvases is kept between calls.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/Palette.h"
#include "platform/render/Screen.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiLayer.h"

namespace mz {
namespace {

// Screen position = scale * position + offset: how a held button shrinks its subtree.
struct Squeeze {
    float scale = 1.0f;
    Vec2 offset{};
    Vec2 Apply(Vec2 p) const { return p * scale + offset; }
    Rect Apply(const Rect& r) const {
        Vec2 tl = Apply(Vec2{r.x, r.y});
        return {tl.x, tl.y, r.w * scale, r.h * scale};
    }
    // From no squeeze, centre (100, 50) and s = 0.9 give scale 0.9 and offset (10, 5): the centre
    // stays put and (0, 0) moves to (10, 5).
    Squeeze About(Vec2 centre, float s) const {
        // First this squeeze, then a scale by s about centre (already squeezed).
        return {scale * s, (offset - centre) * s + centre};
    }
};

// Whether the upper canvas is enabled is not asked, so a canvas under a disabled one does not
// become a root of its own.
bool HasCanvasAbove(const GameObject* obj) {
    for (const GameObject* p = obj->Parent(); p; p = p->Parent())
        if (p->GetComponent<Canvas>()) return true;
    return false;
}

// Adds obj and then its subtree to out. Squeeze and tint are passed by value, so a control's
// changes reach its own subtree and not its siblings. An inactive object drops its whole subtree,
// and one with neither Canvas nor RectTransform hands its parent's placement on.
void Visit(GameObject* obj, const UiPlacement& parent, Squeeze squeeze, Color tint, std::vector<Canvas::Node>& out) {
    if (!obj->ActiveSelf() || obj->destroyRequested) return;
    UiPlacement here = parent;
    if (auto* canvas = obj->GetComponent<Canvas>())
        here = canvas->Placement();
    else if (auto* rt = obj->GetComponent<RectTransform>())
        here = rt->PlaceIn(parent);
    if (auto* sel = obj->GetComponent<Selectable>(); sel && sel->Enabled()) {
        tint = MultiplyColor(tint, sel->StateTint());
        float s = sel->StateScale();
        // The pivot is the element's centre as the outer squeezes have already moved it, so nested
        // squeezes combine.
        if (s != 1.0f) squeeze = squeeze.About(squeeze.Apply(here.rect.Center()), s);
    }
    out.push_back({obj, here.rect, squeeze.Apply(here.rect), here.scale * squeeze.scale, tint});
    // A copy is sorted, which leaves the transform's own child order, the tie-breaker, untouched.
    std::vector<GameObject*> children;
    for (Transform* c : obj->transform.Children()) children.push_back(c->gameObject);
    std::stable_sort(children.begin(), children.end(),
                     [](const GameObject* a, const GameObject* b) { return a->sortingOrder < b->sortingOrder; });
    for (GameObject* c : children) Visit(c, here, squeeze, tint, out);
}

bool BySortingOrder(const Transform* a, const Transform* b) {
    return a->gameObject->sortingOrder < b->gameObject->sortingOrder;
}

// Visit's order backwards: the children from the last drawn to the first, each before its parent.
// Only the hit-test rect is laid out; a held button's squeeze and the tints change how an element is
// drawn, not where it takes presses.
GameObject* TopmostIn(GameObject* obj, const UiPlacement& parent, Vec2 screen, bool (*accepts)(const GameObject*)) {
    if (!obj->ActiveSelf() || obj->destroyRequested) return nullptr;
    UiPlacement here = parent;
    if (auto* canvas = obj->GetComponent<Canvas>())
        here = canvas->Placement();
    else if (auto* rt = obj->GetComponent<RectTransform>())
        here = rt->PlaceIn(parent);
    const std::vector<Transform*>& children = obj->transform.Children();
    // Siblings are nearly always in their sorting order already; a stable sort would keep them so.
    if (std::is_sorted(children.begin(), children.end(), BySortingOrder)) {
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (GameObject* hit = TopmostIn((*it)->gameObject, here, screen, accepts)) return hit;
    } else {
        std::vector<Transform*> sorted(children);
        std::stable_sort(sorted.begin(), sorted.end(), BySortingOrder);
        for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
            if (GameObject* hit = TopmostIn((*it)->gameObject, here, screen, accepts)) return hit;
    }
    // The object's own rect is tested after its children and does not limit them, since a child
    // may lie outside it. accepts is asked only when the point is inside.
    return here.rect.Contains(screen) && accepts(obj) ? obj : nullptr;
}

} // namespace

// The list holds plain pointers; leaving it in the destructor keeps a dead canvas from being
// visited.
Canvas::Canvas() { All().push_back(this); }

Canvas::~Canvas() { std::erase(All(), this); }

std::vector<Canvas*>& Canvas::All() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

void Canvas::Awake() { UiLayer::Ensure(*gameObject->engine); }

float Canvas::ScaleFactor() const {
    // Without a usable reference size the scale is 1, which also avoids dividing by zero.
    // Otherwise the smaller ratio wins so that the whole reference area fits: for 1080 by 1920, a
    // 1080 by 960 screen gives min(1, 0.5) = 0.5.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    return std::min(Screen::width / referenceResolution.x, Screen::height / referenceResolution.y);
}

float Canvas::DefaultScaleFactor() { return std::min(Screen::width / 1080.0f, Screen::height / 1920.0f); }

UiPlacement Canvas::Placement() const {
    // The whole screen, also for a canvas nested in another, which therefore ignores its parent's
    // rect and scale.
    return {{0.0f, 0.0f, static_cast<float>(Screen::width), static_cast<float>(Screen::height)}, ScaleFactor()};
}

std::vector<Canvas::Node> Canvas::CollectNodes(Engine& engine) {
    struct Root {
        Canvas* canvas;
        std::size_t index;
    };
    std::vector<Root> roots;
    std::vector<GameObject*> objects = engine.Objects();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        GameObject* o = objects[i];
        if (o->destroyRequested) continue;
        Canvas* c = o->GetComponent<Canvas>();
        if (!c || !c->Enabled() || !o->ActiveInHierarchy() || HasCanvasAbove(o)) continue;
        roots.push_back({c, i});
    }
    // Stable, so canvases equal in group and order keep the engine's object order. TopmostAt has
    // to arrive at the same order.
    std::stable_sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) {
        const GameObject* x = a.canvas->gameObject;
        const GameObject* y = b.canvas->gameObject;
        if (x->sortingGroup != y->sortingGroup) return x->sortingGroup < y->sortingGroup;
        return x->sortingOrder < y->sortingOrder;
    });
    std::vector<Node> nodes;
    for (const Root& r : roots) Visit(r.canvas->gameObject, r.canvas->Placement(), Squeeze{}, Palette::white, nodes);
    return nodes;
}

GameObject* Canvas::TopmostAt(Engine& engine, Vec2 screen, bool (*accepts)(const GameObject*)) {
    // The canvases at the top of their trees (an object's first canvas), in drawing order: a
    // stable sort of the engine's order of their objects (kept objects first, each part in
    // creation order), found from the few canvases there are rather than from every object.
    std::vector<Canvas*> roots;
    for (Canvas* c : All()) {
        GameObject* o = c->gameObject;
        // The list is shared by all engines and may hold a canvas without an object, so both are
        // checked first.
        if (!o || o->engine != &engine || o->destroyRequested || o->GetComponent<Canvas>() != c) continue;
        if (!c->Enabled() || !o->ActiveInHierarchy() || HasCanvasAbove(o)) continue;
        roots.push_back(c);
    }
    std::sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        const GameObject* x = a->gameObject;
        const GameObject* y = b->gameObject;
        if (x->keptAcrossLoads != y->keptAcrossLoads) return x->keptAcrossLoads;
        return x->Serial() < y->Serial();
    });
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        const GameObject* x = a->gameObject;
        const GameObject* y = b->gameObject;
        if (x->sortingGroup != y->sortingGroup) return x->sortingGroup < y->sortingGroup;
        return x->sortingOrder < y->sortingOrder;
    });
    // Last drawn comes first, so the first hit is the topmost and the search can stop there.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        if (GameObject* hit = TopmostIn((*it)->gameObject, (*it)->Placement(), screen, accepts)) return hit;
    return nullptr;
}

void Canvas::DrawAll(Engine& engine, Painter& painter) {
    for (const Node& n : CollectNodes(engine)) {
        // An object's graphics draw in component order, a later one over an earlier one, and
        // before those of its children.
        for (const auto& c : n.object->Components()) {
            auto* g = dynamic_cast<const Graphic*>(c.get());
            if (g && g->Enabled()) g->Draw(painter, {n.drawRect, n.drawScale, n.tint});
        }
    }
}

} // namespace mz
