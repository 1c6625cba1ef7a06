// The testers' actions, one class each, in the order the shortcuts list holds them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ObjRef.h"
#include "game/debug/ShortCut.h"

namespace Tierfall {

class CheeringSystem;
class LevelsManager;
class PiecesManager;
class PlayerData;
class ShortCut;

// What the actions act on; any of them may be missing (the action then does nothing and says so in the log).
struct ShortCutTargets {
    // A plain pointer, unlike the ObjRef fields, which are asked through Get at each use. The data
    // must therefore stay alive for as long as a shortcut may run.
    PlayerData* playerData = nullptr;
    engine::ObjRef<LevelsManager> levelsManager;
    engine::ObjRef<PiecesManager> piecesManager;
    engine::ObjRef<CheeringSystem> cheeringSystem;
};

// Forces a win by adding a ball of the board's target rather than by ending the board directly, so
// it needs both a current board and a ball already lying on it.
class WinLevelShortCut : public ShortCut {
public:
    explicit WinLevelShortCut(const ShortCutTargets& targets) : ShortCut(engine::KeyCode::W), _targets(targets) {}
protected:
    void Execute() override;
    std::string ShortCutInfo() const override { return "Win Level"; }
private:
    // A reference, not a copy: the targets must outlive the shortcut, and a target that is changed
    // later is seen at the next run. The other actions that take targets hold them in the same
    // way.
    const ShortCutTargets& _targets;
};

// Ends the board through PiecesManager, and only when that allows a game over.
class LoseLevelShortCut : public ShortCut {
public:
    explicit LoseLevelShortCut(const ShortCutTargets& targets) : ShortCut(engine::KeyCode::L), _targets(targets) {}
protected:
    void Execute() override;
    std::string ShortCutInfo() const override { return "Lose Level"; }
private:
    const ShortCutTargets& _targets;
};

// Needs no targets, because the flag it flips lives in the game settings and is found through the
// service locator. A second run puts the flag back.
class PhysicsSleepAlertShortCut : public ShortCut {
public:
    PhysicsSleepAlertShortCut() : ShortCut(engine::KeyCode::P) {}
protected:
    void Execute() override;
    std::string ShortCutInfo() const override { return "Enable/Disable Physics Sleep Alert"; }
};

// Works like the sleep alert, on another flag. GameDebugOptions finds it by this class for its
// first button.
class AutomaticShooterShortCut : public ShortCut {
public:
    AutomaticShooterShortCut() : ShortCut(engine::KeyCode::A) {}
protected:
    void Execute() override;
    std::string ShortCutInfo() const override { return "Enable/Disable Automatic Shooter"; }
};

// Steps the game's time scale by 0.1; it never goes below 0.
class TimeScaleShortCut : public ShortCut {
public:
    // Used for the step and for the description alike, so the text cannot drift from what a run
    // does.
    static constexpr float STEP = 0.1f;
    TimeScaleShortCut(engine::KeyCode key, bool increase) : ShortCut(key), _increase(increase) {}
    // Works out the scale a run would set without setting it; both Execute and the description
    // call it, so the promised value and the applied one agree.
    float NextScale() const;
protected:
    void Execute() override;
    std::string ShortCutInfo() const override;
private:
    bool _increase;
};
// A class of its own for each direction lets GetShortCut tell the two apart by type.
class IncreaseTimeScaleShortCut : public TimeScaleShortCut {
public:
    IncreaseTimeScaleShortCut() : TimeScaleShortCut(engine::KeyCode::Period, true) {}
};
class DecreaseTimeScaleShortCut : public TimeScaleShortCut {
public:
    DecreaseTimeScaleShortCut() : TimeScaleShortCut(engine::KeyCode::Comma, false) {}
};

// Takes no targets: the shaker is looked up when the action runs, so it may appear after the
// shortcut was made.
class CameraShakeShortCut : public ShortCut {
public:
    CameraShakeShortCut() : ShortCut(engine::KeyCode::S) {}
protected:
    void Execute() override;
    std::string ShortCutInfo() const override { return "Test Camera Shake"; }
};

class AddCoinsShortCut : public ShortCut {
public:
    // Also printed in the description, which therefore reads "Adds 600 coins".
    static constexpr int AMOUNT = 600;
    explicit AddCoinsShortCut(const ShortCutTargets& targets) : ShortCut(engine::KeyCode::Z), _targets(targets) {}
protected:
    void Execute() override;
    std::string ShortCutInfo() const override { return "Adds " + std::to_string(AMOUNT) + " coins"; }
private:
    const ShortCutTargets& _targets;
};

// Takes half of what AddCoinsShortCut gives, so one add pays for two removals.
class RemoveCoinsShortCut : public ShortCut {
public:
    static constexpr int AMOUNT = 300;
    explicit RemoveCoinsShortCut(const ShortCutTargets& targets) : ShortCut(engine::KeyCode::X), _targets(targets) {}
protected:
    void Execute() override;
    std::string ShortCutInfo() const override { return "Removes " + std::to_string(AMOUNT) + " coins"; }
private:
    const ShortCutTargets& _targets;
};

// Sends a random chain length to the cheering system as a finished chain reaction, so cheers can
// be seen without playing for them.
class CheeringShortCut : public ShortCut {
public:
    explicit CheeringShortCut(const ShortCutTargets& targets) : ShortCut(engine::KeyCode::T), _targets(targets) {}
protected:
    void Execute() override;
    std::string ShortCutInfo() const override { return "Launch a random Cheering"; }
private:
    const ShortCutTargets& _targets;
};

// Reports a random chain reaction as running, where CheeringShortCut reports one as finished.
class ComboCounterShortCut : public ShortCut {
public:
    explicit ComboCounterShortCut(const ShortCutTargets& targets) : ShortCut(engine::KeyCode::Q), _targets(targets) {}
protected:
    void Execute() override;
    std::string ShortCutInfo() const override { return "Launch a random Conbo"; }  // spelled so
private:
    const ShortCutTargets& _targets;
};

class InfoShortCuts : public ShortCut {
public:
    // The list is the very one that owns this shortcut. It is kept by reference, so shortcuts
    // added after this one are listed too; a copy is not possible, since the list holds
    // unique_ptr.
    explicit InfoShortCuts(const std::vector<std::unique_ptr<ShortCut>>& list) : ShortCut(engine::KeyCode::I), _list(list) {}
    // "SHORTCUTS:\n" then "<key> -> <description>\n" for every shortcut.
    std::string Listing() const;
protected:
    void Execute() override;
    std::string ShortCutInfo() const override { return "Print in console a list of available shortcuts"; }
private:
    const std::vector<std::unique_ptr<ShortCut>>& _list;
};

// Has no Execute of its own, so a run reaches the empty one in ShortCut and changes nothing. It
// keeps its key and its line in the list.
class SaveBoardShortCuts : public ShortCut {
public:
    SaveBoardShortCuts() : ShortCut(engine::KeyCode::R) {}
protected:
    std::string ShortCutInfo() const override { return "Save Player Data"; }  // the data saves itself
};

// Makes the same ResetData call as the panel's Reset button, but reaches the data through the
// targets instead of the static pointer in DebugOptions.
class ResetStateShortCut : public ShortCut {
public:
    explicit ResetStateShortCut(const ShortCutTargets& targets) : ShortCut(engine::KeyCode::E), _targets(targets) {}
protected:
    void Execute() override;
    std::string ShortCutInfo() const override { return "Reset Player Data"; }
private:
    const ShortCutTargets& _targets;
};

// An action of a feature this build may not have: it runs the hook when one is installed.
class FeatureShortCut : public ShortCut {
public:
    // The info is the description shown to testers; the feature is the name put into the reason
    // when no hook is installed.
    FeatureShortCut(engine::KeyCode key, std::string info, std::string feature)
        : ShortCut(key), _info(std::move(info)), _feature(std::move(feature)) {}
    // An empty function is accepted and counts as no hook, so the caller can pass on an unset
    // action without testing it.
    void SetAction(std::function<void()> action) { _action = std::move(action); }
    // Worked out on each call, so the reason goes away as soon as a hook is set. For the skin shop
    // it reads "needs the skin shop, which is not in this build yet".
    std::string Unavailable() const override {
        return _action ? std::string() : "needs the " + _feature + ", which is not in this build yet";
    }
protected:
    void Execute() override;
    std::string ShortCutInfo() const override { return _info; }
private:
    std::string _info;
    std::string _feature;
    std::function<void()> _action;
};

// This class and the four after it add no behaviour. Each is a separate type so that GetShortCut
// can find it, both to install its hook and to run it from a button.
class UnlockAllBallsShortCut : public FeatureShortCut {
public:
    UnlockAllBallsShortCut() : FeatureShortCut(engine::KeyCode::U, "Unlock all balls", "skin shop") {}
};
class LockAllBallsShortCut : public FeatureShortCut {
public:
    LockAllBallsShortCut() : FeatureShortCut(engine::KeyCode::Y, "Lock all balls", "skin shop") {}
};
class DailyRewardResetDayShortCut : public FeatureShortCut {
public:
    DailyRewardResetDayShortCut() : FeatureShortCut(engine::KeyCode::N, "Reset DailyReward DAY", "daily reward") {}
};
class DailyRewardNextDayShortCut : public FeatureShortCut {
public:
    DailyRewardNextDayShortCut() : FeatureShortCut(engine::KeyCode::M, "Next DailyReward DAY", "daily reward") {}
};
class SpinningWheel30Seconds : public FeatureShortCut {
public:
    SpinningWheel30Seconds() : FeatureShortCut(engine::KeyCode::B, "SpinningWheel 30 Seconds", "prize wheel") {}
};

// One class serves several tiers, so GetShortCut returns only the first one made; walk the list
// and compare Tier to reach another.
class PieceInShooterShortCut : public ShortCut {
public:
    PieceInShooterShortCut(const ShortCutTargets& targets, int tier);
    int Tier() const { return _tier; }
protected:
    // Needs a current board that has a shooter; without either the run does nothing.
    void Execute() override;
    std::string ShortCutInfo() const override { return "Change Piece In Shooter to tier in level " + std::to_string(_tier); }
private:
    const ShortCutTargets& _targets;
    int _tier;
};

}  // namespace Tierfall
