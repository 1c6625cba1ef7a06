// The main scene "TovMain": the board, the shooter and the game's entry component.
#pragma once

namespace engine {
class Scene;
}

namespace Tierfall {

void BuildMainScene(engine::Scene& scene);

}  // namespace Tierfall
