// Holds a body's rotation to the world: each angular axis locked, limited (with bounce) or free.
#pragma once

#include <memory>

#include "engine/core/Component.h"

class btGeneric6DofSpring2Constraint;

namespace engine {

class PhysicsScene;
class Rigidbody;

enum class ConfigurableJointMotion { Locked = 0, Limited = 1, Free = 2 };

struct SoftJointLimit {
    float limit = 0.0f;       // degrees
    float bounciness = 0.0f;  // 0..1
};

// Needs a Rigidbody on the same object. The rest orientation is the body's rotation when the joint is made
// (when it or its body is enabled); position stays free. X takes separate low and high limits, Y and Z a
// symmetric one. Copies carry the settings.
class ConfigurableJoint final : public Component {
public:
    ConfigurableJoint();
    ConfigurableJoint(const ConfigurableJoint& other);
    ~ConfigurableJoint() override;

    ConfigurableJointMotion AngularXMotion() const { return _motion[0]; }
    void SetAngularXMotion(ConfigurableJointMotion motion);
    ConfigurableJointMotion AngularYMotion() const { return _motion[1]; }
    void SetAngularYMotion(ConfigurableJointMotion motion);
    ConfigurableJointMotion AngularZMotion() const { return _motion[2]; }
    void SetAngularZMotion(ConfigurableJointMotion motion);

    const SoftJointLimit& LowAngularXLimit() const { return _lowX; }
    void SetLowAngularXLimit(const SoftJointLimit& limit);
    const SoftJointLimit& HighAngularXLimit() const { return _highX; }
    void SetHighAngularXLimit(const SoftJointLimit& limit);
    const SoftJointLimit& AngularYLimit() const { return _limitY; }
    void SetAngularYLimit(const SoftJointLimit& limit);
    const SoftJointLimit& AngularZLimit() const { return _limitZ; }
    void SetAngularZLimit(const SoftJointLimit& limit);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsScene;

    void Apply();

    ConfigurableJointMotion _motion[3] = {ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
                                          ConfigurableJointMotion::Free};
    SoftJointLimit _lowX;
    SoftJointLimit _highX;
    SoftJointLimit _limitY;
    SoftJointLimit _limitZ;

    PhysicsScene* _scene = nullptr;  // while enabled
    Rigidbody* _body = nullptr;      // while attached to a simulated body
    std::unique_ptr<btGeneric6DofSpring2Constraint> _constraint;
    bool _inWorld = false;
};

}  // namespace engine
