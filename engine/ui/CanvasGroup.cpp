/*
 * Folds the enabled canvas groups on an object and its ancestors into one opacity and two input
 * flags. CombineGroups applies a single object's groups to the state that came from above.
 * EffectiveGroupState collects the ancestor chain and runs the same step from the top down, so
 * asking about one object and walking a whole tree follow one rule.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeCast.h"

namespace engine {

void CanvasGroup::SetAlpha(float alpha) { _alpha = std::clamp(alpha, 0.0f, 1.0f); }

GroupState CombineGroups(const GroupState& parent, const GameObject& child, bool& ignoredParents) {
    GroupState s = parent;
    ignoredParents = false;
    for (const auto& c : child.Components()) {
        const auto* g = SearchCast<const CanvasGroup>(c.get());
        if (!g || g->IsDestroyed() || !g->Enabled()) continue;
        if (g->IgnoreParentGroups()) {
            // Also drops what earlier groups on this same object added; this group and later ones
            // still count.
            s = GroupState{};
            ignoredParents = true;
        }
        s.alpha *= g->Alpha();
        s.interactable = s.interactable && g->Interactable();
        s.blocksRaycasts = s.blocksRaycasts && g->BlocksRaycasts();
    }
    return s;
}

GroupState EffectiveGroupState(const GameObject& object) {
    // Walk up to the first group that ignores its parents, then combine downwards. Every selectable asks
    // every frame, so the chain sits on the stack unless the hierarchy is unusually deep.
    constexpr size_t kInlineDepth = 32;
    std::array<const GameObject*, kInlineDepth> inlineChain;
    std::vector<const GameObject*> deepChain;
    size_t depth = 0;
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        const GameObject& go = t->GetGameObject();
        if (depth < kInlineDepth) {
            inlineChain[depth] = &go;
        } else {
            // Reached first at the 33rd object: the full inline chain is copied over once, so the
            // vector then holds the chain from index 0.
            if (deepChain.empty()) deepChain.assign(inlineChain.begin(), inlineChain.end());
            deepChain.push_back(&go);
        }
        ++depth;
        bool stops = false;
        for (const auto& c : go.Components())
            if (const auto* g = SearchCast<const CanvasGroup>(c.get()); g && !g->IsDestroyed() && g->Enabled())
                stops = stops || g->IgnoreParentGroups();
        if (stops) break;
    }
    GroupState s;
    bool ignored = false;
    const GameObject* const* chain = depth <= kInlineDepth ? inlineChain.data() : deepChain.data();
    // chain[0] is the object itself, so counting down starts at the outermost ancestor.
    for (size_t i = depth; i-- > 0;) s = CombineGroups(s, *chain[i], ignored);
    return s;
}

}  // namespace engine
