/*
 * Shows the best virtual camera through the real one, easing over when the choice changes.
 * LateUpdate runs UpdateNow, which lets ChooseLive refresh the candidates' states, then starts,
 * advances or ends a blend and leaves the view in _output for Apply to write to the transform and
 * lens. Because _output keeps the last view shown, it also serves as the start of a blend that
 * interrupts another.
 */
#include "engine/vcam/CameraBrain.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace engine {

float CameraBlendDefinition::Evaluate(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (style) {
        case Style::Cut: return 1.0f;
        case Style::Linear: return t;
        case Style::EaseIn: return t * t;
        case Style::EaseOut: return 1.0f - (1.0f - t) * (1.0f - t);
        // At t = 0.25 this gives about 0.16, where EaseIn gives 0.0625 and EaseOut 0.4375.
        case Style::EaseInOut: return t * t * (3.0f - 2.0f * t);
    }
    return t;
}

float CameraBrain::BlendProgress() const {
    if (!_blending || _blendDuration <= 0.0f) return 1.0f;
    return static_cast<float>(std::min(_blendElapsed / _blendDuration, 1.0));
}

void CameraBrain::Awake() {
    _camera = GetComponent<Camera>();
    if (_camera) _output = {GetTransform().Position(), GetTransform().Rotation(), LensSettings::FromCamera(*_camera)};
}

void CameraBrain::LateUpdate() { UpdateNow(_ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime()); }

VirtualCamera* CameraBrain::ChooseLive() {
    _scratch.clear();
    World::Current().FindObjectsOfType(_scratch);
    VirtualCamera* best = nullptr;
    for (VirtualCamera* cam : _scratch) {
        // Cleared on disabled cameras too; UpdateNow sets the flag again on the chosen one alone.
        cam->_live = false;
        if (!cam->Enabled()) continue;
        // With equal priorities the larger activation stamp wins.
        if (!best || cam->Priority() > best->Priority() ||
            (cam->Priority() == best->Priority() && cam->ActivationStamp() > best->ActivationStamp()))
            best = cam;
    }
    // Every camera keeps following its target while it stands by, so a blend to it starts from the right place.
    for (VirtualCamera* cam : _scratch)
        if (cam->Enabled()) cam->UpdateState();
    return best;
}

void CameraBrain::UpdateNow(float deltaTime) {
    if (!_camera) _camera = GetComponent<Camera>();
    VirtualCamera* previous = _live.Get();
    VirtualCamera* chosen = ChooseLive();
    if (chosen != previous) {
        // Without a previous camera there is nothing to blend from, so the first choice is shown
        // at once.
        if (chosen && previous && !_defaultBlend.IsCut()) {
            if (_blending) {
                // Interrupted: start again from what is on screen now.
                _blendFrom.Reset();
                // With _blendFrom empty, the refresh further down leaves this frozen view alone.
                _blendFromState = _output;
            } else {
                _blendFrom = previous;
                _blendFromState = previous->State();
            }
            _blending = true;
            // The update that starts a blend adds no time, so it still shows the old view at
            // weight 0.
            _blendElapsed = 0.0;
            _blendDuration = _defaultBlend.time;
            _blendStyle = _defaultBlend.style;
        } else {
            _blending = false;
        }
        _live = chosen;
    } else if (_blending) {
        _blendElapsed += std::max(0.0f, deltaTime);
    }

    VirtualCamera* live = _live.Get();
    if (!live) {
        // Without a candidate Apply is not reached, and the real camera stays where it was.
        _blending = false;
        return;
    }
    live->_live = true;
    // The small tolerance absorbs rounding in the summed frame times, which could otherwise hold
    // the blend open for one more update.
    if (_blending && _blendElapsed >= static_cast<double>(_blendDuration) - 1e-6) _blending = false;
    if (_blending) {
        // The start follows the outgoing camera while it is enabled; once it is disabled or gone,
        // its last state is kept.
        if (VirtualCamera* from = _blendFrom.Get(); from && from->Enabled()) _blendFromState = from->State();
        CameraBlendDefinition curve{_blendStyle, _blendDuration};
        _output = CameraState::Lerp(_blendFromState, live->State(), curve.Evaluate(BlendProgress()));
    } else {
        _output = live->State();
    }
    Apply();
}

void CameraBrain::Apply() {
    GetTransform().SetPositionAndRotation(_output.position, _output.rotation);
    if (Camera* camera = _camera.Get()) _output.lens.ApplyTo(*camera);
}

}  // namespace engine
