/*
 * Holds the game until the player's identity has been checked, then lets adults play on and limits
 * minors to the hour from 20:00. Start goes to the age check if an identity is already verified,
 * else to the form, whose completion leads to the same check. For a minor, PlayTime either opens
 * play and sets a deadline or shows the notice at once; Update watches the deadline. Gate is the
 * one switch for holding play, and it stops both the input and the time scale.
 */
#include "game/screens/AntiAddictionBehaviour.h"

#include <ctime>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/platform/compliance/AntiAddictionData.h"
#include "game/screens/ComplianceScreens.h"
#include "game/shooter/GameplayInput.h"

namespace Tierfall {

LocalTime LocalTime::Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    LocalTime t;
    t.epochSeconds = static_cast<int64_t>(now);
    // std::tm counts years from 1900 and months from 0, hence the offsets.
    t.date = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec;
    return t;
}

int AntiAddictionBehaviour::SecondsUntilNotice(int hour, int minute, int second) {
    if (hour != 20) return 0;
    // Counts to one second past 21:00: at 20:30:00 it is 75601 - 73800 = 1801. Hours other than 20
    // give 0, which PlayTime takes as no play now.
    return (21 * 3600 + 1) - (hour * 3600 + minute * 60 + second);
}

void AntiAddictionBehaviour::SetGatedInput(GameplayInput* input) {
    _gatedInput = input;
    // Input handed over while play is already held must be stopped here, since Gate does nothing
    // when its state is unchanged.
    if (_gating && input) input->SetEnabled(false);
}

void AntiAddictionBehaviour::Awake() {
    // A clock or quit action set beforehand is kept; these are the defaults.
    if (!_clock) _clock = &LocalTime::Now;
    if (!_quit) _quit = [] { engine::Application::Quit(); };
    __nowTime = _clock();
    engine::DontDestroyOnLoad(&GetGameObject());
    engine::ObjRef<AntiAddictionBehaviour> self(this);
    if (UserInfoUI* form = userInfoUI.Get()) form->Age_appropriateBtnClickEvent = [self] {
            if (AntiAddictionBehaviour* behaviour = self.Get())
                if (AgeAppropriateTips* tips = behaviour->ageAppropriateTips.Get()) tips->Open();
        };
}

void AntiAddictionBehaviour::Start() {
    if (!enableDetection) {
        GetGameObject().SetActive(false);
        return;
    }
    if (AntiAddictionData::IsAuthentication())
        AgeCheck();
    else
        Verification();
}

void AntiAddictionBehaviour::Verification() {
    engine::Debug::Log("开始实名认证");
    UserInfoUI* form = userInfoUI.Get();
    if (!form) {
        engine::Debug::LogError("AntiAddictionBehaviour: no form to show; play stays held");
        Gate(true);
        return;
    }
    // Play is held before the form appears and stays held until AgeCheck decides.
    Gate(true);
    engine::ObjRef<AntiAddictionBehaviour> self(this);
    form->Show([self] {
        if (AntiAddictionBehaviour* behaviour = self.Get()) behaviour->AgeCheck();
    });
}

void AntiAddictionBehaviour::AgeCheck() {
    const int age = IdentityVerify::CalculateAge(AntiAddictionData::UserIdentity(), _clock().date);
    if (age < 0) {
        // A stored number that gives no birth date cannot be trusted: verify again.
        engine::Debug::LogWarning("AntiAddictionBehaviour: the stored identity gives no age; verifying again");
        // Clearing the flag makes the next start ask again too, if the player leaves before
        // finishing the form.
        AntiAddictionData::SetIsAuthentication(false);
        Verification();
        return;
    }
    engine::Debug::Log("你的年龄：" + std::to_string(age));
    if (age >= ADULT_AGE) {
        engine::Debug::Log("AntiAddictionBehaviour 已成年");
        // Released before the object is switched off, since nothing would run afterwards to do it.
        Gate(false);
        GetGameObject().SetActive(false);
        return;
    }
    engine::Debug::Log("AntiAddictionBehaviour 未成年");
    PlayTime();
}

void AntiAddictionBehaviour::PlayTime() {
    const LocalTime now = _clock();
    const int wait = SecondsUntilNotice(now.hour, now.minute, now.second);
    if (wait <= 0) {
        ShowNotice();
        return;
    }
    engine::Debug::Log("假期或者平时晚上8点可以正常游戏");
    Gate(false);
    // The deadline is in clock time, so the game's time scale does not move it.
    _noticeAt = now.epochSeconds + wait;
}

void AntiAddictionBehaviour::Update() {
    if (_noticeAt && _clock().epochSeconds >= *_noticeAt) {
        // Cleared first, so the notice is shown once and not on each later frame.
        _noticeAt.reset();
        ShowNotice();
    }
}

void AntiAddictionBehaviour::ShowNotice() {
    Gate(true);
    AntiAddictionHint* hint = antiAddictionHint.Get();
    if (!hint) {
        engine::Debug::LogError("AntiAddictionBehaviour: no play-time notice to show; play stays held");
        return;
    }
    engine::ObjRef<AntiAddictionBehaviour> self(this);
    hint->Show([self] {
        if (AntiAddictionBehaviour* behaviour = self.Get())
            if (behaviour->_quit) behaviour->_quit();
    });
}

void AntiAddictionBehaviour::Gate(bool on) {
    // Repeated calls must not pass: a second Gate(true) would save the frozen scale of 0, and
    // releasing would then leave the game stopped.
    if (on == _gating) return;
    _gating = on;
    if (GameplayInput* input = _gatedInput.Get()) input->SetEnabled(!on);
    if (on) {
        _timeScaleBefore = engine::Time::TimeScale();
        engine::Time::SetTimeScale(0.0f);
    } else {
        engine::Time::SetTimeScale(_timeScaleBefore);
    }
}

// Gives back the input and time scale if the object is destroyed while play is held.
void AntiAddictionBehaviour::OnDestroy() { Gate(false); }

}  // namespace Tierfall
