/*
 * Keeps one listener per state hash in a map and passes the animator's callbacks on through it.
 * Playing a state fills the map, events only read it, and the end of a state takes its entry out.
 * Awake has to find the animator first; without it, triggers and plays do nothing.
 */
#include "game/board/render/AnimatorWrapper.h"

#include "engine/core/GameObject.h"

namespace Tierfall {

void AnimatorWrapper::Awake() {
    _animator = GetComponent<engine::Animator>();
    if (engine::Animator* animator = _animator.Get()) {
        _eventListenerId = animator->AddEventListener(
            [this](const engine::AnimatorStateInfo&, std::string_view eventName) { OnAnimationEvent(eventName); });
    }
}

void AnimatorWrapper::OnDestroy() {
    // The callback registered in Awake captures this, so it must not outlive the component; an id
    // of 0 means none is registered.
    if (engine::Animator* animator = _animator.Get(); animator && _eventListenerId) animator->RemoveListener(_eventListenerId);
    _eventListenerId = 0;
    _animationEventListeners.clear();
}

void AnimatorWrapper::SetTrigger(std::string_view trigger) {
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger(trigger);
}

void AnimatorWrapper::ResetTrigger(std::string_view trigger) {
    if (engine::Animator* animator = _animator.Get()) animator->ResetTrigger(trigger);
}

void AnimatorWrapper::PlayAnimation(int32_t animStateHash, IAnimationEventListener* listener) {
    // Stored before Play, so an event raised during that call already finds it. A second listener
    // for the same hash replaces the first, while a null one leaves the earlier entry in place.
    if (listener) {
        auto* component = dynamic_cast<engine::Component*>(listener);
        _animationEventListeners[animStateHash] = Entry{listener, component, component != nullptr};
    }
    if (engine::Animator* animator = _animator.Get()) animator->Play(animStateHash);
}

void AnimatorWrapper::RemoveListener(IAnimationEventListener* listener) {
    // One listener may be stored under several hashes; all its entries go.
    std::erase_if(_animationEventListeners, [listener](const auto& entry) { return entry.second.listener == listener; });
}

void AnimatorWrapper::OnAnimationEvent(std::string_view eventName) {
    engine::Animator* animator = _animator.Get();
    if (!animator) return;
    // The state is read at delivery, so an event arriving after a state change looks up the new
    // state's hash.
    const int32_t hash = animator->GetCurrentAnimatorStateInfo().shortNameHash;
    auto found = _animationEventListeners.find(hash);
    if (found == _animationEventListeners.end()) return;
    if (IAnimationEventListener* listener = found->second.Get()) listener->OnAnimationEvent(hash, eventName);
}

void AnimatorWrapper::OnAnimationEnd(int32_t stateNameHash) {
    auto found = _animationEventListeners.find(stateNameHash);
    if (found == _animationEventListeners.end()) return;
    // Read before the erase, which invalidates the iterator; null if the owning component is
    // destroyed, and the entry is still dropped.
    IAnimationEventListener* listener = found->second.Get();
    // Dropped first: the listener may play the state again and register anew.
    _animationEventListeners.erase(found);
    if (listener) listener->OnAnimationEnd(stateNameHash);
}

}  // namespace Tierfall
