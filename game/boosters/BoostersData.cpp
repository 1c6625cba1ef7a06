/*
 * Walks the entries in order to find one by kind, and gathers their live templates into a second
 * list on demand.
 */
#include "game/boosters/BoostersData.h"

#include "game/boosters/Booster.h"

namespace Tierfall {

BoosterData::BoosterData(CurrencyType boosterId, Booster* boosterTemplate)
    : _boosterId(boosterId), _template(boosterTemplate) {}

Booster* BoosterData::Template() const { return _template.Get(); }

const std::vector<Booster*>& BoostersData::AllBoosters() {
    // Entries without a template are skipped, so positions here can differ from those in _datas.
    // Once filled, the list ignores later changes to _datas.
    if (_allBoosters.empty())
        for (const BoosterData& data : _datas)
            if (Booster* booster = data.Template()) _allBoosters.push_back(booster);
    return _allBoosters;
}

const BoosterData* BoostersData::GetBoosterData(CurrencyType boosterId) const {
    for (const BoosterData& data : _datas)
        if (data.BoosterId() == boosterId) return &data;
    return nullptr;
}

}  // namespace Tierfall
