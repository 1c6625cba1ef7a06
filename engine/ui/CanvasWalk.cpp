/*
 * Flattens the enabled canvases into one list of graphics, ordered from back to front.
 * CollectRootCanvases finds and sorts the roots, then Visit descends depth first from each one,
 * emitting an object's own graphics before those of its children. Frame, group state and clip
 * travel down in a WalkState copied per object, so nothing set in one branch leaks into a sibling.
 */
#include "engine/ui/CanvasWalk.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectMask.h"

namespace engine {

namespace {

struct WalkState {
    RectTransform::Frame frame;
    GroupState group;
    bool clipped = false;
    UiRect clip;
};

void Visit(GameObject& object, const WalkState& parent, Canvas& root, bool isRoot, std::vector<CanvasItem>& out) {
    if (!object.ActiveSelf() || object.IsDestroyed()) return;
    if (!isRoot)
        if (const auto* nested = object.GetComponent<Canvas>(); nested && !nested->Enabled()) return;
    WalkState state = parent;
    // An object without a RectTransform hands its parent's frame on to its children unchanged.
    if (const RectTransform* rt = object.GetComponent<RectTransform>())
        state.frame = isRoot ? root.RootFrame() : rt->FrameIn(parent.frame);
    bool ignored = false;
    state.group = CombineGroups(isRoot ? GroupState{} : parent.group, object, ignored);
    if (object.GetComponent<RectMask>()) {
        const UiRect r = state.frame.ScreenRect();
        // Nested masks narrow each other. This runs before the items are made, so a mask clips
        // graphics on its own object too.
        state.clip = state.clipped ? state.clip.Intersect(r) : r;
        state.clipped = true;
    }
    // Must come before the children are visited: it rewrites the anchors, sizes and positions
    // their frames are computed from.
    if (auto* grid = object.GetComponent<GridLayoutGroup>(); grid && grid->Enabled()) grid->ApplyLayout();

    for (const auto& c : object.Components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || g->IsDestroyed() || !g->Enabled()) continue;
        CanvasItem item;
        item.graphic = g;
        item.rootCanvas = &root;
        item.frame = state.frame;
        item.group = state.group;
        item.clipped = state.clipped;
        item.clip = state.clip;
        out.push_back(item);
    }
    // Children in sibling order: later siblings draw over earlier ones.
    const std::vector<Transform*>& children = object.GetTransform().Children();
    for (size_t i = 0; i < children.size(); ++i) Visit(children[i]->GetGameObject(), state, root, false, out);
}

}  // namespace

void CollectRootCanvases(std::vector<Canvas*>& out) {
    out.clear();
    if (!World::Exists()) return;
    World::Current().FindObjectsOfType(out);
    // Nested canvases are dropped because the walk of their root reaches them; keeping them would
    // list their graphics twice.
    std::erase_if(out, [](const Canvas* c) { return !c->Enabled() || !c->IsRootCanvas(); });
    // Stable, and in place: std::stable_sort takes a buffer every frame. A scene has a handful of canvases.
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && out[j]->SortingOrder() < out[j - 1]->SortingOrder(); --j) std::swap(out[j], out[j - 1]);
}

void WalkCanvas(Canvas& root, std::vector<CanvasItem>& out) {
    WalkState start;
    Visit(root.GetGameObject(), start, root, true, out);
}

void WalkAllCanvases(std::vector<CanvasItem>& out, std::vector<Canvas*>& roots) {
    CollectRootCanvases(roots);
    for (Canvas* c : roots) WalkCanvas(*c, out);
}

}  // namespace engine
