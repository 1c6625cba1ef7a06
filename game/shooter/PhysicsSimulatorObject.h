// A static obstacle or moving body that the physics simulator mirrors into its own scene.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "engine/physics/Collider.h"

namespace Tierfall {

class PhysicsSimulator;

class PhysicsSimulatorObject : public engine::Component {
public:
    // Takes its own collider.
    void Awake() override;
    // Subscribes to the scene's simulator, if there is one.
    void Start() override;
    void OnDestroy() override;

    engine::Collider* Collider() const { return _collider.Get(); }

private:
    engine::ObjRef<engine::Collider> _collider;
    engine::ObjRef<PhysicsSimulator> _physicsSimulator;
};

}  // namespace Tierfall
