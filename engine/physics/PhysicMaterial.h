// Surface properties of a collider: friction, bounciness and how two surfaces combine them.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

// When two surfaces meet, the mode of higher priority decides: Average < Minimum < Multiply < Maximum.
enum class PhysicMaterialCombine { Average = 0, Multiply = 1, Minimum = 2, Maximum = 3 };

// Shared by reference (std::shared_ptr): changing a material changes every collider that uses it.
class PhysicMaterial {
public:
    explicit PhysicMaterial(std::string name = "PhysicMaterial") : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }

    // Bullet has one Coulomb coefficient: contacts use the dynamic friction; the static one is kept for callers.
    float DynamicFriction() const { return _dynamicFriction; }
    void SetDynamicFriction(float value);
    float StaticFriction() const { return _staticFriction; }
    void SetStaticFriction(float value);
    // 0 (no bounce) to 1 (no energy lost).
    float Bounciness() const { return _bounciness; }
    void SetBounciness(float value);
    PhysicMaterialCombine FrictionCombine() const { return _frictionCombine; }
    void SetFrictionCombine(PhysicMaterialCombine mode);
    PhysicMaterialCombine BounceCombine() const { return _bounceCombine; }
    void SetBounceCombine(PhysicMaterialCombine mode);

    // The value two surfaces give together.
    static float Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB);
    // The material of colliders that have none.
    static const PhysicMaterial& Default();
    // Grows with every change of any material; scenes use it to refresh contacts already made.
    static uint32_t Version();

private:
    friend class Collider;
    static void Touch();

    std::string _name;
    float _dynamicFriction = 0.6f;
    float _staticFriction = 0.6f;
    float _bounciness = 0.0f;
    PhysicMaterialCombine _frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine _bounceCombine = PhysicMaterialCombine::Average;
};

}  // namespace engine
