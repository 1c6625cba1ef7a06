// A delay shown as a filling bar: hidden until the delay starts, then filled by the share of the delay that has
// passed (or emptied, inversed).
#pragma once

#include "engine/core/ObjRef.h"
#include "engine/ui/Image.h"
#include "game/frame/Delay.h"

namespace TovPackages::TimerUtils {

class DelayBar : public Delay {
public:
    DelayBar() = default;
    DelayBar(const DelayBar& other) : Delay(other), _image(other._image), _isInversed(other._isInversed) {}

    // Set in the scene.
    engine::ObjRef<engine::Image> _image;  // a filled image
    bool _isInversed = false;

    // The first frame hides the bar (and starts it when _atStart).
    void Start() override;
    void Initialize() override;
    void StartCountdown() override;

protected:
    void Tick(Timer& timer) override;
};

}  // namespace TovPackages::TimerUtils
