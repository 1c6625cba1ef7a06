// One cell of the shop's grid: the skin's icon when owned (a placeholder when not), and a toggle in the grid's
// group that puts the skin in use.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjRef.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/data/ShopData.h"

namespace Tierfall {

class ShopSystem;

class SkinVisual : public engine::Component {
public:
    // Set in the scene (before creation).
    engine::ObjRef<engine::GameObject> animationIcon;
    engine::ObjRef<engine::RawImage> skinIcon;
    engine::ObjRef<engine::GameObject> placeholderIcon;
    engine::ObjRef<engine::GameObject> skinSelectedIcon;
    engine::ObjRef<engine::GameObject> outline;
    engine::ObjRef<engine::Toggle> _skinSelection;

    void Initialize(const ShopSkin& shopSkin, ShopSystem* shopSystem, engine::ToggleGroup* toggleGroup);
    // With no skin the cell hides.
    void UpdateSkinVisual(const ShopSkin* shopSkin);
    void DisplaySkin(const ShopSkin& shopSkin);
    // The skin goes in or out of use (when owned); a change to in use, or forceEvent, raises its events.
    void UpdateSelection(bool value, const ShopSkin& shopSkin, bool forceEvent);
    void EnableInteractivity(bool enabled);
    void ActiveAnimation(bool enabled);

    int32_t id = 0;
    const std::optional<ShopSkin>& Skin() const { return _skin; }
    ShopSkinType SkinType() const { return _skinType; }

private:
    bool Owned(const ShopSkin& skin) const;
    bool Used(const ShopSkin& skin) const;

    ShopSkinType _skinType = ShopSkinType::Ball;
    std::optional<ShopSkin> _skin;
    engine::ObjRef<ShopSystem> _shopSystem;
    int _toggleListener = 0;
};

}  // namespace Tierfall
