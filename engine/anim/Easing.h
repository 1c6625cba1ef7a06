// Easing functions: map a progress in [0, 1] to an eased progress (0 at 0 and 1 at 1).
#pragma once

namespace engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// t is clamped to [0, 1]; Back and Elastic overshoot in between.
float ApplyEase(Ease ease, float t);

}  // namespace engine
