// An off-screen render target: a colour image (sampled like a texture) with an optional depth buffer and MSAA.
#pragma once

#include <memory>

#include "engine/render/Texture.h"

namespace engine {

class RenderTexture final : public Texture {
public:
    // depthBits 0, 16, 24 or 32; antiAliasing 1 (off), 2, 4 or 8 samples.
    RenderTexture(int width, int height, int depthBits = 24, int antiAliasing = 1);
    ~RenderTexture() override;

    int DepthBits() const { return _depthBits; }
    int AntiAliasing() const { return _antiAliasing; }
    // Takes effect at the next use; the old contents are lost.
    void Resize(int width, int height);
    // Samples per pixel, as in the constructor; takes effect at the next use, the old contents are lost.
    void SetAntiAliasing(int samples);
    // Frees the GPU side now; the target is rebuilt empty at its next use.
    void Release() { Gpu().Reset(); }

    // The target Texture2D::ReadPixels reads; null reads the screen.
    static RenderTexture* Active();
    static void SetActive(RenderTexture* target);

    // Render targets for one-off passes (blur steps), reused by size instead of rebuilt.
    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depthBits = 0, int antiAliasing = 1);
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& target);
    // Drops every pooled temporary target (at shutdown and in tests).
    static void ClearTemporaryPool();

private:
    int _depthBits;
    int _antiAliasing;
};

}  // namespace engine
