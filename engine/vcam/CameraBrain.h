// Sits on the object with the real Camera: shows the live virtual camera of highest priority and blends to a
// new one over the blend time (position, rotation and lens interpolated) when the choice changes.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "engine/vcam/CameraState.h"
#include "engine/vcam/VirtualCamera.h"

namespace engine {

class Camera;

struct CameraBlendDefinition {
    enum class Style { Cut, EaseInOut, Linear, EaseIn, EaseOut };
    Style style = Style::EaseInOut;
    float time = 2.0f;  // seconds

    bool IsCut() const { return style == Style::Cut || !(time > 0.0f); }
    // The eased weight of the new camera at raw progress t in [0, 1].
    float Evaluate(float t) const;
};

class CameraBrain final : public Component {
public:
    const CameraBlendDefinition& DefaultBlend() const { return _defaultBlend; }
    void SetDefaultBlend(const CameraBlendDefinition& blend) { _defaultBlend = blend; }
    // Blends run on game time unless told to use real frame time.
    bool IgnoreTimeScale() const { return _ignoreTimeScale; }
    void SetIgnoreTimeScale(bool ignore) { _ignoreTimeScale = ignore; }

    // The camera being shown, or blended to; null before the first choice.
    VirtualCamera* ActiveVirtualCamera() const { return _live.Get(); }
    bool IsBlending() const { return _blending; }
    // Raw progress of the running blend (0..1); 1 when not blending.
    float BlendProgress() const;
    // The view given to the camera at the last update.
    const CameraState& CurrentState() const { return _output; }

    // Chooses, blends and places the camera now, advancing blends by deltaTime seconds.
    void UpdateNow(float deltaTime);

    void Awake() override;
    // After the frame's updates and routines, so moved targets and changed priorities show in the same frame.
    void LateUpdate() override;

private:
    VirtualCamera* ChooseLive();
    void Apply();

    CameraBlendDefinition _defaultBlend;
    bool _ignoreTimeScale = false;
    ObjRef<Camera> _camera;
    ObjRef<VirtualCamera> _live;
    // The blend's start: a camera that keeps updating, or the frozen view of an interrupted blend.
    ObjRef<VirtualCamera> _blendFrom;
    CameraState _blendFromState;
    bool _blending = false;
    double _blendElapsed = 0.0;
    float _blendDuration = 0.0f;
    CameraBlendDefinition::Style _blendStyle = CameraBlendDefinition::Style::EaseInOut;
    CameraState _output;
    std::vector<VirtualCamera*> _scratch;
};

}  // namespace engine
