// Tweens: values (positions, local positions, scales, floats such as slider values or opacity) eased over time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <glm/vec3.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Easing.h"

namespace engine {

class Object;
class Transform;
class TweenService;

enum class TweenLoop { Restart, Yoyo };

// A weak handle to a running tween; reads inactive once the tween has completed or been killed.
// The setters return the handle so that a tween reads as one expression.
class TweenHandle {
public:
    TweenHandle() = default;

    bool IsActive() const;
    TweenHandle& SetEase(Ease ease);
    // The curve maps progress 0..1 to eased progress (it may overshoot).
    TweenHandle& SetEase(AnimationCurve curve);
    // Seconds to wait before the tween starts; its start value is read when the wait ends.
    TweenHandle& SetDelay(float seconds);
    // Runs on unscaled frame time (menus while the game is paused).
    TweenHandle& SetUnscaled(bool unscaled = true);
    // loops -1 repeats forever; the completion callback runs after the last loop.
    TweenHandle& SetLoops(int loops, TweenLoop type = TweenLoop::Restart);
    TweenHandle& OnComplete(std::function<void()> callback);
    // The tween dies silently (no completion) once `owner` is destroyed.
    TweenHandle& SetLink(const Object* owner);
    // complete: jump to the end value and run the completion callback first.
    void Kill(bool complete = false);

private:
    friend class TweenService;
    TweenHandle(uint32_t slot, uint32_t generation, int world) : _slot(slot), _generation(generation), _world(world) {}
    TweenService* Service() const;

    uint32_t _slot = 0;
    uint32_t _generation = 0;
    int _world = 0;
};

// Factory functions on the current world's tween service. Targets are held by weak handles: a tween on a
// destroyed transform stops without calling back. Tweens advance at the start of each frame, so a tween made
// during frame N takes its first step in frame N + 1.
class Tween {
public:
    static TweenHandle Move(Transform& target, const glm::vec3& to, float duration);
    static TweenHandle MoveLocal(Transform& target, const glm::vec3& to, float duration);
    static TweenHandle MoveLocalY(Transform& target, float to, float duration);
    static TweenHandle Scale(Transform& target, const glm::vec3& to, float duration);
    // From the getter's value at start to `to`. Give `link` when the setter touches an engine object.
    static TweenHandle Float(std::function<float()> getter, std::function<void(float)> setter, float to, float duration,
                             const Object* link = nullptr);
    static TweenHandle FloatFromTo(float from, float to, float duration, std::function<void(float)> setter,
                                   const Object* link = nullptr);
    // Calls back after `seconds` of (scaled) time.
    static TweenHandle DelayedCall(float seconds, std::function<void()> callback, const Object* link = nullptr);

    // Kills every tween linked to the object (a transform's tweens are linked to it). Returns how many.
    static int Kill(const Object& target, bool complete = false);
    static void KillAll(bool complete = false);
    static int ActiveCount();

    static Ease DefaultEase() { return _defaultEase; }
    static void SetDefaultEase(Ease ease) { _defaultEase = ease; }

private:
    static inline Ease _defaultEase = Ease::OutQuad;
};

}  // namespace engine
