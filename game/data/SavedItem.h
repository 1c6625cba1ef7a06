// The records of the earlier game's binary files: an item, a currency amount and a skin. Their class and field
// names are part of the files.
#pragma once

#include <cstdint>
#include <optional>

#include "game/data/NrbfSerializer.h"

namespace Tierfall {

struct SavedItem {
    static constexpr const char* CLASS_NAME = "SavedItem";
    int32_t id = 0;

    SavedItem() = default;
    explicit SavedItem(int32_t id) : id(id) {}

    BinaryObject ToBinary() const;
    // A record of this class or of one derived from it; nothing when a field is missing or of another kind.
    static std::optional<SavedItem> FromBinary(const BinaryObject& object);
};

struct SavedCurrency : SavedItem {
    static constexpr const char* CLASS_NAME = "SavedCurrency";
    double value = 0.0;

    SavedCurrency() = default;
    SavedCurrency(int32_t id, double value) : SavedItem(id), value(value) {}

    BinaryObject ToBinary() const;
    static std::optional<SavedCurrency> FromBinary(const BinaryObject& object);
};

struct SavedSkin : SavedItem {
    static constexpr const char* CLASS_NAME = "SavedSkin";
    bool isCollected = false;
    bool isUsed = false;

    SavedSkin() = default;
    SavedSkin(int32_t id, bool isCollected, bool isUsed) : SavedItem(id), isCollected(isCollected), isUsed(isUsed) {}

    BinaryObject ToBinary() const;
    static std::optional<SavedSkin> FromBinary(const BinaryObject& object);
};

}  // namespace Tierfall
