// Builds the shop screen's object tree in code (grid, payment, category tabs, prize wheel, new-item overlay), the
// 3D preview tray off the board with its camera, and the shop icons: every skin's balls or board piece drawn
// off-screen into a texture once and kept in the skin's shop record.
#pragma once

namespace engine {
class GameObject;
}

namespace Tierfall {

class ShopScreen;
class ShopSystem;
struct ScreensConfig;

ShopScreen* BuildShopScreen(engine::GameObject* screensParent, const ScreensConfig& config);
// Draws the icons of every ball skin and background of the shop that has none yet (blank without a window).
void MakeShopIcons(ShopSystem& shop);

}  // namespace Tierfall
