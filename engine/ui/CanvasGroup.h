// Opacity and input switches for a subtree of widgets. Nested groups multiply their alpha and AND their flags,
// up to a group that ignores its parents.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class GameObject;

class CanvasGroup final : public Component {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore) { _ignoreParentGroups = ignore; }

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

// What the enabled groups on the object and above it say together.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState EffectiveGroupState(const GameObject& object);
// The state of a child object inside a parent whose state is known (for walks that go top-down).
GroupState CombineGroups(const GroupState& parent, const GameObject& child, bool& ignoredParents);

}  // namespace engine
