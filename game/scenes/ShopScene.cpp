#include "game/scenes/ShopScene.h"

#include <random>

#include "engine/core/GameObject.h"
#include "game/board/PiecesDataBuilder.h"
#include "game/board/render/PieceSkin.h"
#include "game/data/PlayerData.h"
#include "game/frame/ServiceLocator.h"
#include "game/level/BoardBackgrounds.h"
#include "game/level/BoardTemplate.h"
#include "game/level/BoardTemplateConfig.h"
#include "game/meta/ShopSystem.h"
#include "game/screens/ShopBuilder.h"

namespace Tierfall {

ShopSystem* BuildShopSystem(engine::Transform* templates, const BoardTemplateConfig& boardConfig,
                            std::optional<uint64_t> seed) {
    auto* shop = engine::GameObject::Create("ShopSystem")->AddComponent<ShopSystem>();
    if (PlayerData* player = CurrentPlayerData()) shop->SetSkinsData(&player->ShopSkinsData());
    // The default skin stays the built-in round balls the game has always worn (their sizes and so every game
    // played in them unchanged); the other shipped skins come from their files.
    std::vector<std::shared_ptr<PiecesData>> skins{PiecesDataBuilder::Build(*PieceSkin::Builtin(), templates)};
    for (const std::string& path : PieceSkin::ShippedSkins())
        if (std::shared_ptr<PieceSkin> skin = PieceSkin::Load(path); skin && skin->shopId != skins.front()->ItemShopData().ShopId())
            skins.push_back(PiecesDataBuilder::Build(*skin, templates));
    shop->SetPiecesData(std::move(skins));

    std::shared_ptr<const BoardBackgrounds> looks = BoardTemplate::Backgrounds(boardConfig);
    std::vector<BackgroundData> backgrounds;
    for (const BoardBackgroundLook& look : boardConfig.backgrounds)
        if (const BoardBackgrounds::Materials* materials = looks->Find(look.id)) {
            BackgroundData data;
            data._materialList = *materials;
            data.itemShopData._shopId = look.id;
            backgrounds.push_back(std::move(data));
        }
    shop->SetBackgroundsData(std::move(backgrounds));
    // A stream apart from the game's: a purchase leaves the balls' random numbers as they were.
    shop->SetRandomSeed(seed ? *seed ^ 0x5107u : std::random_device{}());
    MakeShopIcons(*shop);
    return shop;
}

}  // namespace Tierfall
