// One booster kind: the wallet currency that counts it and the template of its ball.
#pragma once

#include "engine/core/ObjRef.h"
#include "game/base/Currency.h"

namespace Tierfall {

class Booster;

class BoosterData {
public:
    BoosterData() = default;
    BoosterData(CurrencyType boosterId, Booster* boosterTemplate);

    CurrencyType BoosterId() const { return _boosterId; }
    Booster* Template() const;

private:
    CurrencyType _boosterId = CurrencyType::Booster1;
    engine::ObjRef<Booster> _template;
};

}  // namespace Tierfall
