/*
 * Ties the saved skin flags to the shop's configuration and tells listeners when the skins or the
 * coins change. Awake fills in what the setters left empty, Initialize builds the skin list and
 * the map of skins in use, and InitLevel subscribes to the skin manager and the wallet. After
 * that, SelectSkin writes the skins file first and then raises the manager's events, which end in
 * OnSkinButtonSelectedInvoker updating the map. A purchase gets its price and prizes from
 * PreparePurchase and hands the winning prize to OnSpinningWheelEnd.
 */
#include "game/meta/ShopSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/base/Events.h"
#include "game/board/BoardConfig.h"
#include "game/board/Piece.h"
#include "game/board/PiecesData.h"
#include "game/data/GameData.h"
#include "game/data/PlayerData.h"
#include "game/data/ShopSkinsData.h"
#include "game/frame/MessengerSystem.h"
#include "game/frame/ServiceLocator.h"

namespace Tierfall {

// Values given through the setters win: the skins file and the configuration are fetched only
// while they are still unset, so a setter has to be called before this to replace them.
void ShopSystem::Awake() {
    if (Ostrel::ServiceLocator::GetSystem<ShopSystem>() != this) Ostrel::ServiceLocator::AddSystem<ShopSystem>(this);
    if (!_skinsData)
        if (PlayerData* player = GetPlayerData()) _skinsData = &player->ShopSkinsData();
    if (_shopData.categories.empty())
        if (const GameData* gameData = CurrentGameData()) _shopData = gameData->ShopData();
}

// InitLevel may have come first and run Initialize already; the flag keeps it from running a
// second time.
void ShopSystem::Start() {
    if (!_initialized) Initialize();
}

// The listeners are registered with this object's address, so they must go before it does.
void ShopSystem::OnDestroy() { RemoveWalletListeners(); }

PlayerData* ShopSystem::GetPlayerData() const {
    return _playerData ? _playerData : CurrentPlayerData();
}

void ShopSystem::Initialize() {
    _initialized = true;
    // The manager gathers its list before InitSelectedSkins gives categories with id 0 a new id,
    // so on the first run their skins stay out of that list.
    _shopSkinManager.Initialize(_shopData, _skinsData);
    InitSelectedSkins();
    // Points into _shopData, so a configuration set later needs Initialize again before the
    // current category is read.
    if (!_shopData.categories.empty()) _currentCategory = &_shopData.categories.front();
}

// Builds the map of skins in use from the saved flags. For each kind the first used skin found in
// category order wins, and a skin unlocked at the start fills in only when no used one was found.
// With ball 3 used and ball 1 unlocked at the start, the map holds ball 3. A kind with neither has
// no entry, and CurrentlyUsedSkin then returns null.
void ShopSystem::InitSelectedSkins() {
    if (!_skinsData) return;
    if (auto current = _skinsData->CurrentBallSkin()) _skinsData->SetBallSkin(current->SkinId, true);
    // The used entries of each list, with their kind: a ball entry names a ball skin only (ids 1 of both kinds
    // are different skins).
    std::vector<std::pair<ShopSkinType, int32_t>> used;
    for (const ShopSkinData& entry : _skinsData->PiecesSkinData())
        if (entry.IsUsed) used.emplace_back(ShopSkinType::Ball, entry.SkinId);
    for (const ShopSkinData& entry : _skinsData->BackgroundsSkinData())
        if (entry.IsUsed) used.emplace_back(ShopSkinType::Background, entry.SkinId);
    std::map<ShopSkinType, ShopSkin> result, fallback;
    for (CategoryData& category : _shopData.categories) {
        if (category.id == 0) category.id = engine::Random::NewGuidHash();
        for (const auto& [type, id] : used)
            for (const ShopSkin& skin : category.skins)
                if (skin.id == id && skin.skinType == type) {
                    // try_emplace keeps an entry that is already there, so a later category cannot
                    // replace the skin found first.
                    result.try_emplace(skin.skinType, skin);
                    break;
                }
        for (const ShopSkin& skin : category.skins)
            if (skin.unlockAtStart) {
                // One fallback is taken per category, its first skin unlocked at the start,
                // whatever its kind.
                fallback.try_emplace(skin.skinType, skin);
                break;
            }
    }
    for (auto& [type, skin] : fallback) result.try_emplace(type, skin);
    _currentlyUsedSkins = std::move(result);
}

void ShopSystem::SubscribeToSkinManager() {
    // InitLevel runs on each entry to the shop; a second subscription would make every handler run
    // twice per event.
    if (_subscribed) return;
    _subscribed = true;
    _shopSkinManager.OnSkinPurchasedSuccessfully.Add([this](const ShopSkin&) {
        UpdateShop();
        UpdatePayment();
        // Recomputed after the refreshes, so their handlers still see the earlier map through
        // CurrentlyUsedSkin.
        InitSelectedSkins();
    });
    _shopSkinManager.OnSkinSelected.Add([this](const ShopSkin&) { UpdateShop(); });
    _shopSkinManager.OnSkinButtonSelected.Add([this](const ShopSkin& skin) { OnSkinButtonSelectedInvoker(skin); });
}

void ShopSystem::ShopInitialization() {
    UpdateShop();
    SubscribeToSkinManager();
    if (!_isInitialized) {
        // Set before the events, so a handler that checks IsInitialized gets true and a nested
        // call does not raise them again.
        _isInitialized = true;
        onInitializeSuccess.Invoke();
        OnPreviewBackgroundChanged.Invoke(CurrentBackgroundSkinId());
    }
    // A copy: the handlers may recompute the skins in use.
    const auto inUse = _currentlyUsedSkins;
    for (const auto& [type, skin] : inUse) _shopSkinManager.SkinSelected(skin);
}

void ShopSystem::InitLevel() {
    if (!_initialized) Initialize();
    ShopInitialization();
    AddWalletListeners();
}

void ShopSystem::AddWalletListeners() {
    // Removing first keeps one registration per message, however often the shop is entered.
    RemoveWalletListeners();
    auto* bus = Ostrel::ServiceLocator::GetSystem<Ostrel::MessengerSystem>();
    if (!bus) return;
    bus->AddListener<&ShopSystem::OnAddResources>(this);
    bus->AddListener<&ShopSystem::OnRemoveResources>(this);
    _walletListening = true;
}

void ShopSystem::RemoveWalletListeners() {
    if (!_walletListening) return;
    // Cleared even when the bus is already gone, so a later call does not try to remove the
    // listeners again.
    _walletListening = false;
    if (auto* bus = Ostrel::ServiceLocator::GetSystem<Ostrel::MessengerSystem>()) {
        bus->RemoveListener<&ShopSystem::OnAddResources>(this);
        bus->RemoveListener<&ShopSystem::OnRemoveResources>(this);
    }
}

void ShopSystem::OnAddResources(const Ostrel::AddResources& message) {
    if (message.Currency.CurrencyType == CurrencyType::Coins) UpdatePayment();
}

void ShopSystem::OnRemoveResources(const Ostrel::RemoveResources& message) {
    if (message.Currency.CurrencyType == CurrencyType::Coins) UpdatePayment();
}

void ShopSystem::UpdateSelectedSkins() { InitSelectedSkins(); }

// Gives null when no set matches the ball skin in use, whereas GetPiecesDataById falls back to the
// first set.
std::shared_ptr<PiecesData> ShopSystem::GetCurrentPiecesData() const {
    const int32_t id = CurrentBallSkinId();
    for (const auto& data : _piecesData)
        if (data && data->ItemShopData().ShopId() == id) return data;
    return nullptr;
}

std::shared_ptr<PiecesData> ShopSystem::GetPiecesDataById(int32_t id) const {
    for (const auto& data : _piecesData)
        if (data && data->ItemShopData().ShopId() == id) return data;
    return _piecesData.empty() ? nullptr : _piecesData.front();
}

int32_t ShopSystem::CurrentBallSkinId() const {
    if (_skinsData)
        if (auto current = _skinsData->CurrentBallSkin()) return current->SkinId;
    return ShopSkinsData::DEFAULT_SKIN_ID;
}

int32_t ShopSystem::CurrentBackgroundSkinId() const {
    if (_skinsData)
        if (auto current = _skinsData->CurrentBackgroundSkin()) return current->SkinId;
    return ShopSkinsData::DEFAULT_SKIN_ID;
}

// Ball sets are searched before backgrounds, so an id used by both kinds gives the ball's record.
// Use GetBackgroundDataById when a background is meant.
const ItemShopData* ShopSystem::GetPiecesDataBySkinId(int32_t skinId) const {
    for (const auto& data : _piecesData)
        if (data && data->ItemShopData().ShopId() == skinId) return &data->ItemShopData();
    for (const BackgroundData& background : _backgroundsDatas)
        if (background.ItemShopData().ShopId() == skinId) return &background.ItemShopData();
    return _piecesData.empty() || !_piecesData.front() ? nullptr : &_piecesData.front()->ItemShopData();
}

const BackgroundData* ShopSystem::GetBackgroundDataById(int32_t id) const {
    for (const BackgroundData& background : _backgroundsDatas)
        if (background.ItemShopData().ShopId() == id) return &background;
    return _backgroundsDatas.empty() ? nullptr : &_backgroundsDatas.front();
}

// The pointer leads into the map, which InitSelectedSkins replaces as a whole; do not keep it
// across a purchase or an UpdateSelectedSkins call.
const ShopSkin* ShopSystem::CurrentlyUsedSkin(ShopSkinType type) const {
    auto found = _currentlyUsedSkins.find(type);
    return found == _currentlyUsedSkins.end() ? nullptr : &found->second;
}

void ShopSystem::ShowCategory(const CategoryData* categoryData) {
    // Only the pointer is kept, so the category must outlive its time as the current one. Null is
    // allowed: the price and the skins left then read 0, and PreparePurchase buys nothing.
    _currentCategory = categoryData;
    onCategoryChanged.Invoke();
}

int32_t ShopSystem::CurrentPrice() {
    return _currentCategory && _skinsData ? _currentCategory->Price(*_skinsData) : 0;
}

int ShopSystem::CurrentSkinsLeft() {
    return _currentCategory && _skinsData ? _currentCategory->NumSkinsLeft(*_skinsData) : 0;
}

std::vector<int32_t> ShopSystem::CoinPrizes(int32_t price, int count) {
    std::vector<int32_t> prizes;
    float b = 0.6f;
    for (int i = 0; i < count; ++i) {
        // Single precision, truncated toward zero: 100 gives 39 first (0.6 is not exact in a float).
        const float p = static_cast<float>(price);
        prizes.push_back(static_cast<int32_t>(p - b * p));
        // The sign flips while the size shrinks by 0.1, so the first prizes fall in turn below and
        // above the price and move closer to it: a price of 100 gives 39, 150, 60, 130.
        b = b > 0.0f ? -(b - 0.1f) : -(b + 0.1f);
    }
    return prizes;
}

void ShopSystem::Shuffle(std::vector<ShopSpinningReward>& rewards, std::mt19937_64& random) {
    if (rewards.empty()) return;
    for (size_t i = 0; i < rewards.size(); ++i) {
        // The range covers the whole list, slots already passed included, so a prize can move more
        // than once. Narrowing it would change the order a given seed produces.
        std::uniform_int_distribution<size_t> pick(0, rewards.size() - 1);
        std::swap(rewards[i], rewards[pick(random)]);
    }
}

ShopPurchase ShopSystem::PreparePurchase(int sliceCount) {
    ShopPurchase purchase;
    if (!_currentCategory) {
        engine::Debug::LogWarning("ShopSystem: a purchase with no category shown; nothing is bought");
        return purchase;
    }
    // Collected in configuration order, which decides who gets a slice when there are more skins
    // than slices. Without a skins file every enabled skin counts as not owned.
    std::vector<ShopSkin> candidates;
    for (const ShopSkin& skin : _currentCategory->skins)
        if (skin.enabled && !(_skinsData && OwnsSkin(*_skinsData, skin))) candidates.push_back(skin);

    purchase.price = CurrentPrice();
    PlayerData* player = GetPlayerData();
    // A failed payment does not stop the purchase: the prizes are still built, and the caller
    // reads paid to tell the cases apart.
    purchase.paid = player && player->CurrenciesData().RemoveResources(Currency(CurrencyType::Coins, purchase.price));
    UpdatePayment();

    // With 8 slices and 3 skins, 5 coin prizes are built and slice 3 takes coins[0]. With 10 skins
    // the difference is -2, so it is held at 0 and only the first 8 skins get a slice.
    const int coinSlices = std::max(0, sliceCount - static_cast<int>(candidates.size()));
    const std::vector<int32_t> coins = CoinPrizes(purchase.price, coinSlices);
    for (int i = 0; i < sliceCount; ++i) {
        ShopSpinningReward reward;
        if (i < static_cast<int>(candidates.size())) {
            reward.type = ShopSpinningReward::SKIN;
            reward.value = candidates[i].id;
            reward.shopSkin = candidates[i];
        } else {
            reward.type = ShopSpinningReward::COINS;
            reward.value = coins[i - candidates.size()];
        }
        purchase.rewards.push_back(std::move(reward));
    }
    Shuffle(purchase.rewards, _random);
    return purchase;
}

void ShopSystem::OnSpinningWheelEnd(const ShopSpinningReward& reward) {
    // A coin prize changes nothing here; only a skin prize goes on to the skin manager.
    if (!reward.IsSkin()) return;
    // Collected only: the screen puts it in use by switching its cell on (SelectSkin without a screen).
    _shopSkinManager.CollectSkin(*reward.shopSkin, false);
}

bool ShopSystem::SelectSkin(const ShopSkin& shopSkin) {
    if (!_skinsData || !OwnsSkin(*_skinsData, shopSkin)) {
        engine::Debug::LogWarning("ShopSystem: skin " + std::to_string(shopSkin.id) + " is not owned");
        return false;
    }
    // The old skin and the used flag are read before the resets below, which change the saved
    // flags they are compared with.
    const ShopSkin* previous = CurrentlyUsedSkin(shopSkin.skinType);
    const bool wasUsed = IsSkinUsed(*_skinsData, shopSkin);
    // Only the entries of the skin's own kind: ids 1 of both kinds are different skins.
    if (shopSkin.skinType == ShopSkinType::Ball) {
        _skinsData->ResetBallSkin();
        _skinsData->SetBallSkin(shopSkin.id, true);
    } else {
        _skinsData->ResetBackgroundSkin();
        _skinsData->SetBackgroundSkin(shopSkin.id, true);
    }
    // The skin going out of use is announced before the new one. Picking the skin that is already
    // in use, both in the file and in the map, raises nothing.
    if (previous && previous->id != shopSkin.id) _shopSkinManager.SkinSelected(*previous);
    if (!wasUsed || !previous || previous->id != shopSkin.id) {
        _shopSkinManager.SkinSelected(shopSkin);
        // Reaches OnSkinButtonSelectedInvoker only once InitLevel has subscribed; before that the
        // file changes but the map of skins in use does not.
        _shopSkinManager.SetSkinButtonSelected(shopSkin);
    }
    return true;
}

bool ShopSystem::SelectBallSkin(int32_t skinId) {
    if (const ShopSkin* skin = _shopSkinManager.GetSkin(skinId, ShopSkinType::Ball)) return SelectSkin(*skin);
    // A skin outside the shop's list (tests, a debug skin): put in use directly.
    if (!_skinsData) return false;
    // With no ShopSkin record to pass on, this path checks ownership by id alone and raises only
    // the ball event. The map of skins in use keeps its earlier entry.
    const auto& owned = _skinsData->PiecesSkinData();
    if (std::none_of(owned.begin(), owned.end(), [&](const ShopSkinData& s) { return s.SkinId == skinId; })) {
        engine::Debug::LogWarning("ShopSystem: ball skin " + std::to_string(skinId) + " is not owned");
        return false;
    }
    _skinsData->ResetBallSkin();
    _skinsData->SetBallSkin(skinId, true);
    OnBallSkinButtonSelected.Invoke(skinId);
    return true;
}

void ShopSystem::OnSkinButtonSelectedInvoker(const ShopSkin& shopSkin) {
    if (auto* bus = Ostrel::ServiceLocator::GetSystem<Ostrel::MessengerSystem>())
        bus->Send(Ostrel::TrackUseItemEvent(shopSkin.id, shopSkin.name));
    if (shopSkin.skinType == ShopSkinType::Background) {
        OnBackgroundSkinButtonSelected.Invoke(shopSkin.id);
        OnPreviewBackgroundChanged.Invoke(shopSkin.id);
    } else {
        OnBallSkinButtonSelected.Invoke(shopSkin.id);
        OnPreviewBallsChanged.Invoke();
    }
    UpdateShop();
    // Recorded last, so handlers of the events above still get the previous skin from
    // CurrentlyUsedSkin.
    _currentlyUsedSkins[shopSkin.skinType] = shopSkin;
}

// Looks the category up by id in the shop's own configuration, so the result points there and not
// into the argument. It is also null when no skin of the category is owned, which keeps the pick's
// upper bound from wrapping below 0.
const ShopSkin* ShopSystem::GetSkin(const CategoryData& categoryData) {
    const CategoryData* category = _shopData.GetCategoryDataById(categoryData.id);
    if (!category || !_skinsData) return nullptr;
    std::vector<const ShopSkin*> owned;
    for (const ShopSkin& skin : category->skins)
        if (OwnsSkin(*_skinsData, skin)) owned.push_back(&skin);
    if (owned.empty()) return nullptr;
    std::uniform_int_distribution<size_t> pick(0, owned.size() - 1);
    return owned[pick(_random)];
}

// Without areYouSure nothing is lost or reset; the cells and the payment buttons only refresh.
void ShopSystem::UnBuyEverySkins(bool areYouSure) {
    if (areYouSure) _shopSkinManager.LoseAllSkins(true);
    UpdateShop();
    UpdatePayment();
}

}  // namespace Tierfall
