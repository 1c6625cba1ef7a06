// The overlay that presents a skin just won: its 3D preview in the shop's preview tray, its icon and name, and a
// claim button that closes it.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/ui/UiButton.h"

namespace engine {
class GameObject;
class Material;
class Mesh;
class Transform;
}  // namespace engine

namespace Tierfall {

struct ItemShopData;

class ShopNewItemScreen : public engine::Component {
public:
    static constexpr float PREVIEW_DESTROY_DELAY = 1.0f;

    // Set in the scene (before creation).
    engine::ObjRef<engine::Transform> _parent3d;  // holder of the 3D preview
    engine::ObjRef<engine::RawImage> _ballIcon;
    engine::ObjRef<engine::Text> _nameLbl;
    engine::ObjRef<UiPackage::UiButton> _claimButton;

    void Awake() override;
    // A ball skin: its mesh and material on a preview object, the skin-unlock sound.
    void CollectSkin(const std::shared_ptr<engine::Mesh>& mesh, const std::shared_ptr<engine::Material>& material,
                     const ItemShopData& itemShopData, const std::string& name);
    // A background: a piece of its wall in its material.
    void CollectBackground(const std::shared_ptr<engine::Mesh>& mesh, const std::shared_ptr<engine::Material>& material,
                           const ItemShopData& itemShopData, const std::string& name);
    void Hide();
    bool IsShown() const;
    void OnClaimButtonClicked();
    engine::GameObject* PieceObj() const { return _pieceObj.Get(); }

private:
    engine::GameObject* MakePreview(const std::shared_ptr<engine::Mesh>& mesh,
                                    const std::shared_ptr<engine::Material>& material);
    void Present(const ItemShopData& itemShopData, const std::string& name);

    engine::ObjRef<engine::GameObject> _pieceObj;
};

}  // namespace Tierfall
