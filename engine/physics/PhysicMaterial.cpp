/*
 * Checks and stores surface values and works out what two touching surfaces give together. The
 * setters raise one counter shared by all materials, even when the value stays the same; a scene
 * compares it in each step and refreshes its contact materials when it differs. The counter tells
 * that something changed, not which material.
 */
#include "engine/physics/PhysicMaterial.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {

uint32_t g_version = 0;  // main thread only

// Values come from configuration assets: anything odd is logged and replaced by the nearest sane value.
float Sanitize(const std::string& material, const char* what, float value, float lo, float hi) {
    // Infinity ends here too and gives lo, not hi, so an infinite friction becomes 0.
    if (!std::isfinite(value)) {
        Debug::LogWarning("PhysicMaterial '" + material + "': " + what + " is not a number; using " +
                          std::to_string(lo));
        return lo;
    }
    if (value < lo || value > hi) {
        float clamped = std::clamp(value, lo, hi);
        Debug::LogWarning("PhysicMaterial '" + material + "': " + what + " " + std::to_string(value) +
                          " is out of range; using " + std::to_string(clamped));
        return clamped;
    }
    return value;
}

// The enum's own numbers put Multiply before Minimum, so they cannot serve as the priority.
int Priority(PhysicMaterialCombine mode) {
    switch (mode) {
        case PhysicMaterialCombine::Average: return 0;
        case PhysicMaterialCombine::Minimum: return 1;
        case PhysicMaterialCombine::Multiply: return 2;
        case PhysicMaterialCombine::Maximum: return 3;
    }
    return 0;
}

}  // namespace

void PhysicMaterial::SetDynamicFriction(float value) {
    _dynamicFriction = Sanitize(_name, "dynamic friction", value, 0.0f, 1e6f);
    ++g_version;
}

void PhysicMaterial::SetStaticFriction(float value) {
    _staticFriction = Sanitize(_name, "static friction", value, 0.0f, 1e6f);
    ++g_version;
}

void PhysicMaterial::SetBounciness(float value) {
    _bounciness = Sanitize(_name, "bounciness", value, 0.0f, 1.0f);
    ++g_version;
}

void PhysicMaterial::SetFrictionCombine(PhysicMaterialCombine mode) {
    _frictionCombine = mode;
    ++g_version;
}

void PhysicMaterial::SetBounceCombine(PhysicMaterialCombine mode) {
    _bounceCombine = mode;
    ++g_version;
}

float PhysicMaterial::Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB) {
    // The order of the surfaces does not matter: 0.6 with Average and 0.2 with Multiply pick
    // Multiply and give 0.12 either way round.
    PhysicMaterialCombine mode = Priority(modeA) >= Priority(modeB) ? modeA : modeB;
    switch (mode) {
        case PhysicMaterialCombine::Average: return 0.5f * (a + b);
        case PhysicMaterialCombine::Minimum: return std::min(a, b);
        case PhysicMaterialCombine::Multiply: return a * b;
        case PhysicMaterialCombine::Maximum: return std::max(a, b);
    }
    return 0.5f * (a + b);
}

const PhysicMaterial& PhysicMaterial::Default() {
    static const PhysicMaterial material("Default");
    return material;
}

uint32_t PhysicMaterial::Version() { return g_version; }

// Lets Collider, a friend, report a change that went through no setter here.
void PhysicMaterial::Touch() { ++g_version; }

}  // namespace engine
