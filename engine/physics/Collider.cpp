/*
 * Links a collider's lifetime and settings to the physics scene that holds it. Enabling adds it to
 * the scene of its object, and disabling or destroying removes it. Changes to the trigger flag or
 * centre pass through ShapeChanged, which takes a placed collider out and adds it again.
 */
#include "engine/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
uint32_t g_nextSerial = 1;  // main thread only
}

Collider::Collider() : _serial(g_nextSerial++) {}

// The scene, body and shape fields keep their defaults, so a copy starts unplaced, with a serial
// of its own.
Collider::Collider(const Collider& other)
    : Component(other),
      _isTrigger(other._isTrigger),
      _center(other._center),
      _material(other._material),
      _serial(g_nextSerial++) {}

Collider::~Collider() {
    if (_scene) _scene->RemoveCollider(*this);
}

void Collider::OnEnable() { PhysicsWorld::Get().SceneFor(GetGameObject()).AddCollider(*this); }

void Collider::OnDisable() {
    if (_scene) _scene->RemoveCollider(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const glm::vec3& center) {
    if (_center == center) return;
    _center = center;
    ShapeChanged();
}

void Collider::SetSharedMaterial(std::shared_ptr<PhysicMaterial> material) {
    _material = std::move(material);
    PhysicMaterial::Touch();
}

Rigidbody* Collider::AttachedRigidbody() const {
    if (_body) return _body;
    // While placement is pending _body is not set yet, so the scene is asked instead.
    if (_scene && _placement == Placement::Pending) return _scene->NearestBody(*this);
    return nullptr;
}

void Collider::ShapeChanged() {
    // In these states there is no placement to undo.
    if (!_scene || _placement == Placement::None || _placement == Placement::Pending) return;
    // The local copy keeps the second call valid even if unplacing clears _scene.
    PhysicsScene* scene = _scene;
    scene->UnplaceCollider(*this, true);
    scene->AddCollider(*this);
}

void Collider::ShapePose(glm::vec3& position, glm::quat& rotation, glm::vec3& scale) const {
    const Transform& t = GetTransform();
    scale = t.LossyScale();
    rotation = t.Rotation();
    position = t.Position();
    // Scale first, then rotation: centre (1, 0, 0) at scale 2, turned 90 degrees about Z, moves
    // the shape by (0, 2, 0).
    if (_center != glm::vec3(0.0f)) position += rotation * (_center * scale);
}

}  // namespace engine
