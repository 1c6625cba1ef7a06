/*
 * Runs tweens in a vector of reusable slots, addressed by slot number plus generation so that a
 * handle to a finished tween finds nothing. The factories pack target and values into begin and
 * apply closures and hand them to Create. BeginFrame then steps the live slots: Advance counts
 * down the delay, reads the start value through begin and writes eased values through apply until
 * Finish frees the slot. Callbacks run in the middle of this and may add or kill tweens, so an
 * Entry pointer must be looked up again with Find after one has run.
 */
#include "engine/anim/TweenService.h"

#include <cmath>
#include <utility>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// Frame times are sums of rounded steps: a tween is done when it is this close to its end.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// Callbacks may create tweens, which can move the entry vector; every call goes through a local copy
// of the shared callbacks so a moved entry never runs under our feet.
struct TweenCallbacks {
    std::function<void()> begin;
    std::function<void(float)> apply;
};

TweenService& TweenService::Current() { return World::Current().GetOrAddModule<TweenService>(); }

TweenHandle TweenService::Create(Spec spec) {
    uint32_t slot;
    if (!_free.empty()) {
        slot = _free.back();
        _free.pop_back();
    } else {
        slot = static_cast<uint32_t>(_entries.size());
        _entries.emplace_back();
    }
    Entry& e = _entries[slot];
    // The generation outlives the reset, since Release raised it to invalidate handles to the
    // slot's former tween.
    const uint32_t generation = e.generation;
    e = Entry{};
    e.generation = generation;
    e.alive = true;
    // A tween made from a callback during a step must sit that step out, even if it lands in a
    // slot the loop has yet to reach.
    e.fresh = _stepping;
    // Zero, negative and non-finite durations all become 0, which Advance treats as done on the
    // first step after the delay.
    e.duration = std::isfinite(spec.duration) && spec.duration > 0.0f ? spec.duration : 0.0f;
    e.ease = Tween::DefaultEase();
    if (spec.link) {
        e.hasLink = true;
        e.link = const_cast<Object*>(spec.link);
    }
    e.callbacks = std::make_shared<TweenCallbacks>(TweenCallbacks{std::move(spec.begin), std::move(spec.apply)});
    return TweenHandle(slot, e.generation, World::Generation());
}

TweenService::Entry* TweenService::Find(uint32_t slot, uint32_t generation) {
    if (slot >= _entries.size()) return nullptr;
    Entry& e = _entries[slot];
    return e.alive && e.generation == generation ? &e : nullptr;
}

void TweenService::BeginFrame() {
    if (Time::FrameCount() == _lastFrame) return;
    _lastFrame = Time::FrameCount();
    Step(Time::DeltaTime(), Time::UnscaledDeltaTime());
}

void TweenService::Step(float scaledDelta, float unscaledDelta) {
    _stepping = true;
    // Indexed, with the size read anew each time, because a callback in Advance can grow _entries
    // and would invalidate iterators.
    for (uint32_t i = 0; i < _entries.size(); ++i) {
        if (!_entries[i].alive || _entries[i].fresh) continue;
        Advance(i, _entries[i].unscaled ? unscaledDelta : scaledDelta);
    }
    _stepping = false;
    for (Entry& e : _entries) e.fresh = false;
}

float TweenService::Eased(const Entry& e, float progress) const {
    // A curve wins over the named ease, which is why SetEase(Ease) clears the curve.
    if (e.curve) return e.curve->Evaluate(progress);
    return ApplyEase(e.ease, progress);
}

void TweenService::Advance(uint32_t slot, float delta) {
    if (!std::isfinite(delta) || delta < 0.0f) delta = 0.0f;
    Entry* e = &_entries[slot];
    const uint32_t generation = e->generation;
    // hasLink tells a destroyed owner from a tween that has no link; only the former ends here,
    // without its completion callback.
    if (e->hasLink && !e->link) {
        Release(slot);
        return;
    }
    double step = delta;
    if (e->delay > 0.0) {
        e->delay -= step;
        if (e->delay > kTimeEpsilon) return;
        // Time left over from the wait counts towards the tween: a delay of 0.1 s and a step of
        // 0.25 s leave 0.15 s to play at once.
        step = e->delay < 0.0 ? -e->delay : 0.0;
        e->delay = 0.0;
    }
    std::shared_ptr<TweenCallbacks> callbacks = e->callbacks;
    if (!e->started) {
        e->started = true;
        // Reading the start value only now lets a delayed tween set off from wherever its target
        // is when the wait ends.
        if (callbacks->begin) callbacks->begin();
        e = Find(slot, generation);
        if (!e) return;
    }
    e->elapsed += step;
    // Takes off one loop at a time, so a long step can span several. With duration 0.5, 3 yoyo
    // loops and a first step of 0.7, one loop is done and 0.2 is left: progress 0.4, played
    // backwards as 0.6. A zero duration returns from the branch below even with endless loops, so
    // it never reaches the division.
    while (e->duration <= 0.0f || e->elapsed >= e->duration - kTimeEpsilon) {
        ++e->loopsDone;
        const bool last = e->loops >= 0 && e->loopsDone >= e->loops;
        if (last || e->duration <= 0.0f) {
            // The last loop of a yoyo that ran backwards ends at the start value.
            const bool backwards = e->yoyo && e->loopsDone % 2 == 0;
            const float value = Eased(*e, backwards ? 0.0f : 1.0f);
            if (callbacks->apply) callbacks->apply(value);
            if (Find(slot, generation)) Finish(slot, true);
            return;
        }
        e->elapsed -= e->duration;
    }
    const float progress = static_cast<float>(e->elapsed / e->duration);
    const bool backwards = e->yoyo && e->loopsDone % 2 == 1;
    const float value = Eased(*e, backwards ? 1.0f - progress : progress);
    if (callbacks->apply) callbacks->apply(value);
}

void TweenService::Finish(uint32_t slot, bool runCallback) {
    // The callback is moved out first because Release clears it, and it runs last so that it sees
    // the tween as inactive and may start a new one in the freed slot.
    std::function<void()> onComplete = std::move(_entries[slot].onComplete);
    Release(slot);
    if (runCallback && onComplete) onComplete();
}

void TweenService::Release(uint32_t slot) {
    Entry& e = _entries[slot];
    // A second release would put the slot on the free list twice and hand it to two tweens.
    if (!e.alive) return;
    e.alive = false;
    ++e.generation;
    e.callbacks.reset();
    e.onComplete = nullptr;
    e.curve.reset();
    e.link.Reset();
    _free.push_back(slot);
}

// Jumps to the end value whatever loops or delay remain. An unstarted tween still runs begin
// first, since apply may blend from the value that begin reads.
void TweenService::Complete(uint32_t slot) {
    Entry* e = &_entries[slot];
    const uint32_t generation = e->generation;
    std::shared_ptr<TweenCallbacks> callbacks = e->callbacks;
    if (e->hasLink && !e->link) {
        Release(slot);
        return;
    }
    if (!e->started) {
        e->started = true;
        if (callbacks->begin) callbacks->begin();
        e = Find(slot, generation);
        if (!e) return;
    }
    if (callbacks->apply) callbacks->apply(Eased(*e, 1.0f));
    if (Find(slot, generation)) Finish(slot, true);
}

int TweenService::Kill(const Object& target, bool complete) {
    int killed = 0;
    for (uint32_t i = 0; i < _entries.size(); ++i) {
        Entry& e = _entries[i];
        if (!e.alive || !e.hasLink || e.link.Get() != &target) continue;
        ++killed;
        if (complete) {
            Complete(i);
        } else {
            Release(i);
        }
    }
    return killed;
}

void TweenService::KillAll(bool complete) {
    for (uint32_t i = 0; i < _entries.size(); ++i) {
        if (!_entries[i].alive) continue;
        if (complete) {
            Complete(i);
        } else {
            Release(i);
        }
    }
}

int TweenService::ActiveCount() const {
    int n = 0;
    for (const Entry& e : _entries) n += e.alive ? 1 : 0;
    return n;
}

// ---- handle ----

TweenService* TweenHandle::Service() const {
    // Rejects default handles, which carry world 0, and handles made in an earlier world, whose
    // slot and generation could by chance match a tween in the current one.
    if (_world == 0 || !World::Exists() || World::Generation() != _world) return nullptr;
    return World::Current().GetModule<TweenService>();
}

bool TweenHandle::IsActive() const {
    TweenService* s = Service();
    return s && s->Find(_slot, _generation);
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (TweenService* s = Service())
        if (auto* e = s->Find(_slot, _generation)) {
            e->ease = ease;
            e->curve.reset();
        }
    return *this;
}

TweenHandle& TweenHandle::SetEase(AnimationCurve curve) {
    if (TweenService* s = Service())
        if (auto* e = s->Find(_slot, _generation)) e->curve = std::make_shared<const AnimationCurve>(std::move(curve));
    return *this;
}

// Has no effect once the tween has started; while it still waits, the new delay replaces what is
// left of the old one.
TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (TweenService* s = Service())
        if (auto* e = s->Find(_slot, _generation))
            if (!e->started) e->delay = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
    if (TweenService* s = Service())
        if (auto* e = s->Find(_slot, _generation)) e->unscaled = unscaled;
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, TweenLoop type) {
    if (TweenService* s = Service())
        if (auto* e = s->Find(_slot, _generation)) {
            e->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
            e->yoyo = type == TweenLoop::Yoyo;
        }
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (TweenService* s = Service())
        if (auto* e = s->Find(_slot, _generation)) e->onComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::SetLink(const Object* owner) {
    if (TweenService* s = Service())
        if (auto* e = s->Find(_slot, _generation)) {
            // Replaces the earlier link, including the one a factory set to its target; null
            // removes it.
            e->hasLink = owner != nullptr;
            e->link = const_cast<Object*>(owner);
        }
    return *this;
}

void TweenHandle::Kill(bool complete) {
    TweenService* s = Service();
    if (!s || !s->Find(_slot, _generation)) return;
    if (complete) {
        s->Complete(_slot);
    } else {
        s->Release(_slot);
    }
}

// ---- factories ----

namespace {

// t is not clamped, so an ease that overshoots carries the value past its end: from 0 to 10, t =
// 1.1 gives 11.
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }

template <class Get, class Set>
TweenHandle TransformTween(Transform& target, const glm::vec3& to, float duration, Get get, Set set) {
    ObjRef<Transform> ref(&target);
    // Shared by both closures: begin overwrites it when the tween starts and apply blends from it.
    auto from = std::make_shared<glm::vec3>(get(target));
    TweenService::Spec spec;
    spec.duration = duration;
    spec.link = &target;
    spec.begin = [ref, from, get] {
        if (Transform* t = ref.Get()) *from = get(*t);
    };
    spec.apply = [ref, from, to, set](float u) {
        // The target is checked here as well as through the link, because SetLink can tie the
        // tween to another object.
        if (Transform* t = ref.Get()) set(*t, Lerp(*from, to, u));
    };
    return TweenService::Current().Create(std::move(spec));
}

}  // namespace

TweenHandle Tween::Move(Transform& target, const glm::vec3& to, float duration) {
    return TransformTween(
        target, to, duration, [](const Transform& t) { return t.Position(); },
        [](Transform& t, const glm::vec3& v) { t.SetPosition(v); });
}

TweenHandle Tween::MoveLocal(Transform& target, const glm::vec3& to, float duration) {
    return TransformTween(
        target, to, duration, [](const Transform& t) { return t.LocalPosition(); },
        [](Transform& t, const glm::vec3& v) { t.SetLocalPosition(v); });
}

TweenHandle Tween::MoveLocalY(Transform& target, float to, float duration) {
    ObjRef<Transform> ref(&target);
    auto from = std::make_shared<float>(target.LocalPosition().y);
    TweenService::Spec spec;
    spec.duration = duration;
    spec.link = &target;
    spec.begin = [ref, from] {
        if (Transform* t = ref.Get()) *from = t->LocalPosition().y;
    };
    spec.apply = [ref, from, to](float u) {
        if (Transform* t = ref.Get()) {
            // Reads the position afresh on each step and changes y alone, so x and z can be moved
            // by something else meanwhile.
            glm::vec3 p = t->LocalPosition();
            p.y = *from + (to - *from) * u;
            t->SetLocalPosition(p);
        }
    };
    return TweenService::Current().Create(std::move(spec));
}

TweenHandle Tween::Scale(Transform& target, const glm::vec3& to, float duration) {
    return TransformTween(
        target, to, duration, [](const Transform& t) { return t.LocalScale(); },
        [](Transform& t, const glm::vec3& v) { t.SetLocalScale(v); });
}

TweenHandle Tween::Float(std::function<float()> getter, std::function<void(float)> setter, float to, float duration,
                         const Object* link) {
    auto from = std::make_shared<float>(0.0f);
    TweenService::Spec spec;
    spec.duration = duration;
    spec.link = link;
    spec.begin = [from, getter = std::move(getter)] { *from = getter ? getter() : 0.0f; };
    spec.apply = [from, to, setter = std::move(setter)](float u) {
        if (setter) setter(*from + (to - *from) * u);
    };
    return TweenService::Current().Create(std::move(spec));
}

TweenHandle Tween::FloatFromTo(float from, float to, float duration, std::function<void(float)> setter,
                               const Object* link) {
    TweenService::Spec spec;
    spec.duration = duration;
    spec.link = link;
    spec.apply = [from, to, setter = std::move(setter)](float u) {
        if (setter) setter(from + (to - from) * u);
    };
    return TweenService::Current().Create(std::move(spec));
}

TweenHandle Tween::DelayedCall(float seconds, std::function<void()> callback, const Object* link) {
    // A tween of duration 0 with nothing to apply: it completes in the step where the delay runs
    // out, and its completion callback is the delayed call.
    TweenService::Spec spec;
    spec.link = link;
    TweenHandle h = TweenService::Current().Create(std::move(spec));
    h.SetEase(Ease::Linear).SetDelay(seconds).OnComplete(std::move(callback));
    return h;
}

int Tween::Kill(const Object& target, bool complete) { return TweenService::Current().Kill(target, complete); }
void Tween::KillAll(bool complete) { TweenService::Current().KillAll(complete); }
int Tween::ActiveCount() { return TweenService::Current().ActiveCount(); }

}  // namespace engine
