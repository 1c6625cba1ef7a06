#include "game/hud/ComboCounterUi.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/hud/Hud.h"
#include "game/presentation/VirtualCameraController.h"
#include "game/ui/UiWidgets.h"

namespace Tierfall {

engine::Camera* ComboCounterUi::GameCamera() const {
    if (engine::Camera* camera = _gameCamera.Get()) return camera;
    const Hud* hud = GetGameObject().GetComponentInParent<Hud>();
    const VirtualCameraController* controller = hud ? hud->CameraController() : nullptr;
    return controller ? controller->Camera() : nullptr;
}

void ComboCounterUi::ShowComboCounter(int index, const glm::vec3& levelPos) {
    engine::Camera* camera = GameCamera();
    auto* rect = GetComponent<engine::RectTransform>();
    if (camera && rect) {
        const glm::vec3 screen = camera->WorldToScreenPoint(levelPos);
        UiWidgets::MoveToScreenPoint(*rect, {screen.x, screen.y});
    } else if (!rect) {
        GetTransform().SetPosition(levelPos);
    }
    if (engine::Text* label = _counterLbl.Get()) label->SetText(std::to_string(index));
    _currentShowTime = _showTime;
    SetState(ComboState::SHOW);
}

void ComboCounterUi::SetState(ComboState state) {
    if (engine::Animator* animator = _animator.Get()) {
        if (state == ComboState::HIDE) {
            animator->SetTrigger(ANIM_EVENT_HIDE);
        } else {
            animator->SetTrigger(_comboState == ComboState::HIDE ? ANIM_EVENT_SHOW : ANIM_EVENT_UPDATE_NUMBER);
        }
    }
    _comboState = state;
}

void ComboCounterUi::Update() {
    if (_comboState != ComboState::SHOW) return;
    _currentShowTime -= engine::Time::DeltaTime();
    if (_currentShowTime <= 0.0f) {
        _currentShowTime = _showTime;
        SetState(ComboState::HIDE);
    }
}

}  // namespace Tierfall
