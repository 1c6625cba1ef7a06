// The combo number shown over the board at the end of a chain of merges; it pops in, bumps when a new chain
// ends while it shows, and hides after its show time.
#pragma once

#include <glm/vec3.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/ObjRef.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
// The cheering header reaches its particles manager without including it.
#include "game/feedback/ParticlesManager.h"
#include "game/shooter/CheeringSystem.h"

namespace Tierfall {

class ComboCounterUi : public IComboCounterUi {
public:
    static constexpr const char* ANIM_EVENT_SHOW = "show";
    static constexpr const char* ANIM_EVENT_HIDE = "hide";
    static constexpr const char* ANIM_EVENT_UPDATE_NUMBER = "updateNumber";
    enum class ComboState { SHOW = 0, HIDE = 1 };

    // Set in the scene (before creation).
    engine::ObjRef<engine::Text> _counterLbl;
    engine::ObjRef<engine::Animator> _animator;
    float _showTime = 1.0f;
    // The camera that sees the board, to place the label over it; empty: the HUD's game camera.
    engine::ObjRef<engine::Camera> _gameCamera;

    void ShowComboCounter(int index, const glm::vec3& levelPos) override;
    void Update() override;

    ComboState State() const { return _comboState; }
    float CurrentShowTime() const { return _currentShowTime; }

private:
    void SetState(ComboState state);
    engine::Camera* GameCamera() const;

    ComboState _comboState = ComboState::HIDE;
    float _currentShowTime = 0.0f;
};

}  // namespace Tierfall
