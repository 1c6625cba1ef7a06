// The frame-driven runner of tweens: a world module that steps every live tween at the start of each frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/ObjRef.h"
#include "engine/core/World.h"

namespace engine {

struct TweenCallbacks;

class TweenService final : public WorldModule {
public:
    struct Spec {
        float duration = 0.0f;
        std::function<void()> begin;           // reads the start value
        std::function<void(float)> apply;      // writes the value at an eased progress
        const Object* link = nullptr;
    };

    static TweenService& Current();

    TweenHandle Create(Spec spec);
    // Steps every tween by the frame's scaled or unscaled time.
    void BeginFrame() override;
    // For tests and tools: steps by explicit times instead of the frame's.
    void Step(float scaledDelta, float unscaledDelta);

    int Kill(const Object& target, bool complete);
    void KillAll(bool complete);
    int ActiveCount() const;

private:
    friend class TweenHandle;

    struct Entry {
        uint32_t generation = 0;
        bool alive = false;
        bool started = false;
        bool unscaled = false;
        bool hasLink = false;
        bool yoyo = false;
        bool fresh = false;  // made during this step: first stepped next frame
        int loops = 1;
        int loopsDone = 0;
        float duration = 0.0f;
        double delay = 0.0;    // double, so that 30 steps of 1/60 s make exactly half a second
        double elapsed = 0.0;
        Ease ease = Ease::OutQuad;
        std::shared_ptr<const AnimationCurve> curve;
        ObjRef<Object> link;
        std::shared_ptr<TweenCallbacks> callbacks;
        std::function<void()> onComplete;
    };

    Entry* Find(uint32_t slot, uint32_t generation);
    void Advance(uint32_t slot, float delta);
    void Finish(uint32_t slot, bool runCallback);
    float Eased(const Entry& e, float progress) const;
    void Release(uint32_t slot);
    void Complete(uint32_t slot);

    std::vector<Entry> _entries;
    std::vector<uint32_t> _free;
    int _lastFrame = -1;
    bool _stepping = false;
};

}  // namespace engine
