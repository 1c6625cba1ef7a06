// The combo number shown at the end of a chain of merges, in the place the display's layout keeps for it clear
// of the board (so it covers no ball); it pops in, bumps when a new chain ends while it shows, and hides after
// its show time.
#pragma once

#include <glm/vec3.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/ObjRef.h"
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
    static constexpr const char* CAPTION_KEY = "hud.combo";
    enum class ComboState { SHOW = 0, HIDE = 1 };

    // Set in the scene (before creation).
    engine::ObjRef<engine::Text> _counterLbl;
    engine::ObjRef<engine::Text> _captionLbl;  // may be empty
    engine::ObjRef<engine::Animator> _animator;
    float _showTime = 1.0f;

    void ShowComboCounter(int index, const glm::vec3& levelPos) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    ComboState State() const { return _comboState; }
    float CurrentShowTime() const { return _currentShowTime; }

private:
    void SetState(ComboState state);

    ComboState _comboState = ComboState::HIDE;
    float _currentShowTime = 0.0f;
    int _languageListener = 0;
};

}  // namespace Tierfall
