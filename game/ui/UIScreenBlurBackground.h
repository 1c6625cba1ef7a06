// A backdrop showing the game view blurred: when shown it takes a sharp and a blurred still of the main camera
// and cross-fades between them in a full-screen raw image.
#pragma once

#include <memory>

#include "engine/core/ObjRef.h"
#include "engine/ui/RawImage.h"
#include "game/ui/UiScreenBackground.h"

namespace engine {
class Texture2D;
}
namespace Tierfall {
class KawaseBlurPostProcessEffect;
}

namespace UiPackage {

class UIScreenBlurBackground : public UiScreenBackground {
public:
    // The camera whose view is captured.
    static constexpr const char* MAIN_CAMERA_ID = "Main";

    // Set in the scene (before creation). The image gets the blend material when it has no material.
    engine::ObjRef<engine::RawImage> _image;
    std::shared_ptr<Tierfall::KawaseBlurPostProcessEffect> _blurEffect;

    void Show(bool instant) override;
    // 0 shows the sharp still, 1 the blurred one.
    void SetBlur(float blur);
    float Blur() const;

    const std::shared_ptr<engine::Texture2D>& NormalTexture() const { return _normalTexture; }
    const std::shared_ptr<engine::Texture2D>& BlurTexture() const { return _blurTexture; }

protected:
    void OnTransitionOut() override;

private:
    // False (logged) when no still could be taken; the image is then left out.
    bool CaptureStills();

    std::shared_ptr<engine::Texture2D> _normalTexture;
    std::shared_ptr<engine::Texture2D> _blurTexture;
};

}  // namespace UiPackage
