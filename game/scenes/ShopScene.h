// The shop's part of the main scene: the shop system with every shipped ball skin and board background, its
// screen among the interface's screens, and the icons of its skins.
#pragma once

#include <cstdint>
#include <optional>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Tierfall {

class ShopSystem;
struct BoardTemplateConfig;

// The shop system, its ball skins built under `templates` and its backgrounds from the board's looks. The
// shuffle and the wheel draw from a stream of their own: seeded when given, else fresh each run.
ShopSystem* BuildShopSystem(engine::Transform* templates, const BoardTemplateConfig& boardConfig,
                            std::optional<uint64_t> seed);

}  // namespace Tierfall
