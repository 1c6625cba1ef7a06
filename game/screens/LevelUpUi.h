// The level-up screen: shows the new player level and what it brings (the coins it paid, the merges to the
// next one); its continue button reacts only after a short wait, and from level 3 on a full-screen ad plays
// before the game goes on.
#pragma once

#include <functional>

#include "engine/anim/Animator.h"
#include "engine/core/ObjRef.h"
#include "engine/ui/Text.h"
#include "game/screens/ContinueGate.h"
#include "game/screens/StateEvent.h"
#include "game/ui/UiButton.h"
#include "game/ui/UiScreen.h"

namespace Tierfall {

class LevelUpUi : public UiPackage::UiScreen {
public:
    static constexpr const char* ANIM_SHOW = "show";

    // Set in the scene (before creation).
    engine::ObjRef<engine::Animator> _animator;  // may be empty
    engine::ObjRef<engine::Text> _levelLbl;
    engine::ObjRef<engine::Text> _rewardLbl;  // may be empty
    engine::ObjRef<engine::Text> _nextLbl;    // may be empty
    engine::ObjRef<UiPackage::UiButton> _continueButton;
    float _waitTime = 1.0f;

    // Binds the continue button to OnContinueButton.
    void Awake() override;
    void Update() override;

    // coins: what the level-up paid (no reward line when 0); mergesToNext: merges to the level after it (no
    // line when 0).
    void Init(int level, int coins = 0, int mergesToNext = 0);
    void OnContinueButton();
    int AddOnContinueButtonEvent(std::function<void()> callback) { return OnContinueButtonEvent.Add(std::move(callback)); }
    bool RemoveOnContinueButtonEvent(int id) { return OnContinueButtonEvent.Remove(id); }

    int Level() const { return _level; }
    bool ContinueButtonEnabled() const { return _continueButtonEnable.Enabled(); }

private:
    int _level = 1;
    StateEvent OnContinueButtonEvent;
    ContinueGate _continueButtonEnable;
};

}  // namespace Tierfall
