// The prize wheel: prizes, weights, cooldown and the spin's motion (configuration record of the configuration root).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "game/base/CurrencyList.h"
#include "game/data/MergePieceData.h"
#include "game/data/SerializableData.h"

namespace Tierfall {

// How one spin moves: eased over `duration` seconds, with `rotation` whole turns before the drawn slice stops.
struct SpinningWheelAnimData {
    engine::AnimationCurve curve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    float duration = 5.0f;
    int32_t rotation = 3;

    template <class V>
    void Fields(V& v) {
        v("curve", curve);
        v("duration", duration);
        v("rotation", rotation);
    }
};

class SpinningWheelData : public SerializableDataOf<SpinningWheelData> {
public:
    static constexpr const char* CLASS_NAME = "SpinningWheelData";

    bool enabled = false;
    int32_t claimMultiplier = 3;     // the prize claimed through the claim-multiplier video
    float openTimeSeconds = 900.0f;  // cooldown after a paid spin
    int32_t activationLevel = 1;     // the wheel's button is offered from this board level on
    std::vector<RewardList> spinningWheelRewards;  // one prize per slice, in slice order
    SpinningWheelAnimData animData;

    template <class V>
    void Fields(V& v) {
        v("enabled", enabled);
        v("claimMultiplier", claimMultiplier);
        v("openTimeSeconds", openTimeSeconds);
        v("activationLevel", activationLevel);
        v("spinningWheelRewards", spinningWheelRewards);
        v("animData", animData);
    }
};

}  // namespace Tierfall
