/*
 * Emits, ages and draws particles as camera-facing quads. Play resets the clock and starts
 * emission; Update then passes the frame time to Simulate, which fires bursts, emits by rate, and
 * moves or removes particles. Emitting and playing are separate states: after emission ends, the
 * system goes on playing until its last particle dies. Positions and velocities are kept in object
 * or world space according to the simulation space, and CollectDraws converts local ones to world
 * space.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"

namespace engine {

// Updates the generator state, so the order of calls decides which value each property gets. The
// state must not be zero, because xorshift would then return zero forever.
float ParticleSystem::Random01() {
    // xorshift32: small, fast, and private to this effect.
    _rng ^= _rng << 13;
    _rng ^= _rng >> 17;
    _rng ^= _rng << 5;
    // The top 24 bits fit a float exactly, so the result lies in 0 to just below 1 and never
    // rounds up to 1.
    return static_cast<float>(_rng >> 8) * (1.0f / 16777216.0f);
}

// Each system found is called with false, so the children are not searched again. Particles still
// alive from an earlier run are kept.
void ParticleSystem::Play(bool withChildren) {
    if (withChildren) {
        std::vector<ParticleSystem*> systems;
        GetGameObject().GetComponentsInChildren(systems, true);
        for (ParticleSystem* s : systems) s->Play(false);
        return;
    }
    _time = 0.0f;
    _emitAccumulator = 0.0f;
    _playing = true;
    _emitting = true;
    _burstsAtStartDone = false;
    // The clamp stops a negative limit from turning into a huge size and bounds the memory
    // reserved up front.
    _particles.reserve(static_cast<size_t>(std::clamp(_main.maxParticles, 0, 100000)));
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    if (withChildren) {
        std::vector<ParticleSystem*> systems;
        GetGameObject().GetComponentsInChildren(systems, true);
        for (ParticleSystem* s : systems) s->Stop(false, clear);
        return;
    }
    // Without clear, living particles finish their lifetimes, and Simulate drops the playing flag
    // once they are gone.
    _emitting = false;
    if (clear) _particles.clear();
    if (_particles.empty()) _playing = false;
}

void ParticleSystem::Clear(bool withChildren) {
    if (withChildren) {
        std::vector<ParticleSystem*> systems;
        GetGameObject().GetComponentsInChildren(systems, true);
        for (ParticleSystem* s : systems) s->Clear(false);
        return;
    }
    // Leaves the clock and emission running, so a playing system goes on to emit new particles.
    _particles.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // At the limit the new particle is dropped silently; older ones are not replaced.
    if (static_cast<int>(_particles.size()) >= _main.maxParticles) return;
    Particle p;
    // A direction and a start point on the shape, in object space.
    glm::vec3 dir(0.0f, 1.0f, 0.0f);
    glm::vec3 pos(0.0f);
    switch (_shape.shape) {
        case Shape::Sphere:
        case Shape::Hemisphere: {
            // A uniform height plus a uniform angle spreads directions evenly over the sphere,
            // without crowding at the poles. The height is used as y below.
            const float z = Random01() * 2.0f - 1.0f;
            const float a = Random01() * glm::two_pi<float>();
            const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
            dir = glm::vec3(r * std::cos(a), z, r * std::sin(a));
            if (_shape.shape == Shape::Hemisphere) dir.y = std::abs(dir.y);
            // The cube root fills the volume evenly; a plain random radius would crowd the centre.
            // A draw of 0.125 lands at half the radius.
            pos = dir * (_shape.radius * std::cbrt(Random01()));
            break;
        }
        case Shape::Cone: {
            const float a = Random01() * glm::two_pi<float>();
            // The tangent grows without bound towards 90 degrees, hence the limit of 89.
            const float spread = std::tan(glm::radians(std::clamp(_shape.angle, 0.0f, 89.0f)));
            const float r = std::sqrt(Random01());
            const glm::vec2 disc(std::cos(a) * r, std::sin(a) * r);
            pos = glm::vec3(disc.x, 0.0f, disc.y) * _shape.radius;
            // The tilt grows with distance from the axis: the centre goes straight up and the rim
            // leans by the full angle. At 45 degrees, spread is 1, so a rim particle moves equally
            // out and up.
            dir = glm::normalize(glm::vec3(disc.x * spread, 1.0f, disc.y * spread));
            break;
        }
        case Shape::Circle: {
            const float a = Random01() * glm::two_pi<float>();
            dir = glm::vec3(std::cos(a), std::sin(a), 0.0f);
            // The square root spreads starts evenly over the disc's area. This disc lies in the XY
            // plane, while the cone's base lies in XZ.
            pos = dir * (_shape.radius * std::sqrt(Random01()));
            break;
        }
        case Shape::Point:
            break;
    }
    const float speed = RandomRange(_main.startSpeed);
    p.velocity = dir * speed;
    p.position = pos;
    if (_main.simulationSpace == Space::World) {
        const Transform& t = GetTransform();
        p.position = t.TransformPoint(pos);
        // With w = 0 the object's translation is left out, but its rotation and scale still shape
        // the velocity.
        p.velocity = glm::vec3(t.LocalToWorldMatrix() * glm::vec4(p.velocity, 0.0f));
    }
    // The minimum keeps age / lifetime from dividing by zero.
    p.lifetime = std::max(RandomRange(_main.startLifetime), 1e-3f);
    p.startSize = RandomRange(_main.startSize);
    p.startColor = _main.randomBetweenTwoColors ? glm::mix(_main.startColor, _main.startColorMax, Random01())
                                                : _main.startColor;
    _particles.push_back(p);
}

void ParticleSystem::FireBursts(float from, float to) {
    if (!_emission.enabled) return;
    for (const Burst& b : _emission.bursts) {
        // A burst at time 0 fires on the first step after Play.
        const bool atStart = b.time <= 0.0f && !_burstsAtStartDone;
        // The start is excluded and the end included, so adjoining steps do not fire a burst
        // twice: one at 0.5 fires in the step 0.4 to 0.5, not in 0.5 to 0.6.
        if (atStart || (b.time > from && b.time <= to)) Emit(b.count);
    }
    // Set after the loop so that several bursts at time 0 all fire together.
    _burstsAtStartDone = true;
}

void ParticleSystem::Simulate(float dt) {
    if (!std::isfinite(dt) || dt < 0.0f) return;
    if (_emitting) {
        // The minimum keeps fmod from dividing by zero when looping.
        const float duration = std::max(_main.duration, 1e-3f);
        float from = _time, to = _time + dt;
        FireBursts(from, std::min(to, duration));
        if (_emission.enabled && _emission.rateOverTime > 0.0f) {
            _emitAccumulator += _emission.rateOverTime * dt;
            const int n = static_cast<int>(std::min(_emitAccumulator, 100000.0f));
            // The fraction is carried over, so low rates work at any frame rate. At 10 per second
            // and steps of 0.25, the first step emits 2 and keeps 0.5, and the next emits 3.
            _emitAccumulator -= static_cast<float>(n);
            Emit(n);
        }
        if (to >= duration) {
            if (_main.loop) {
                // With duration 5, a step from 4.9 to 5.1 first fires bursts up to 5, then wraps
                // to about 0.1 and fires those at the start of the new cycle.
                to = std::fmod(to, duration);
                _burstsAtStartDone = false;
                FireBursts(0.0f, to);
            } else {
                _emitting = false;
            }
        }
        _time = to;
    }
    const glm::vec3 gravity(0.0f, -9.81f * _main.gravityModifier, 0.0f);
    // Local particles turn with the object, so gravity is rotated the opposite way to keep pulling
    // down in the world.
    const glm::vec3 localGravity = _main.simulationSpace == Space::Local
                                       ? glm::inverse(GetTransform().Rotation()) * gravity
                                       : gravity;
    // Drag 2 over a step of 0.1 keeps 0.8 of the velocity. The lower limit stops strong drag from
    // reversing the motion.
    const float damping = std::clamp(1.0f - _main.drag * dt, 0.0f, 1.0f);
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, which avoids shifting the list but changes its
            // order. The index stays put because the particle moved in has not been stepped yet.
            _particles[i] = _particles.back();
            _particles.pop_back();
            continue;
        }
        p.velocity = (p.velocity + localGravity * dt) * damping;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!_emitting && _particles.empty()) _playing = false;
}

glm::vec4 ParticleSystem::CurrentColor(const Particle& p) const {
    glm::vec4 c = p.startColor;
    if (_colorOverLifetime.enabled) c *= _colorOverLifetime.color.Evaluate(p.age / p.lifetime);
    return c;
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    float s = p.startSize;
    // A negative curve value becomes zero, so a quad shrinks to nothing and does not turn inside
    // out.
    if (_sizeOverLifetime.enabled) s *= std::max(_sizeOverLifetime.size.Evaluate(p.age / p.lifetime), 0.0f);
    return s;
}

void ParticleSystem::OnEnable() {
    if (_main.playOnAwake) Play(false);
}

void ParticleSystem::Update() {
    // Leftover particles are stepped even when the system is not playing.
    if (!_playing && _particles.empty()) return;
    Simulate(_main.useUnscaledTime ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime());
}

void ParticleSystem::CollectDraws(DrawList& list) {
    if (_particles.empty()) return;
    Mesh& mesh = list.AcquireDynamicMesh();
    auto& v = mesh.MutableVertices();
    auto& c = mesh.MutableColors();
    auto& uv = mesh.MutableUVs();
    auto& idx = mesh.MutableIndices();
    const Transform& t = GetTransform();
    const bool local = _main.simulationSpace == Space::Local;
    const glm::mat4 toWorld = t.LocalToWorldMatrix();
    // Sizes follow the object's scale, so an effect scaled to a ball grows with it.
    const float scale = std::abs(t.LossyScale().x);
    const glm::mat4 view = list.GetCamera().WorldToCameraMatrix();
    // The first two rows of the view rotation are the camera's right and up axes in world space;
    // glm indexes by column first.
    const glm::vec3 right(view[0][0], view[1][0], view[2][0]);
    const glm::vec3 up(view[0][1], view[1][1], view[2][1]);
    glm::vec3 centre(0.0f);
    for (const Particle& p : _particles) {
        const glm::vec3 pos = local ? glm::vec3(toWorld * glm::vec4(p.position, 1.0f)) : p.position;
        const float half = CurrentSize(p) * scale * 0.5f;
        const glm::vec4 color = CurrentColor(p);
        const glm::vec3 r = right * half, u = up * half;
        // Taken before the four corners are added, so indices refer to this quad: the second
        // particle in an empty mesh starts at 4 and uses 4, 5, 6 and 4, 6, 7.
        const uint32_t base = static_cast<uint32_t>(v.size());
        v.insert(v.end(), {pos - r - u, pos - r + u, pos + r + u, pos + r - u});
        c.insert(c.end(), {color, color, color, color});
        uv.insert(uv.end(), {glm::vec2(0, 0), glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0)});
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        centre += pos;
    }
    // The arrays were edited in place, which does not change the mesh's version by itself.
    mesh.MarkChanged();
    // The average particle position serves as the centre; the early return for an empty list rules
    // out a division by zero.
    list.AddWorldGeometry(mesh, DrawMaterial(), centre / static_cast<float>(_particles.size()), SortingOrder());
}

const std::shared_ptr<Material>& ParticleSystem::DefaultMaterial() const { return DefaultMaterials::Particle(); }

}  // namespace engine
