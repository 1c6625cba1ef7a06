// Sits next to a ball's animator: sets its triggers, plays states by hash and routes animation events and
// state ends to the listener registered for that state.
#pragma once

#include <cstdint>
#include <map>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"

namespace Tierfall {

class IAnimationEventListener {
public:
    virtual ~IAnimationEventListener() = default;
    virtual void OnAnimationEnd(int32_t stateNameHash) = 0;
    virtual void OnAnimationEvent(int32_t animStateHash, std::string_view eventName) = 0;
};

class AnimatorWrapper : public engine::Component {
public:
    AnimatorWrapper() = default;
    // Copies start without listeners; they belong to the original's neighbours.
    AnimatorWrapper(const AnimatorWrapper& other) : engine::Component(other) {}

    static int32_t StringToHash(std::string_view name) { return engine::Animator::StringToHash(name); }

    void Awake() override;
    void OnDestroy() override;

    void SetTrigger(std::string_view trigger);
    void ResetTrigger(std::string_view trigger);
    /// Stores the listener under the hash when one is given, then plays that state. A listener that is not a
    /// component must outlive the state or be removed with RemoveListener.
    void PlayAnimation(int32_t animStateHash, IAnimationEventListener* listener = nullptr);
    void RemoveListener(IAnimationEventListener* listener);

    /// A named marker of the playing clip: goes to the listener of the state now playing.
    void OnAnimationEvent(std::string_view eventName);
    /// A state was left: its listener hears it once and is dropped.
    void OnAnimationEnd(int32_t stateNameHash);

    engine::Animator* GetAnimator() const { return _animator.Get(); }

private:
    // A listener that is a component is also held by handle, so a destroyed one is skipped, never called.
    struct Entry {
        IAnimationEventListener* listener = nullptr;
        engine::ObjRef<engine::Component> owner;
        bool isComponent = false;
        IAnimationEventListener* Get() const { return isComponent && !owner ? nullptr : listener; }
    };

    engine::ObjRef<engine::Animator> _animator;
    std::map<int32_t, Entry> _animationEventListeners;
    int _eventListenerId = 0;
};

}  // namespace Tierfall
