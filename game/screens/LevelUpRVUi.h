// The level-up screen with a reward: shows a ball the player can have in the shooter for watching a rewarded
// video, or continue without it after a short wait.
#pragma once

#include <functional>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjRef.h"
#include "game/screens/ContinueGate.h"
#include "game/screens/StateEvent.h"
#include "game/ui/RvButton.h"
#include "game/ui/UiButton.h"
#include "game/ui/UiScreen.h"

namespace Tierfall {

class Piece;

class LevelUpRVUi : public UiPackage::UiScreen {
public:
    // Set in the scene (before creation).
    engine::ObjRef<engine::Animator> _animator;  // may be empty
    float _waitTime = 1.0f;
    engine::ObjRef<UiPackage::RvButton> _rvButton;
    engine::ObjRef<engine::GameObject> _rewardBallContainer;
    engine::ObjRef<UiPackage::UiButton> _continueButton;

    void Awake() override;
    void Update() override;

    // piece may be null (nothing is shown in the container then).
    void Init(int level, Piece* piece);
    void OnContinueButton();
    int AddOnContinueButtonEvent(std::function<void()> callback) { return OnContinueButtonEvent.Add(std::move(callback)); }
    bool RemoveOnContinueButtonEvent(int id) { return OnContinueButtonEvent.Remove(id); }
    int AddOnRVCompleteEvent(std::function<void()> callback) { return OnRVCompleteEvent.Add(std::move(callback)); }
    bool RemoveOnRVCompleteEvent(int id) { return OnRVCompleteEvent.Remove(id); }

    bool ContinueButtonEnabled() const { return _continueButtonEnable.Enabled(); }

private:
    void OnRVCompleted(bool completed);

    StateEvent OnContinueButtonEvent;
    StateEvent OnRVCompleteEvent;
    ContinueGate _continueButtonEnable;
    int _rvHandlerId = 0;
};

}  // namespace Tierfall
