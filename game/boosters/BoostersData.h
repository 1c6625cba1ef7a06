// The booster kinds of the row, in the order of its buttons, with their ball templates.
#pragma once

#include <vector>

#include "game/boosters/BoosterData.h"

namespace Tierfall {

class Booster;

class BoostersData {
public:
    std::vector<BoosterData> _datas;

    const std::vector<BoosterData>& Datas() const { return _datas; }
    // The templates in the order of the entries (cached the first time it is asked).
    const std::vector<Booster*>& AllBoosters();
    // The first entry of that kind, or null.
    const BoosterData* GetBoosterData(CurrencyType boosterId) const;

private:
    std::vector<Booster*> _allBoosters;
};

}  // namespace Tierfall
