// The real-name check and the minors' evening hour of the Chinese distribution. At its first frame a player not
// yet verified gets the form; a verified one is checked by age: adults play freely, minors only from 20:00 to
// 21:00 local time, and otherwise see a notice whose only button quits the game (and forgets the verification,
// so that the next start asks again). While a panel is up, play behind it is held: the gameplay input is
// switched off and game time stands still.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "game/platform/compliance/IdentityVerify.h"

namespace Tierfall {

class AgeAppropriateTips;
class AntiAddictionHint;
class GameplayInput;
class UserInfoUI;

// A moment of local time.
struct LocalTime {
    int64_t epochSeconds = 0;  // seconds since 1970, for waiting
    CalendarDate date;
    int hour = 0;
    int minute = 0;
    int second = 0;

    static LocalTime Now();
};

class AntiAddictionBehaviour : public engine::Component {
public:
    static constexpr const char* AppName = IdentityVerify::APP_NAME;
    static constexpr int ADULT_AGE = 18;

    LocalTime __nowTime;
    bool enableDetection = true;
    engine::ObjRef<UserInfoUI> userInfoUI;
    engine::ObjRef<AntiAddictionHint> antiAddictionHint;
    engine::ObjRef<AgeAppropriateTips> ageAppropriateTips;

    // Seconds from this moment until the minors' notice: 0 outside 20 o'clock, else until 21:00:01.
    static int SecondsUntilNotice(int hour, int minute, int second);

    // The clock (local time now) and what quitting does; by default the system's and the application's.
    void SetClock(std::function<LocalTime()> clock) { _clock = std::move(clock); }
    void SetQuit(std::function<void()> quit) { _quit = std::move(quit); }
    // The input held while a panel is up (the main scene's; a later scene hands its own).
    void SetGatedInput(GameplayInput* input);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Whether a panel holds play now.
    bool Gating() const { return _gating; }
    // The clock reading (epoch seconds) at which the minors' notice shows, while one is waiting.
    std::optional<int64_t> NoticeDue() const { return _noticeAt; }

private:
    void Verification();
    void AgeCheck();
    void PlayTime();
    void ShowNotice();
    void Gate(bool on);

    std::function<LocalTime()> _clock;
    std::function<void()> _quit;
    engine::ObjRef<GameplayInput> _gatedInput;
    std::optional<int64_t> _noticeAt;  // clock seconds at which the notice shows
    bool _gating = false;
    float _timeScaleBefore = 1.0f;
};

}  // namespace Tierfall
