// The skins the player owns, ball and background, and which of each is in use; kept in "skins_data.json".
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "game/data/PersistenceData.h"
#include "game/data/ShopSkinData.h"

namespace Tierfall {

enum class ShopSkinType : int32_t { Ball = 0, Background = 1 };

class ShopSkinsData : public PersistenceDataOf<ShopSkinsData> {
public:
    static constexpr const char* DATA_PATH = "skins_data.json";
    // The default skin of both kinds.
    static constexpr int32_t DEFAULT_SKIN_ID = 1;

    std::string DataPath() const override { return DATA_PATH; }

    // The configured starting skins (GameData's initial lists), granted when no ball skin is owned.
    void SetInitialSkins(std::vector<ShopSkinData> balls, std::vector<ShopSkinData> backgrounds);

    // First entry with that id among the ball skins, then among the backgrounds.
    std::optional<ShopSkinData> GetSkin(int32_t skinId) const;
    // Background entries followed by ball entries.
    const std::vector<ShopSkinData>& AllSkins();
    void AddSkin(int32_t skinId, ShopSkinType skinType, bool isUsed);
    void RemoveSkin(int32_t skinId, ShopSkinType skinType);
    // IsUsed on every entry with that id, in both lists.
    void SetSkin(int32_t skinId, bool active);

    void AddBallSkin(int32_t skinId, bool isUsed) { AddTo(_piecesSkinData, skinId, isUsed); }
    void AddBackgroundSkin(int32_t skinId, bool isUsed) { AddTo(_backgroundsSkinData, skinId, isUsed); }
    bool RemoveBallSkin(int32_t skinId) { return RemoveFrom(_piecesSkinData, skinId); }
    bool RemoveBackgroundSkin(int32_t skinId) { return RemoveFrom(_backgroundsSkinData, skinId); }
    void SetBallSkin(int32_t skinId, bool active);
    void SetBackgroundSkin(int32_t skinId, bool active);
    void ResetBallSkin() { ClearUsed(_piecesSkinData); }
    void ResetBackgroundSkin() { ClearUsed(_backgroundsSkinData); }

    // The used entries, ball entries first.
    std::vector<ShopSkinData> UsedSkins() const;
    // The first used entry of that list, else its first entry; none when nothing of that kind is owned.
    std::optional<ShopSkinData> CurrentBallSkin() const { return Current(_piecesSkinData); }
    std::optional<ShopSkinData> CurrentBackgroundSkin() const { return Current(_backgroundsSkinData); }

    const std::vector<ShopSkinData>& PiecesSkinData() const { return _piecesSkinData; }
    const std::vector<ShopSkinData>& BackgroundsSkinData() const { return _backgroundsSkinData; }

    template <class V>
    void Fields(V& v) {
        v("_piecesSkinData", _piecesSkinData);
        v("_backgroundsSkinData", _backgroundsSkinData);
    }

protected:
    // With no ball skin owned, the initial skins of both kinds are granted.
    void InternalInit() override;
    // Only the initial skins remain, the default skin in use.
    void InternalReset() override;

private:
    static void AddTo(std::vector<ShopSkinData>& list, int32_t skinId, bool isUsed);
    static bool RemoveFrom(std::vector<ShopSkinData>& list, int32_t skinId);
    static void SetUsed(std::vector<ShopSkinData>& list, int32_t skinId, bool active);
    static void ClearUsed(std::vector<ShopSkinData>& list);
    static std::optional<ShopSkinData> Current(const std::vector<ShopSkinData>& list);

    std::vector<ShopSkinData> _piecesSkinData;
    std::vector<ShopSkinData> _backgroundsSkinData;
    std::vector<ShopSkinData> _allSkins;  // scratch list behind AllSkins()
    std::vector<ShopSkinData> _initialBallSkins;
    std::vector<ShopSkinData> _initialBackgroundSkins;
};

}  // namespace Tierfall
