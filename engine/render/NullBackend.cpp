/*
 * Simulates clearing and reading back targets without a GPU. Clear stores one colour in the
 * target's GPU slot, and ReadPixels fills its whole result with that colour.
 */
#include "engine/render/NullBackend.h"

#include "engine/render/GpuResource.h"
#include "engine/render/RenderTexture.h"

namespace engine {

namespace {
struct NullTarget final : GpuResource {
    glm::u8vec4 color{0, 0, 0, 0};
};

// Creates the record on first use, or when the slot holds another resource type. A target never
// cleared reads as all zeros.
NullTarget& TargetOf(RenderTexture& target) {
    auto* t = dynamic_cast<NullTarget*>(target.Gpu().Get());
    if (!t) {
        auto fresh = std::make_unique<NullTarget>();
        t = fresh.get();
        target.Gpu().Set(std::move(fresh));
    }
    return *t;
}
}  // namespace

void NullBackend::Clear(bool color, bool, const glm::vec4& clearColor) {
    if (_target && color) TargetOf(*_target).color = ToColor32(clearColor);
}

bool NullBackend::ReadPixels(RenderTexture& source, const glm::ivec4& rect, std::vector<glm::u8vec4>& out) {
    // The rectangle is x, y, width, height. On a target 64 wide, x = 60 with width 8 fails because
    // 68 exceeds 64; out is then left untouched.
    if (rect.x < 0 || rect.y < 0 || rect.z <= 0 || rect.w <= 0 || rect.x + rect.z > source.Width() ||
        rect.y + rect.w > source.Height())
        return false;
    out.assign(static_cast<size_t>(rect.z) * static_cast<size_t>(rect.w), TargetOf(source).color);
    return true;
}

}  // namespace engine
