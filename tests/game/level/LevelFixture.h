// A column of real boards in a physics world: the shipped configuration, player data in a folder of the
// test's own, a pieces manager with the built-in skin, the board template, the levels manager and the board
// persistence, with a stand-in for the gameplay driver that records the board every physics step. The
// whole session can be torn down with its world and built again on the same data folder (a restart).
#pragma once

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/physics/LayerTable.h"
#include "game/base/Layers.h"
#include "game/board/Piece.h"
#include "game/board/PiecesData.h"
#include "game/board/PiecesDataBuilder.h"
#include "game/board/PiecesManager.h"
#include "game/board/render/PieceSkin.h"
#include "game/data/GameSettings.h"
#include "game/data/PersistenceDataSystem.h"
#include "game/data/PlayerData.h"
#include "game/data/ShopSkinsData.h"
#include "game/frame/GameSettingsSystem.h"
#include "game/frame/MessengerSystem.h"
#include "game/frame/PlayerDataSystem.h"
#include "game/frame/PoolSystem.h"
#include "game/frame/ServiceLocator.h"
#include "game/level/BoardPersistenceManager.h"
#include "game/level/BoardTemplate.h"
#include "game/level/BoardTemplateConfig.h"
#include "game/level/Level.h"
#include "game/level/LevelsManager.h"
#include "game/meta/ShopSystem.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace level_test {

// Records the board every physics step, as the gameplay driver does.
class SnapshotDriver : public engine::Component {
public:
    engine::ObjRef<Tierfall::BoardPersistenceManager> persistence;
    void FixedUpdate() override {
        if (Tierfall::BoardPersistenceManager* p = persistence.Get()) p->UpdateSnapshot();
    }
};

struct LevelSession {
    explicit LevelSession(bool showIntro) {
        engine::LayerTable::Reset();
        Tierfall::Layers::ApplyProjectSettings();
        Ostrel::ServiceLocator::AddSystem<Tierfall::PersistenceDataSystem>();
        settings = std::make_shared<Tierfall::GameSettings>();
        settings->Load();
        settings->DebugSettings().showIntroLevel = showIntro;
        settings->Init();
        Ostrel::ServiceLocator::AddSystem<Ostrel::GameSettingsSystem>()->SetSettings(settings);
        playerData = std::make_shared<Tierfall::PlayerData>();
        playerData->Init();
        Ostrel::ServiceLocator::AddSystem<Ostrel::PlayerDataSystem>()->SetPlayerData(playerData);
        Ostrel::ServiceLocator::AddSystem<Ostrel::MessengerSystem>();
        pools = Ostrel::ServiceLocator::AddSystem<Ostrel::PoolSystem>();

        skins.AddBallSkin(1, true);
        engine::GameObject* templates = engine::GameObject::Create("Templates");
        shop = engine::GameObject::Create("ShopSystem")->AddComponent<Tierfall::ShopSystem>();
        shop->SetSkinsData(&skins);
        shop->SetPiecesData({Tierfall::PiecesDataBuilder::Build(*Tierfall::PieceSkin::Builtin(),
                                                               &templates->GetTransform())});

        levels = engine::GameObject::Create("Levels")->AddComponent<Tierfall::LevelsManager>();
        manager = engine::GameObject::Create("PiecesManager")->AddComponent<Tierfall::PiecesManager>();
        manager->SetLevelsManager(levels);
        manager->InitPieceManager(pools, &engine::GameObject::Create("Pool")->GetTransform());

        config.Load();
        boardTemplate = Tierfall::BoardTemplate::Build(config, &templates->GetTransform());
        levels->SetLevelTemplate(boardTemplate);
        levels->SetPiecesManager(manager);

        persistence = engine::GameObject::Create("BoardPersistence")->AddComponent<Tierfall::BoardPersistenceManager>();
        persistence->Init(playerData.get(), manager, levels);
        driver = engine::GameObject::Create("Driver")->AddComponent<SnapshotDriver>();
        driver->persistence = persistence;
    }

    Tierfall::Level* Generate(int number, Tierfall::LevelData data, bool first, bool goToNext = false) {
        return levels->GenerateLevel(number, data, persistence, nullptr, first, goToNext);
    }
    Tierfall::Piece* Ball(int globalTier, const glm::vec3& position) {
        return manager->CreatePlayablePiece(Tierfall::PieceValue::CreatePieceValueFromGlobalTier(globalTier), position,
                                            glm::quat(1.0f, 0.0f, 0.0f, 0.0f), -1);
    }

    std::shared_ptr<Tierfall::GameSettings> settings;
    std::shared_ptr<Tierfall::PlayerData> playerData;
    Ostrel::PoolSystem* pools = nullptr;
    Tierfall::ShopSkinsData skins;
    Tierfall::ShopSystem* shop = nullptr;
    Tierfall::LevelsManager* levels = nullptr;
    Tierfall::PiecesManager* manager = nullptr;
    Tierfall::BoardTemplateConfig config;
    Tierfall::Level* boardTemplate = nullptr;
    Tierfall::BoardPersistenceManager* persistence = nullptr;
    SnapshotDriver* driver = nullptr;
};

class LevelFixture : public testing_support::EngineFixture {
protected:
    ~LevelFixture() override {
        session.reset();
        world.reset();
        engine::LayerTable::Reset();
    }
    LevelSession& Start(bool showIntro = false) {
        session = std::make_unique<LevelSession>(showIntro);
        return *session;
    }
    // The application ends and starts again on the same data folder.
    LevelSession& Restart(bool showIntro = false) {
        world->SendApplicationQuit();
        session.reset();
        world.reset();
        world = std::make_unique<engine::World>();
        return Start(showIntro);
    }
    // Frames until done() or the time limit; true when done() held.
    template <class F>
    bool RunUntil(F done, double seconds) {
        const double end = engine::Time::CurrentTime() + seconds;
        while (!done() && engine::Time::CurrentTime() < end) Frames(1);
        return done();
    }

    testsupport::ScopedDataFolder data;  // outlives every world of the test
    std::unique_ptr<LevelSession> session;
};

}  // namespace level_test
