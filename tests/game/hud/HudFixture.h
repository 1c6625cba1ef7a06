// The HUD over a 540x960 interface with the services it talks to: the event bus, the player data (in a
// temporary data folder, wallet wired to the bus) and the data files' saving.
#pragma once

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFixture.h"
#include "game/data/GameSettings.h"
#include "game/data/PersistenceDataSystem.h"
#include "game/data/PlayerData.h"
#include "game/frame/GameSettingsSystem.h"
#include "game/frame/MessengerSystem.h"
#include "game/frame/PlayerDataSystem.h"
#include "game/frame/ServiceLocator.h"
#include "game/hud/Hud.h"
#include "game/hud/HudBuilder.h"
#include "game/hud/HudConfig.h"
#include "support/TempFolder.h"

namespace testing_support {

class HudFixture : public UiFixture {
protected:
    HudFixture() {
        auto settings = std::make_shared<Tierfall::GameSettings>();
        settings->Load();
        Ostrel::ServiceLocator::AddSystem<Ostrel::GameSettingsSystem>()->SetSettings(settings);
        bus = Ostrel::ServiceLocator::AddSystem<Ostrel::MessengerSystem>();
        Ostrel::ServiceLocator::AddSystem<Tierfall::PersistenceDataSystem>();
        playerData = std::make_shared<Tierfall::PlayerData>();
        Ostrel::ServiceLocator::AddSystem<Ostrel::PlayerDataSystem>()->SetPlayerData(playerData);
        Frames(1);  // the player data loads at its system's first frame
        playerData->InitSystems(bus);
        screens = engine::CreateUiObject("Screens", canvasObject);
        screens->GetComponent<engine::RectTransform>()->FillParent();
    }

    // The HUD from the shipped configuration, awake and shown (no screen system).
    Tierfall::HudParts MakeHud() {
        config.Load();
        Tierfall::HudParts parts = Tierfall::BuildHud(screens, config);
        parts.hud->GetGameObject().SetActive(true);
        parts.hud->Init();
        parts.hud->Show(true);
        return parts;
    }

    int Wallet() { return playerData->CurrenciesData().GetResources(Tierfall::CurrencyType::Coins); }

    testsupport::ScopedDataFolder data;
    Ostrel::MessengerSystem* bus = nullptr;
    std::shared_ptr<Tierfall::PlayerData> playerData;
    engine::GameObject* screens = nullptr;
    Tierfall::HudConfig config;
};

}  // namespace testing_support
