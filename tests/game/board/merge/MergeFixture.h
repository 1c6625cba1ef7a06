// A board for merge tests: the board's layers, a floor, a pool system, one ball skin whose templates carry the
// merge and side behaviours, a pieces manager and a merge system, with the configuration in reach of the test.
#pragma once

#include <memory>
#include <vector>

#include "../PiecesFixture.h"
#include "engine/core/GameObject.h"
#include "game/base/Tags.h"
#include "game/board/behaviors/PieceBehaviorsSetup.h"
#include "game/board/merge/PieceMergeBehavior.h"
#include "game/board/merge/PiecesMergeSystem.h"
#include "game/board/render/PieceTemplateFactory.h"
#include "game/data/GameData.h"
#include "game/data/GameSettings.h"
#include "game/frame/GameSettingsSystem.h"

namespace merge_test {

// Checks for merges every physics step, as the gameplay driver does while merging is allowed.
class MergeDriver : public engine::Component {
public:
    Tierfall::PiecesMergeSystem* system = nullptr;
    void FixedUpdate() override {
        if (system) system->CheckMerges();
    }
};

// Public: the table-driven tests reach the board through a reference to the fixture.
class MergeFixture : public testing_support::PhysicsFixture {
public:
    using PhysicsFixture::Frames;
    using PhysicsFixture::Seconds;
    using PhysicsFixture::Steps;

    MergeFixture() {
        Tierfall::Layers::ApplyProjectSettings();
        settings = std::make_shared<Tierfall::GameSettings>();
        Ostrel::ServiceLocator::AddSystem<Ostrel::GameSettingsSystem>()->SetSettings(settings);
        // No push from merges unless a test asks for one: it keeps the board geometry exact.
        Tierfall::MergePieceData merge;
        merge._chainReactionsData.push_back(Tierfall::ChainReactionData{});
        merge._chainReactionsData.back().explosionForce = 0.0f;
        SetMergeData(merge);

        pools = Ostrel::ServiceLocator::AddSystem<Ostrel::PoolSystem>();
        skins.AddBallSkin(1, true);
        templates = engine::GameObject::Create("Templates");
        shop = Ostrel::ServiceLocator::AddSystem<Tierfall::ShopSystem>();
        shop->SetSkinsData(&skins);
        shop->SetPiecesData({MakeSkin()});

        engine::GameObject* floor = Floor(0.0f, Tierfall::Layers::BORDER_INT);
        floor->SetTag(Tierfall::Tags::BORDER);

        levels = engine::GameObject::Create("Levels")->AddComponent<board_test::RecordingLevels>();
        level = engine::GameObject::Create("Level")->AddComponent<board_test::RecordingLevel>();
        levels->levels = {level};
        manager = engine::GameObject::Create("PiecesManager")->AddComponent<Tierfall::PiecesManager>();
        manager->SetLevelsManager(levels);
        Tierfall::PieceBehaviorsSetup::WireSkinSwap(*manager);
        manager->InitPieceManager(pools, &engine::GameObject::Create("Pool")->GetTransform());

        engine::GameObject* mergeObject = engine::GameObject::Create("Merge");
        mergeSystem = mergeObject->AddComponent<Tierfall::PiecesMergeSystem>();
        mergeSystem->Init(
            manager, nullptr, nullptr, [this] { ++chainsStarted; },
            [this](int steps) { chainsFinished.push_back(steps); });
    }

    void SetMergeData(const Tierfall::MergePieceData& data) { settings->GameData().SetMergeData(data); }
    Tierfall::MergePieceData MergeData() { return settings->GameData().MergeData(); }

    // The built-in skin at one size for every tier, so that every ball has radius 0.5.
    std::shared_ptr<Tierfall::PiecesData> MakeSkin() {
        std::shared_ptr<Tierfall::PieceSkin> skin = Tierfall::PieceSkin::Builtin();
        for (auto& tier : skin->tiers) tier.scale = 1.0f;
        auto data = std::make_shared<Tierfall::PiecesData>();
        data->_mesh = skin->mesh;
        data->_piecesRenderData = skin->renderData;
        data->itemShopData._shopId = skin->shopId;
        std::vector<Tierfall::Piece*> pieces;
        Tierfall::PieceTemplateFactory::BuildAll(
            *skin, &templates->GetTransform(), [&](const Tierfall::PieceTemplateParts& parts, int) {
                Tierfall::Piece* piece = Tierfall::PiecesDataBuilder::AddBallComponents(parts);
                Tierfall::PieceBehaviorsSetup::AddBehaviors(*piece, parts.rotationHelper);
                pieces.push_back(piece);
            });
        for (size_t i = 0; i < pieces.size(); ++i)
            data->_datas.emplace_back(Tierfall::PieceValue::CreatePieceValueFromGlobalTier(static_cast<int>(i) + 1),
                                      pieces[i]);
        return data;
    }

    // A ball of the global tier resting on the floor at x (or at the given height).
    Tierfall::Piece* Ball(int globalTier, float x, float y = 0.5f) {
        return manager->CreatePlayablePiece(Tierfall::PieceValue::CreatePieceValueFromGlobalTier(globalTier),
                                            {x, y, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), -1);
    }

    void DriveMerges() {
        if (!driver) {
            driver = engine::GameObject::Create("Driver")->AddComponent<MergeDriver>();
            driver->system = mergeSystem;
        }
    }

    static Tierfall::PieceMergeBehavior* MergeOf(Tierfall::Piece* piece) {
        return piece->GetPieceBehaviors()->GetPieceBehavior<Tierfall::PieceMergeBehavior>();
    }

    // The registered balls' global tiers, in registration order.
    std::vector<int> Tiers() const {
        std::vector<int> tiers;
        for (const auto& ref : manager->GetPieces())
            if (const Tierfall::Piece* piece = ref.Get()) tiers.push_back(piece->PieceValue()->GetTierGlobal());
        return tiers;
    }

    Tierfall::Piece* OnlyBall() const {
        return manager->GetPieces().size() == 1 ? manager->GetPieces()[0].Get() : nullptr;
    }

    std::shared_ptr<Tierfall::GameSettings> settings;
    Tierfall::ShopSkinsData skins;
    Ostrel::PoolSystem* pools = nullptr;
    Tierfall::ShopSystem* shop = nullptr;
    engine::GameObject* templates = nullptr;
    board_test::RecordingLevels* levels = nullptr;
    board_test::RecordingLevel* level = nullptr;
    Tierfall::PiecesManager* manager = nullptr;
    Tierfall::PiecesMergeSystem* mergeSystem = nullptr;
    MergeDriver* driver = nullptr;
    int chainsStarted = 0;
    std::vector<int> chainsFinished;
};

}  // namespace merge_test
