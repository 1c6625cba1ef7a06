/*
 * Adds a quarter-size blur to the CameraPostProcess on its own object while enabled and takes it
 * off again when disabled.
 */
#include "game/presentation/TestPostProcess.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/presentation/CameraPostProcess.h"
#include "game/presentation/SimpleBlurPostProcessEffect.h"

namespace Tierfall {

void TestPostProcess::OnEnable() {
    CameraPostProcess* post = GetComponent<CameraPostProcess>();
    if (!post) {
        engine::Debug::LogWarning("TestPostProcess: needs a CameraPostProcess on " + GetGameObject().Name());
        return;
    }
    // Built on the first enable and kept, so OnDisable can hand back the same shared object that
    // was added.
    if (!_effect) _effect = std::make_shared<SimpleBlurPostProcessEffect>(_postProcessMaterial, 0.25f);
    post->AddEffect(_effect);
}

void TestPostProcess::OnDisable() {
    if (CameraPostProcess* post = GetComponent<CameraPostProcess>(); post && _effect) post->RemoveEffect(_effect);
}

}  // namespace Tierfall
