// Id tables for carrying over an earlier game's save (configuration record of the configuration root): its
// boosters, its coins, and the ball skins and backgrounds that have a counterpart here.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "game/data/InfoConversionData.h"

namespace Tierfall {

class DorunConversionData {
public:
    using ConvertedItems = InfoConversionData::ConvertedItems;

    DorunConversionData() = default;
    DorunConversionData(std::vector<InfoConversionData> powerups, std::vector<InfoConversionData> genericResources,
                        std::vector<InfoConversionData> skinPieces, std::vector<InfoConversionData> skinBackground)
        : _powerups(std::move(powerups)),
          _genericResources(std::move(genericResources)),
          _skinPieces(std::move(skinPieces)),
          _skinBackground(std::move(skinBackground)) {}

    const std::vector<InfoConversionData>& Powerups() const { return _powerups; }
    const std::vector<InfoConversionData>& GenericResources() const { return _genericResources; }
    const std::vector<InfoConversionData>& SkinPieces() const { return _skinPieces; }
    const std::vector<InfoConversionData>& SkinBackground() const { return _skinBackground; }

    // The id of the first row of the table naming the item; nothing (logged) when the table has no such row.
    std::optional<int32_t> GetPowerupDorunId(ConvertedItems item) const;
    std::optional<int32_t> GetResourceDorunId(ConvertedItems item) const;
    std::optional<int32_t> GetSkinPieceDorunId(ConvertedItems item) const;
    std::optional<int32_t> GetSkinBackgroundDorunId(ConvertedItems item) const;
    std::optional<int32_t> GetPowerupTovId(ConvertedItems item) const;
    std::optional<int32_t> GetResourceTovId(ConvertedItems item) const;
    std::optional<int32_t> GetSkinPieceTovId(ConvertedItems item) const;
    std::optional<int32_t> GetSkinBackgroundTovId(ConvertedItems item) const;

    template <class V>
    void Fields(V& v) {
        v("_powerups", _powerups);
        v("_genericResources", _genericResources);
        v("_skinPieces", _skinPieces);
        v("_skinBackground", _skinBackground);
    }

private:
    std::vector<InfoConversionData> _powerups;
    std::vector<InfoConversionData> _genericResources;
    std::vector<InfoConversionData> _skinPieces;
    std::vector<InfoConversionData> _skinBackground;
};

}  // namespace Tierfall
