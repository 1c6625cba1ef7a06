/*
 * Answers which id an item has in the conversion tables. Each getter names one table and one of
 * its two id columns, and a shared linear search does the rest. An item without a row is logged as
 * an error and comes back as an empty optional, so callers test the result before using it.
 */
#include "game/data/DorunConversionData.h"

#include <string>

#include "engine/core/Log.h"

namespace Tierfall {

namespace {

// dorunId picks the column: true gives the id under which the earlier save stores the item, false
// the id it has in this game. tableName serves the log text only.
std::optional<int32_t> Lookup(const std::vector<InfoConversionData>& table, const char* tableName,
                              InfoConversionData::ConvertedItems item, bool dorunId) {
    for (const InfoConversionData& row : table)
        if (row.Name == item) return dorunId ? row.DorunId : row.TovId;
    // Reached only when no row matched, an empty table included. The item is logged as its enum
    // number.
    engine::Debug::LogError(std::string("DorunConversionData: the table ") + tableName + " has no row for item " +
                            std::to_string(static_cast<int32_t>(item)) + "; it is not carried over");
    return std::nullopt;
}

}  // namespace

std::optional<int32_t> DorunConversionData::GetPowerupDorunId(ConvertedItems item) const {
    return Lookup(_powerups, "_powerups", item, true);
}
std::optional<int32_t> DorunConversionData::GetResourceDorunId(ConvertedItems item) const {
    return Lookup(_genericResources, "_genericResources", item, true);
}
std::optional<int32_t> DorunConversionData::GetSkinPieceDorunId(ConvertedItems item) const {
    return Lookup(_skinPieces, "_skinPieces", item, true);
}
std::optional<int32_t> DorunConversionData::GetSkinBackgroundDorunId(ConvertedItems item) const {
    return Lookup(_skinBackground, "_skinBackground", item, true);
}
// From here on the same tables are read for the other column, so one row links both ids of an
// item.
std::optional<int32_t> DorunConversionData::GetPowerupTovId(ConvertedItems item) const {
    return Lookup(_powerups, "_powerups", item, false);
}
std::optional<int32_t> DorunConversionData::GetResourceTovId(ConvertedItems item) const {
    return Lookup(_genericResources, "_genericResources", item, false);
}
std::optional<int32_t> DorunConversionData::GetSkinPieceTovId(ConvertedItems item) const {
    return Lookup(_skinPieces, "_skinPieces", item, false);
}
std::optional<int32_t> DorunConversionData::GetSkinBackgroundTovId(ConvertedItems item) const {
    return Lookup(_skinBackground, "_skinBackground", item, false);
}

}  // namespace Tierfall
