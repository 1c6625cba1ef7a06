/*
 * Links a component to its object and the world, which runs its routines and tracks its
 * activation.
 */
#include "engine/core/Component.h"

#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const { return _gameObject->GetTransform(); }

bool Component::IsActiveAndEnabled() const { return _enabled && _gameObject && _gameObject->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // During cloning only the flag changes; Instantiate refreshes activation once the copy is
    // complete.
    if (_gameObject && !World::Current().IsCloning()) World::Current().RefreshActivation(*_gameObject);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    // An inactive or destroyed owner gets an empty handle, and the routine is dropped without
    // running.
    if (!_gameObject || !_gameObject->ActiveInHierarchy() || IsDestroyed()) return {};
    return World::Current().Routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle& handle) { handle.Stop(); }

void Component::StopAllCoroutines() { World::Current().Routines().StopAllOf(this); }

}  // namespace engine
