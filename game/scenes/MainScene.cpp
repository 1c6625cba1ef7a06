#include "game/scenes/MainScene.h"

#include "engine/core/World.h"

namespace Tierfall {

void BuildMainScene(engine::Scene&) { engine::GameObject::Create("Main"); }

}  // namespace Tierfall
