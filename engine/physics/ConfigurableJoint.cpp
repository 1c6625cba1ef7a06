/*
 * Translates angular joint settings into the limits of a Bullet six-axis constraint. Every setter
 * stores its value and calls Apply, which writes all axes again from the stored fields, so the
 * order of the setters does not matter. Before a constraint exists the settings simply wait in
 * those fields. Enabling and disabling hand the joint to the object's scene and take it back.
 */
#include "engine/physics/ConfigurableJoint.h"

#include <btBulletDynamicsCommon.h>

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// NaN would pass through the later clamp, so a non-finite angle becomes 0 here.
float Radians(float degrees) { return std::isfinite(degrees) ? degrees * kPi / 180.0f : 0.0f; }
float Bounce(float b) { return std::isfinite(b) ? std::clamp(b, 0.0f, 1.0f) : 0.0f; }

}  // namespace

// Out of line: the constraint type is only complete here.
ConfigurableJoint::ConfigurableJoint() = default;

// Only settings are copied; the scene, body and constraint stay null, so two joints never own the
// same constraint.
ConfigurableJoint::ConfigurableJoint(const ConfigurableJoint& other)
    : Component(other),
      _motion{other._motion[0], other._motion[1], other._motion[2]},
      _lowX(other._lowX),
      _highX(other._highX),
      _limitY(other._limitY),
      _limitZ(other._limitZ) {}

ConfigurableJoint::~ConfigurableJoint() {
    // The destructor body runs before the members are destroyed, so _constraint still exists while
    // the scene removes the joint.
    if (_scene) _scene->RemoveJoint(*this);
}

void ConfigurableJoint::OnEnable() { PhysicsWorld::Get().SceneFor(GetGameObject()).AddJoint(*this); }

void ConfigurableJoint::OnDisable() {
    if (_scene) _scene->RemoveJoint(*this);
}

void ConfigurableJoint::SetAngularXMotion(ConfigurableJointMotion motion) {
    // There is no test for an unchanged value, so setting the same motion again also wakes the
    // body.
    _motion[0] = motion;
    Apply();
}

void ConfigurableJoint::SetAngularYMotion(ConfigurableJointMotion motion) {
    _motion[1] = motion;
    Apply();
}

void ConfigurableJoint::SetAngularZMotion(ConfigurableJointMotion motion) {
    _motion[2] = motion;
    Apply();
}

void ConfigurableJoint::SetLowAngularXLimit(const SoftJointLimit& limit) {
    _lowX = limit;
    Apply();
}

void ConfigurableJoint::SetHighAngularXLimit(const SoftJointLimit& limit) {
    _highX = limit;
    Apply();
}

void ConfigurableJoint::SetAngularYLimit(const SoftJointLimit& limit) {
    _limitY = limit;
    Apply();
}

void ConfigurableJoint::SetAngularZLimit(const SoftJointLimit& limit) {
    _limitZ = limit;
    Apply();
}

void ConfigurableJoint::Apply() {
    if (!_constraint) return;
    btGeneric6DofSpring2Constraint& c = *_constraint;
    // Position stays free: a lower limit above the upper one frees an axis.
    c.setLinearLowerLimit(btVector3(1, 1, 1));
    c.setLinearUpperLimit(btVector3(-1, -1, -1));
    for (int axis = 0; axis < 3; ++axis) {
        // Bullet numbers the linear axes 0 to 2 and the angular ones 3 to 5.
        const int dof = 3 + axis;
        switch (_motion[axis]) {
            // Equal limits lock an axis, while a lower limit above the upper one, as in the Free
            // case, releases it.
            case ConfigurableJointMotion::Locked: c.setLimit(dof, 0.0f, 0.0f); break;
            case ConfigurableJointMotion::Free: c.setLimit(dof, 1.0f, -1.0f); break;
            case ConfigurableJointMotion::Limited: {
                float lo, hi, bounce;
                if (axis == 0) {
                    // Sorting the pair matters because swapped limits would read as a free axis:
                    // low 30 and high -20 give -20 to 30 degrees.
                    lo = Radians(std::min(_lowX.limit, _highX.limit));
                    hi = Radians(std::max(_lowX.limit, _highX.limit));
                    // Both ends of the X axis share one bounce, the larger of the two.
                    bounce = Bounce(std::max(_lowX.bounciness, _highX.bounciness));
                } else {
                    const SoftJointLimit& limit = axis == 1 ? _limitY : _limitZ;
                    // The sign is dropped, so -45 and 45 both mean a range from -45 to 45 degrees.
                    hi = Radians(std::fabs(limit.limit));
                    lo = -hi;
                    bounce = Bounce(limit.bounciness);
                }
                // The middle axis of the XYZ order cannot reach a quarter turn.
                const float reach = axis == 1 ? 0.5f * kPi - 1e-3f : kPi;
                // A Y limit of 120 degrees is 2.094 radians and is cut to about 1.570, just short
                // of a quarter turn; X and Z may go up to half a turn.
                c.setLimit(dof, std::clamp(lo, -reach, reach), std::clamp(hi, -reach, reach));
                c.setBounce(dof, bounce);
                break;
            }
        }
    }
    // Bullet does not simulate a sleeping body, so new limits would have no effect until something
    // else woke it.
    if (_body && _body->_rb) _body->_rb->activate(true);
}

}  // namespace engine
