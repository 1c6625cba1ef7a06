#include "game/platform/ads/PlatformManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjRef.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace Tierfall {

namespace {
// Main thread only. A handle from an earlier engine world must not resolve in a new one.
engine::ObjRef<PlatformManager> g_instance;
int g_instanceWorld = 0;

PlatformManager* Current() {
    if (g_instanceWorld != engine::World::Generation()) return nullptr;
    return g_instance.Get();
}
}  // namespace

PlatformManager* PlatformManager::instance() { return Current(); }

PlatformManager::PlatformManager() : _platform(std::make_unique<PlatformBase>()) {}

PlatformManager::~PlatformManager() = default;

void PlatformManager::Awake() {
    if (PlatformManager* other = Current(); other && other != this)
        engine::Debug::LogWarning("PlatformManager: a second facade replaces the first");
    g_instance = this;
    g_instanceWorld = engine::World::Generation();
    engine::DontDestroyOnLoad(&GetGameObject());
    _platform->InitPlatform();
    sdkInit = true;
}

void PlatformManager::Update() { _platform->Update(engine::Time::RealtimeSinceStartup()); }

void PlatformManager::OnDestroy() {
    _platform->CancelPending();
    if (Current() == this) g_instance.Reset();
}

void PlatformManager::ShowBanner() { _platform->ShowBanner(); }

void PlatformManager::ShowExpressFullScreenVideoAd() { _platform->ShowInterstitial(nullptr); }

void PlatformManager::ShowRewardedVideo(Completion onComplete) { _platform->ShowRewardedVideo(std::move(onComplete)); }

void PlatformManager::ShowInterstitial(Completion onComplete) { _platform->ShowInterstitial(std::move(onComplete)); }

void PlatformManager::SetPlatform(std::unique_ptr<PlatformBase> platform) {
    if (!platform) return;
    _platform->CancelPending();
    _platform = std::move(platform);
}

}  // namespace Tierfall
