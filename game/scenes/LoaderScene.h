// The loader scene "TovLoader": the registry with its systems, the loading screen and the boot component.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/platform/ads/LocalAdNetworkConfig.h"

namespace engine {
class Scene;
}

namespace Tierfall {

class LoaderController;

// What the next build of the loader scene uses for its ad network.
struct LoaderSceneOptions {
    uint64_t adSeed = 1;                                // the network's own random stream starts from this
    std::optional<LocalAdNetworkConfig> adNetwork;      // replaces the configuration's network values (tests)
};
void SetLoaderSceneOptions(LoaderSceneOptions options);

void BuildLoaderScene(engine::Scene& scene);

// The loading screen's moving parts: the bar fills as the main scene loads, and a ball hops along it, its
// number doubling at every bounce as balls do when they merge.
class LoadingScreen : public engine::Component {
public:
    static constexpr float BOUNCE_TIME = 0.75f;     // seconds from one bounce to the next
    static constexpr float BOUNCE_HEIGHT = 250.0f;  // layout units above the bar at the top of a hop

    // Set in the scene (before creation).
    engine::ObjRef<LoaderController> _loader;
    engine::ObjRef<engine::Slider> _bar;
    engine::ObjRef<engine::RectTransform> _ball;
    engine::ObjRef<engine::Image> _ballFace;
    engine::ObjRef<engine::Text> _ballLbl;
    float _barWidth = 700.0f;
    float _restY = 0.0f;  // the ball's centre when it touches the bar

    void Update() override;

    int Bounces() const { return _bounces; }
    // Places the ball and sets its number for this moment of the hop (also before the first frame).
    void Pose();

private:
    // The first frame catches the ball in the air, on its way up.
    float _time = 0.3f * BOUNCE_TIME;
    int _bounces = 0;
    bool _posed = false;
};

}  // namespace Tierfall
