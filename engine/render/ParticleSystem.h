// A CPU particle effect: bursts and a steady rate from a shape, with start values, gravity, and colour and size
// over each particle's life, drawn as camera-facing quads with the renderer's material.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Gradient.h"
#include "engine/render/Renderer.h"

namespace engine {

class ParticleSystem final : public Renderer {
public:
    enum class Shape { Sphere, Hemisphere, Cone, Circle, Point };
    enum class Space { Local, World };

    struct Burst {
        float time = 0.0f;
        int count = 10;
    };

    struct MainModule {
        float duration = 1.0f;
        bool loop = false;
        bool playOnAwake = true;     // plays whenever the object becomes active
        glm::vec2 startLifetime{1.0f, 1.0f};  // random between x and y
        glm::vec2 startSpeed{5.0f, 5.0f};
        glm::vec2 startSize{0.2f, 0.2f};
        glm::vec4 startColor{1.0f};
        bool randomBetweenTwoColors = false;  // then each particle takes a colour between startColor and this
        glm::vec4 startColorMax{1.0f};
        float gravityModifier = 0.0f;  // times 9.81 down
        float drag = 0.0f;             // fraction of speed lost per second
        int maxParticles = 1000;
        Space simulationSpace = Space::World;
        bool useUnscaledTime = false;
    };

    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f;
        std::vector<Burst> bursts;
    };

    // Particles start on the shape (object space) and move away from its centre; the cone opens along +y.
    struct ShapeModule {
        Shape shape = Shape::Sphere;
        float radius = 1.0f;
        float angle = 25.0f;  // cone half-angle in degrees
    };

    struct ColorOverLifetimeModule {
        bool enabled = false;
        Gradient color;  // multiplies the start colour
    };

    struct SizeOverLifetimeModule {
        bool enabled = false;
        AnimationCurve size = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);  // multiplies the start size
    };

    struct Particle {
        glm::vec3 position{0.0f};  // world or object space, per the simulation space
        glm::vec3 velocity{0.0f};
        glm::vec4 startColor{1.0f};
        float startSize = 1.0f;
        float age = 0.0f;
        float lifetime = 1.0f;
    };

    MainModule& Main() { return _main; }
    const MainModule& Main() const { return _main; }
    EmissionModule& Emission() { return _emission; }
    ShapeModule& ShapeSettings() { return _shape; }
    ColorOverLifetimeModule& ColorOverLifetime() { return _colorOverLifetime; }
    SizeOverLifetimeModule& SizeOverLifetime() { return _sizeOverLifetime; }
    // Sets the start colour to one colour (no random pair).
    void SetStartColor(const glm::vec4& color) {
        _main.startColor = color;
        _main.randomBetweenTwoColors = false;
    }

    // Restarts the effect's clock and emission; with children, every particle system below this object too.
    void Play(bool withChildren = true);
    // Stops emitting; the live particles finish their lives unless `clear`.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    // Emits now, whatever the emission settings.
    void Emit(int count);
    bool IsPlaying() const { return _playing; }
    bool IsEmitting() const { return _emitting; }
    // Playing or with live particles.
    bool IsAlive() const { return _playing || !_particles.empty(); }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& Particles() const { return _particles; }
    // Seconds since Play, within the current loop.
    float PlaybackTime() const { return _time; }
    void SetRandomSeed(uint32_t seed) { _rng = seed ? seed : 1u; }

    // Advances by dt seconds: emission, motion, ageing. Update calls it with the frame time.
    void Simulate(float dt);
    // The colour and size of a particle now.
    glm::vec4 CurrentColor(const Particle& p) const;
    float CurrentSize(const Particle& p) const;

    void OnEnable() override;
    void Update() override;
    void CollectDraws(DrawList& list) override;

protected:
    const std::shared_ptr<Material>& DefaultMaterial() const override;

private:
    float Random01();
    float RandomRange(const glm::vec2& range) { return range.x + (range.y - range.x) * Random01(); }
    void EmitOne();
    void FireBursts(float from, float to);

    MainModule _main;
    EmissionModule _emission;
    ShapeModule _shape;
    ColorOverLifetimeModule _colorOverLifetime;
    SizeOverLifetimeModule _sizeOverLifetime;
    std::vector<Particle> _particles;
    float _time = 0.0f;
    float _emitAccumulator = 0.0f;
    bool _playing = false;
    bool _emitting = false;
    bool _burstsAtStartDone = false;
    uint32_t _rng = 0x9e3779b9u;  // its own stream, so effects never shift the game's random numbers
};

}  // namespace engine
