/*
 * Keeps the size, depth and sample settings of render targets, the active target and a
 * process-wide pool of temporary ones. Settings are rounded to supported values on the way in, so
 * later comparisons work on stored values. A change of size or sample count takes a new resource
 * version.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
// Not an owner; the destructor clears it so that it never points at a destroyed target.
RenderTexture* g_active = nullptr;

struct PooledTarget {
    std::shared_ptr<RenderTexture> target;
    bool inUse = false;
};
std::vector<PooledTarget>& Pool() {
    static std::vector<PooledTarget> pool;
    return pool;
}

// Rounds up to the next step and caps at 32: 20 becomes 24.
int ValidDepth(int bits) { return bits <= 0 ? 0 : bits <= 16 ? 16 : bits <= 24 ? 24 : 32; }
int ValidSamples(int samples) { return samples <= 1 ? 1 : samples <= 2 ? 2 : samples <= 4 ? 4 : 8; }
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depthBits, int antiAliasing)
    : Texture(std::max(width, 1), std::max(height, 1)),
      _depthBits(ValidDepth(depthBits)),
      _antiAliasing(ValidSamples(antiAliasing)) {}

RenderTexture::~RenderTexture() {
    if (g_active == this) g_active = nullptr;
}

void RenderTexture::Resize(int width, int height) {
    _width = std::max(width, 1);
    _height = std::max(height, 1);
    _version = NextResourceVersion();
}

void RenderTexture::SetAntiAliasing(int samples) {
    // Compares the rounded value, so asking for 3 on a 4-sample target changes nothing.
    if (ValidSamples(samples) == _antiAliasing) return;
    _antiAliasing = ValidSamples(samples);
    _version = NextResourceVersion();
}

RenderTexture* RenderTexture::Active() { return g_active; }
void RenderTexture::SetActive(RenderTexture* target) { g_active = target; }

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBits, int antiAliasing) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    for (auto& p : Pool()) {
        // The request is rounded as the constructor does; otherwise a request for 3 samples would
        // never match its 4-sample target.
        if (!p.inUse && p.target->Width() == width && p.target->Height() == height &&
            p.target->DepthBits() == ValidDepth(depthBits) && p.target->AntiAliasing() == ValidSamples(antiAliasing)) {
            p.inUse = true;
            return p.target;
        }
    }
    Pool().push_back({std::make_shared<RenderTexture>(width, height, depthBits, antiAliasing), true});
    return Pool().back().target;
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& target) {
    // Only marks the entry free; the pool keeps the target. One that is not pooled is ignored.
    for (auto& p : Pool())
        if (p.target == target) p.inUse = false;
}

void RenderTexture::ClearTemporaryPool() { Pool().clear(); }

}  // namespace engine
