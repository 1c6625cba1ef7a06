// The loader scene "TovLoader": the registry with its systems, and the boot component.
#pragma once

namespace engine {
class Scene;
}

namespace Tierfall {

void BuildLoaderScene(engine::Scene& scene);

}  // namespace Tierfall
