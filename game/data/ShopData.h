// The shop's layout and categories (configuration record of the configuration root): what each category sells,
// at what base price, and the rule by which the price grows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/data/SerializableData.h"
#include "game/data/ShopSkinsData.h"

namespace Tierfall {

// One skin the shop offers. Ball and background skins share one id space in lookups; id 1 is the default of both.
struct ShopSkin {
    int32_t id = 0;
    ShopSkinType skinType = ShopSkinType::Ball;
    bool enabled = true;        // offered in the shop
    bool unlockAtStart = false;  // given from the start: counts neither towards the price nor the skins left
    std::string name;            // the asset's name (sent with the use-item event)

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("skinType", skinType);
        v("enabled", enabled);
        v("unlockAtStart", unlockAtStart);
        v("name", name);
    }
};

// Owning a skin is an entry in the list of its kind; using it, that entry's used flag.
bool OwnsSkin(const ShopSkinsData& owned, const ShopSkin& skin);
bool IsSkinUsed(const ShopSkinsData& owned, const ShopSkin& skin);

struct CategoryData {
    int32_t id = 0;
    std::string title;  // a strings-table key
    int32_t cost = 0;   // base price in coins
    std::vector<ShopSkin> skins;

    // cost × (bought + 1): skins given at start do not raise it.
    int32_t Price(ShopSkinsData& owned) const;
    // Owned skins of this category that were bought (not given at start).
    int NumSkinsCollectedBySubcategory(ShopSkinsData& owned) const;
    int NumSkinsUnlockAtStart(ShopSkinsData& owned) const;
    int NumSkinsLeft(ShopSkinsData& owned) const;
    void DoOnAllItems(const std::function<void(ShopSkin&)>& action);
    const ShopSkin* Find(int32_t skinId) const;

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("title", title);
        v("cost", cost);
        v("skins", skins);
    }
};

class ShopData : public SerializableDataOf<ShopData> {
public:
    static constexpr const char* CLASS_NAME = "ShopData";

    bool enabled = false;  // the display's shop button shows only when true
    uint32_t line = 2;     // carried in the configuration, not read by the shop
    uint32_t column = 3;
    int32_t RVBonusValue = 150;
    std::vector<CategoryData> categories;

    void DoOnAllItems(const std::function<void(ShopSkin&)>& action);
    // First category with that id, else null.
    const CategoryData* GetCategoryDataById(int32_t id) const;

    template <class V>
    void Fields(V& v) {
        v("enabled", enabled);
        v("line", line);
        v("column", column);
        v("RVBonusValue", RVBonusValue);
        v("categories", categories);
    }
};

}  // namespace Tierfall
