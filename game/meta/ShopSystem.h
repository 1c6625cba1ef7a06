// The shop service: which skin of each kind is in use, the look records a skin id points to, the price and the
// prizes of a purchase, and the events by which the balls, the boards and the shop screen follow a selection.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "engine/core/ObjRef.h"
#include "game/base/CallbackList.h"
#include "game/board/IPieceSkins.h"
#include "game/board/PiecesData.h"
#include "game/data/ShopData.h"
#include "game/frame/System.h"
#include "game/meta/ShopSkinManager.h"
#include "game/meta/ShopSpinningReward.h"

namespace engine {
class Material;
}
namespace Ostrel {
struct AddResources;
struct RemoveResources;
}  // namespace Ostrel

namespace Tierfall {

class PlayerData;
class ShopSkinsData;

// A background skin's look: the materials of the board's walls and backdrop, and its shop record.
struct BackgroundData {
    std::vector<std::shared_ptr<engine::Material>> _materialList;
    Tierfall::ItemShopData itemShopData;

    const std::vector<std::shared_ptr<engine::Material>>& BorderMaterials() const { return _materialList; }
    const Tierfall::ItemShopData& ItemShopData() const { return itemShopData; }
};

// What a purchase yields before the wheel turns: the price debited and one prize per slice, shuffled.
struct ShopPurchase {
    int32_t price = 0;
    bool paid = false;  // the coins were debited (false when the player could not pay: a video bought it)
    std::vector<ShopSpinningReward> rewards;
};

class ShopSystem : public Ostrel::System, public IPieceSkins {
public:
    // Scene wiring: one pieces data set per ball skin, the background looks, the configuration, the player.
    void SetPiecesData(std::vector<std::shared_ptr<PiecesData>> piecesData) { _piecesData = std::move(piecesData); }
    const std::vector<std::shared_ptr<PiecesData>>& AllPiecesData() const { return _piecesData; }
    void SetBackgroundsData(std::vector<BackgroundData> backgrounds) { _backgroundsDatas = std::move(backgrounds); }
    const std::vector<BackgroundData>& BackgroundsData() const { return _backgroundsDatas; }
    void SetShopData(const Tierfall::ShopData& shopData) { _shopData = shopData; }
    void SetSkinsData(ShopSkinsData* skinsData) { _skinsData = skinsData; }
    // The wallet the shop debits; without one the shop takes the player data's.
    void SetPlayerData(PlayerData* playerData) { _playerData = playerData; }
    // The shuffle of the prizes draws from its own stream, so a purchase leaves the game's random numbers alone.
    void SetRandomSeed(uint64_t seed) { _random.seed(seed); }
    std::mt19937_64& RandomStream() { return _random; }

    // Registers this instance in the service registry, fetches the player data and the configuration.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Gathers the skins and computes the skins in use.
    void Initialize();
    bool IsInitialized() const { return _isInitialized; }
    // Entering the shop: the cells refresh; the first time, the preview walls take the background in use; then
    // the selected event of each skin in use is raised; the wallet's coin changes refresh the payment.
    void InitLevel();

    // Marks the current ball skin as used, so that one ball skin is always in use, and recomputes the skins in use.
    void UpdateSelectedSkins() override;
    std::shared_ptr<PiecesData> GetCurrentPiecesData() const override;
    std::shared_ptr<PiecesData> GetPiecesDataById(int32_t id) const override;
    int32_t CurrentBallSkinId() const override;
    int32_t CurrentBackgroundSkinId() const;
    // The pieces set of that shop id's look record, else the background's, else the first set's; null without sets.
    const ItemShopData* GetPiecesDataBySkinId(int32_t skinId) const;
    // The background with that id, else the first; null without backgrounds.
    const BackgroundData* GetBackgroundDataById(int32_t id) const;
    // The skin in use of that kind (from the skins in use), else null.
    const ShopSkin* CurrentlyUsedSkin(ShopSkinType type) const;

    const CategoryData* currentCategory() const { return _currentCategory; }
    // Sets the current category and raises onCategoryChanged.
    void ShowCategory(const CategoryData* categoryData);
    // Both values of the payment buttons for the current category.
    int32_t CurrentPrice();
    int CurrentSkinsLeft();

    // A purchase in the current category: the enabled skins not owned become the prizes of the first slices, the
    // other slices get coin prizes; the price is debited (when the player can pay) and the prizes shuffled.
    ShopPurchase PreparePurchase(int sliceCount);
    // The coin prizes for a price, in the order they are built.
    static std::vector<int32_t> CoinPrizes(int32_t price, int count);
    // Swaps prize i with the prize at a uniform index over the whole list, for each i from 0.
    static void Shuffle(std::vector<ShopSpinningReward>& rewards, std::mt19937_64& random);

    // The end of the wheel: a skin prize is collected (not yet in use).
    void OnSpinningWheelEnd(const ShopSpinningReward& reward);
    // A player's pick of an owned skin (a cell switched on): the use-item event, the kind's selected event,
    // the refresh, and the skin recorded in use.
    void OnSkinButtonSelectedInvoker(const ShopSkin& shopSkin);
    // Puts an owned skin in use the way a cell does (the one in use before goes out of use); false when not owned.
    bool SelectSkin(const ShopSkin& shopSkin);
    bool SelectBallSkin(int32_t skinId);

    // A uniformly random owned skin of the category; null when the category is not in the shop.
    const ShopSkin* GetSkin(const CategoryData& categoryData);
    void UnBuyEverySkins(bool areYouSure);

    const Tierfall::ShopData& ShopData() const { return _shopData; }
    ShopSkinManager& GetShopSkinManager() { return _shopSkinManager; }
    ShopSkinsData* SkinsData() const { return _skinsData; }
    PlayerData* GetPlayerData() const;

    // Raised with the skin id when the player selects a ball skin (the pieces manager switches its pools).
    Ostrel::CallbackList<int32_t> OnBallSkinButtonSelected;
    Ostrel::CallbackList<int32_t>& BallSkinSelected() override { return OnBallSkinButtonSelected; }
    // Raised with the skin id when the player selects a background (the boards re-skin their walls).
    Ostrel::CallbackList<int32_t> OnBackgroundSkinButtonSelected;
    Ostrel::CallbackList<> onCategoryChanged;
    Ostrel::CallbackList<> onInitializeSuccess;
    // The cells must refresh (UpdateShop), the payment buttons must refresh (UpdatePayment).
    Ostrel::CallbackList<> OnShopChanged;
    Ostrel::CallbackList<> OnPaymentChanged;
    // A ball skin was chosen: the preview balls rebuild; a background: the preview walls re-skin.
    Ostrel::CallbackList<> OnPreviewBallsChanged;
    Ostrel::CallbackList<int32_t> OnPreviewBackgroundChanged;

private:
    void InitSelectedSkins();
    void ShopInitialization();
    void SubscribeToSkinManager();
    void AddWalletListeners();
    void RemoveWalletListeners();
    void OnAddResources(const Ostrel::AddResources& message);
    void OnRemoveResources(const Ostrel::RemoveResources& message);
    void UpdateShop() { OnShopChanged.Invoke(); }
    void UpdatePayment() { OnPaymentChanged.Invoke(); }

    std::vector<std::shared_ptr<PiecesData>> _piecesData;
    std::vector<BackgroundData> _backgroundsDatas;
    Tierfall::ShopData _shopData;
    ShopSkinsData* _skinsData = nullptr;  // owned by the player data
    PlayerData* _playerData = nullptr;
    ShopSkinManager _shopSkinManager;
    std::map<ShopSkinType, ShopSkin> _currentlyUsedSkins;
    const CategoryData* _currentCategory = nullptr;
    bool _isInitialized = false;
    bool _initialized = false;  // Initialize ran
    bool _subscribed = false;
    bool _walletListening = false;
    std::mt19937_64 _random{0x5eed5109u};
};

}  // namespace Tierfall
