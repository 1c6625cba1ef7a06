#include "game/hud/CoinsUi.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/data/PlayerData.h"
#include "game/data/Strings.h"
#include "game/frame/MessengerSystem.h"
#include "game/frame/PlayerDataSystem.h"
#include "game/frame/ServiceLocator.h"

namespace Tierfall {

void CoinsUi::Awake() {
    _messengerSystem = Ostrel::ServiceLocator::GetSystem<Ostrel::MessengerSystem>();
    _playerData = CurrentPlayerData();
    if (!_messengerSystem) engine::Debug::LogWarning("CoinsUi: no event bus; the counter does not follow the wallet");
}

void CoinsUi::OnEnable() {
    AddListeners();
    if (engine::Text* gain = _coinsAmountLbl.Get()) gain->GetGameObject().SetActive(false);
    ShowWallet();
}

void CoinsUi::ShowWallet() {
    // The player data may have been registered after creation.
    if (!_playerData) _playerData = CurrentPlayerData();
    if (_playerData) SetCoins(_playerData->CurrenciesData().GetResources(CurrencyType::Coins));
}

void CoinsUi::OnDisable() {
    RemoveListeners();
    // A count stops with the object; what it was counting to is shown at once.
    StopCount();
}

void CoinsUi::AddListeners() {
    RemoveListeners();
    if (Ostrel::MessengerSystem* bus = _messengerSystem.Get()) {
        bus->AddListener<&CoinsUi::OnAddResources>(this);
        bus->AddListener<&CoinsUi::OnRemoveResources>(this);
        bus->AddListener<&CoinsUi::OnPlayerDataReset>(this);
    }
}

void CoinsUi::RemoveListeners() {
    if (Ostrel::MessengerSystem* bus = _messengerSystem.Get()) {
        bus->RemoveListener<&CoinsUi::OnAddResources>(this);
        bus->RemoveListener<&CoinsUi::OnRemoveResources>(this);
        bus->RemoveListener<&CoinsUi::OnPlayerDataReset>(this);
    }
}

void CoinsUi::OnAddResources(Ostrel::AddResources e) {
    if (e.Currency.CurrencyType == CurrencyType::Coins) AddCoins(e.Currency.Value);
}

void CoinsUi::OnRemoveResources(Ostrel::RemoveResources e) {
    if (e.Currency.CurrencyType == CurrencyType::Coins) RemoveCoins(e.Currency.Value);
}

// No change notice comes with a reset: a count on its way to the old balance is dropped, not finished, and a
// gain still shown beside it goes away.
void CoinsUi::OnPlayerDataReset(Ostrel::PlayerDataReset) {
    if (IsCounting()) _countRoutine.Stop();
    ShowWallet();
    engine::Text* gain = _coinsAmountLbl.Get();
    if (!gain || !gain->GetGameObject().ActiveSelf()) return;
    if (_animation) PlayAnimation(ANIM_GAIN_DISAPPEAR);
    else gain->GetGameObject().SetActive(false);
}

void CoinsUi::SetCoins(int coins) {
    _coins = coins;
    if (engine::Text* label = _coinsLbl.Get()) label->SetText(Strings::Number(coins));
}

void CoinsUi::SetNewCoins(int coins) { SetCoins(_coins + coins); }

void CoinsUi::StopCount() {
    if (IsCounting()) {
        _countRoutine.Stop();
        SetCoins(_possibleCoins);
    }
}

void CoinsUi::AddCoins(int coins) {
    StopCount();
    if (engine::Text* gain = _coinsAmountLbl.Get()) gain->SetText("+" + Strings::Number(coins));
    StartCount(_coins + coins);
    PlayAnimation(ANIM_GAIN);
}

void CoinsUi::RemoveCoins(int coins) {
    StopCount();
    // The wallet never holds less than nothing; a display that lags it must not show a debt either.
    StartCount(std::max(_coins - coins, 0));
}

void CoinsUi::StartCount(int target) {
    _possibleCoins = target;
    if (!IsActiveAndEnabled()) {
        // No routine can run on an inactive counter: it shows the value at once.
        SetCoins(target);
        return;
    }
    _countRoutine = StartCoroutine(CountRoutine(target));
}

engine::Routine CoinsUi::CountRoutine(int target) {
    const int start = _coins;
    float elapsed = 0.0f;
    for (;;) {
        if (elapsed >= _animationTime) {
            SetCoins(target);
            PlayAnimation(ANIM_GAIN_DISAPPEAR);
            co_return;
        }
        elapsed += engine::Time::FixedDeltaTime();
        const double blend = static_cast<double>(start) +
                             (static_cast<double>(target) - start) * std::min(elapsed / _animationTime, 1.0f);
        // The shown value only; _coins stays the start until the count ends or is cut short.
        if (engine::Text* label = _coinsLbl.Get()) label->SetText(Strings::Number(static_cast<long long>(blend)));
        co_await engine::WaitForFixedUpdate{};
    }
}

void CoinsUi::PlayAnimation(const char* name) {
    if (engine::AnimationPlayer* player = _animation.Get()) player->Play(name);
}

}  // namespace Tierfall
