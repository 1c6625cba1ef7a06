/*
 * Presents a skin that was just won. A collect call first builds a 3D preview object under the
 * holder, then sets the icon and name and activates the overlay's own object. The state these
 * calls share is _pieceObj, which refers to the current preview, so the next collect can replace
 * it and the claim button can dispose of it. Hiding alone leaves the preview where it is.
 */
#include "game/screens/ShopNewItemScreen.h"

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/base/Layers.h"
#include "game/board/PiecesData.h"
#include "game/feedback/AudioManager.h"
#include "game/frame/ServiceLocator.h"

namespace Tierfall {

void ShopNewItemScreen::Awake() {
    engine::ObjRef<ShopNewItemScreen> self(this);
    // The handler keeps an ObjRef and looks the screen up at click time, so a click that comes
    // after the screen is gone does nothing.
    if (UiPackage::UiButton* claim = _claimButton.Get())
        claim->Init([self] {
            if (ShopNewItemScreen* screen = self.Get()) screen->OnClaimButtonClicked();
        }, true);
}

engine::GameObject* ShopNewItemScreen::MakePreview(const std::shared_ptr<engine::Mesh>& mesh,
                                                   const std::shared_ptr<engine::Material>& material) {
    // One preview at a time: a skin won while the last one is still shown replaces it.
    if (engine::GameObject* old = _pieceObj.Get()) engine::Destroy(old);
    engine::GameObject* go = engine::GameObject::Create("NewItemPreview");
    if (engine::Transform* parent = _parent3d.Get()) go->GetTransform().SetParent(parent, false);
    // An identity local pose (glm's quat takes w first), so the holder alone decides where the
    // preview stands, how it is turned and how large it is.
    go->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    go->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    go->GetTransform().SetLocalScale(glm::vec3(1.0f));
    go->SetLayer(Layers::PIECE_INT);
    go->AddComponent<engine::MeshFilter>(mesh);
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    _pieceObj = go;
    return go;
}

void ShopNewItemScreen::Present(const ItemShopData& itemShopData, const std::string& name) {
    if (engine::RawImage* icon = _ballIcon.Get()) icon->SetTexture(itemShopData.ShopIcon());
    if (engine::Text* label = _nameLbl.Get()) label->SetText(name);
    // Activated last, so the overlay never appears with the previous skin's icon or name.
    GetGameObject().SetActive(true);
}

void ShopNewItemScreen::CollectSkin(const std::shared_ptr<engine::Mesh>& mesh,
                                    const std::shared_ptr<engine::Material>& material,
                                    const ItemShopData& itemShopData, const std::string& name) {
    MakePreview(mesh, material);
    Present(itemShopData, name);
    if (auto* audio = Ostrel::ServiceLocator::GetSystem<AudioManager>()) audio->playSoundByType(AudioType::SkinUnlock);
}

void ShopNewItemScreen::CollectBackground(const std::shared_ptr<engine::Mesh>& mesh,
                                          const std::shared_ptr<engine::Material>& material,
                                          const ItemShopData& itemShopData, const std::string& name) {
    MakePreview(mesh, material);
    Present(itemShopData, name);
}

void ShopNewItemScreen::Hide() { GetGameObject().SetActive(false); }

// Reads the same flag that Present and Hide set on the object.
bool ShopNewItemScreen::IsShown() const { return GetGameObject().ActiveSelf(); }

void ShopNewItemScreen::OnClaimButtonClicked() {
    // The preview outlives the overlay by PREVIEW_DESTROY_DELAY, but the reference is dropped at
    // once. A skin collected within that second therefore gets its own preview, and MakePreview
    // does not touch the old one.
    if (engine::GameObject* preview = _pieceObj.Get()) engine::Destroy(preview, PREVIEW_DESTROY_DELAY);
    _pieceObj = nullptr;
    Hide();
}

}  // namespace Tierfall
