/*
 * Puts a reward ball into the screen's container and offers it for a rewarded video or a plain
 * continue. Init closes the continue gate for _waitTime, Update polls it, and a tap goes on only
 * once the gate reports open. A video that was not completed raises no event.
 */
#include "game/screens/LevelUpRVUi.h"

#include "engine/core/Transform.h"
#include "game/base/Layers.h"
#include "game/board/Piece.h"

namespace Tierfall {

namespace {
// Walks the whole subtree, because a layer is set per object: a child left out would keep its old
// layer.
void SetLayerRecursively(engine::GameObject& object, int layer) {
    object.SetLayer(layer);
    for (engine::Transform* child : object.GetTransform().Children()) SetLayerRecursively(child->GetGameObject(), layer);
}
}  // namespace

void LevelUpRVUi::Awake() {
    UiScreen::Awake();
    engine::ObjRef<LevelUpRVUi> self(this);
    if (UiPackage::UiButton* button = _continueButton.Get()) button->Init([self] {
            if (LevelUpRVUi* screen = self.Get()) screen->OnContinueButton();
        }, true);
}

void LevelUpRVUi::Update() { _continueButtonEnable.Refresh(); }

void LevelUpRVUi::Init(int /*level*/, Piece* piece) {
    _continueButtonEnable.Close(_waitTime, _continueButton.Get());
    if (UiPackage::RvButton* rv = _rvButton.Get()) {
        rv->OnRVCompleted.Remove(_rvHandlerId);
        engine::ObjRef<LevelUpRVUi> self(this);
        _rvHandlerId = rv->OnRVCompleted.Add([self](bool completed) {
            if (LevelUpRVUi* screen = self.Get()) screen->OnRVCompleted(completed);
        });
        rv->SetInteractable(true);
    }
    engine::GameObject* container = _rewardBallContainer.Get();
    if (piece && container) {
        engine::Transform& t = piece->GetTransform();
        t.SetParent(&container->GetTransform(), true);
        piece->SetPieceScale(glm::vec3(1.0f));
        t.SetPosition(glm::vec3(0.0f));
        SetLayerRecursively(piece->GetGameObject(), Layers::UI_INT);
        // Local values come after the reparenting, so the ball ends centred, unrotated and at
        // scale 1 whatever transform it had before.
        t.SetLocalPosition(glm::vec3(0.0f));
        t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        t.SetLocalScale(glm::vec3(1.0f));
    }
}

void LevelUpRVUi::OnContinueButton() {
    if (!_continueButtonEnable.Refresh()) return;
    OnContinueButtonEvent.Invoke();
}

void LevelUpRVUi::OnRVCompleted(bool completed) {
    if (completed) OnRVCompleteEvent.Invoke();
}

}  // namespace Tierfall
