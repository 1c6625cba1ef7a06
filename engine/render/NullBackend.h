// A backend that draws nothing, for headless runs and tests: targets remember only their last clear colour.
#pragma once

#include "engine/render/RenderBackend.h"

namespace engine {

class NullBackend final : public RenderBackend {
public:
    const char* Name() const override { return "null"; }
    bool IsNull() const override { return true; }

    void SetRenderTarget(RenderTexture& target) override { _target = &target; }
    void SetViewport(const glm::ivec4&) override {}
    void Clear(bool color, bool depth, const glm::vec4& clearColor) override;
    void SetPass(const PassUniforms&) override {}
    void Draw(const Mesh&, const Material&, const glm::mat4&) override { ++_draws; }
    bool ReadPixels(RenderTexture& source, const glm::ivec4& rect, std::vector<glm::u8vec4>& out) override;
    void Present(RenderTexture&, Window&) override {}

    // Draw calls made so far (tests check what would have been drawn).
    long DrawCount() const { return _draws; }

private:
    RenderTexture* _target = nullptr;
    long _draws = 0;
};

}  // namespace engine
