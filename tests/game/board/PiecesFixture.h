// A physics world with the board's layers, a pool system, a shop with one or two ball skins and a pieces
// manager wired to a recording level; stepped frame by frame on the fixed 60 Hz clock.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/base/Layers.h"
#include "game/board/ILevel.h"
#include "game/board/Piece.h"
#include "game/board/PiecePhysics.h"
#include "game/board/PiecesData.h"
#include "game/board/PiecesDataBuilder.h"
#include "game/board/PiecesManager.h"
#include "game/board/render/PieceSkin.h"
#include "game/data/ShopSkinsData.h"
#include "game/frame/PoolSystem.h"
#include "game/frame/ServiceLocator.h"
#include "game/meta/ShopSystem.h"
#include "support/PhysicsFixture.h"

namespace board_test {

// Records what the pieces manager asks of a board.
class RecordingLevel : public Tierfall::ILevel {
public:
    // The first three fields are answers that a test can set; the others are filled by the calls
    // below.
    bool running = true;
    int goalTiers = 4;
    float shooterPosY = -20.0f;
    int resetDeathZoneCalls = 0;
    // -1 means that no reset has come yet.
    double lastResetTime = -1.0;
    std::vector<bool> boosterActiveCalls;
    std::vector<int32_t> removedFromDeathZone;  // piece ids
    engine::ObjRef<Tierfall::Piece> pieceInShooter;
    std::vector<bool> targetUpdates;

    bool IsRunning() const override { return running; }
    int GoalTiers() const override { return goalTiers; }
    float ShooterPosY() const override { return shooterPosY; }
    void SetBoosterActive(bool active) override { boosterActiveCalls.push_back(active); }
    void UpdatePieceInShooter(Tierfall::Piece& piece) override { pieceInShooter = &piece; }
    void ResetDeathZone() override {
        ++resetDeathZoneCalls;
        lastResetTime = engine::Time::CurrentTime();
    }
    // Keeps the id rather than the ball, since a pooled ball may already have a new identity when
    // the list is read.
    void RemovePieceFromDeathZone(Tierfall::Piece& piece) override { removedFromDeathZone.push_back(piece.PieceId()); }
    void UpdateTargetPiece(bool updateBallPosition) override { targetUpdates.push_back(updateBallPosition); }
};

// Treats the first entry as the current board and the second as the next, with null where the list
// is too short.
class RecordingLevels : public Tierfall::ILevelsManager {
public:
    std::vector<RecordingLevel*> levels;
    Tierfall::ILevel* GetCurrentLevel() const override { return levels.empty() ? nullptr : levels[0]; }
    Tierfall::ILevel* GetNextLevel() const override { return levels.size() < 2 ? nullptr : levels[1]; }
    int LevelCount() const override { return static_cast<int>(levels.size()); }
    // An index out of range throws; a negative one turns into a huge one in the cast and throws
    // too.
    Tierfall::ILevel* LevelAt(int index) const override { return levels.at(static_cast<size_t>(index)); }
};

class PiecesFixture : public testing_support::PhysicsFixture {
protected:
    // The steps build on each other: the templates object must exist before MakeSkin builds under
    // it, both boards before they are listed, and the manager gets its levels before
    // InitPieceManager runs.
    PiecesFixture() {
        Tierfall::Layers::ApplyProjectSettings();
        pools = Ostrel::ServiceLocator::AddSystem<Ostrel::PoolSystem>();
        // The ids 1 and 2 return in the MakeSkin calls below, which match each shop entry with its
        // pieces data.
        skins.AddBallSkin(1, true);
        skins.AddBallSkin(2, false);
        templates = engine::GameObject::Create("Templates");
        shop = engine::GameObject::Create("ShopSystem")->AddComponent<Tierfall::ShopSystem>();  // registers itself
        shop->SetSkinsData(&skins);
        shop->SetPiecesData({MakeSkin(1), MakeSkin(2)});

        engine::GameObject* levelsObject = engine::GameObject::Create("Levels");
        levels = levelsObject->AddComponent<RecordingLevels>();
        level = engine::GameObject::Create("Level")->AddComponent<RecordingLevel>();
        nextLevel = engine::GameObject::Create("NextLevel")->AddComponent<RecordingLevel>();
        levels->levels = {level, nextLevel};

        engine::GameObject* managerObject = engine::GameObject::Create("PiecesManager");
        manager = managerObject->AddComponent<Tierfall::PiecesManager>();
        manager->SetLevelsManager(levels);
        poolParent = engine::GameObject::Create("Pool");
        manager->InitPieceManager(pools, &poolParent->GetTransform());
    }

    // The built-in skin under another shop id.
    std::shared_ptr<Tierfall::PiecesData> MakeSkin(int shopId) {
        std::shared_ptr<Tierfall::PieceSkin> skin = Tierfall::PieceSkin::Builtin();
        // Set before Build, so that the data is built from a skin that already has this id.
        skin->shopId = shopId;
        return Tierfall::PiecesDataBuilder::Build(*skin, &templates->GetTransform());
    }

    // Goes through the manager, as the game's playable balls do. The identity -1 asks for a fresh
    // id, and the quaternion takes w first, so 1, 0, 0, 0 is no rotation.
    Tierfall::Piece* Ball(int globalTier, const glm::vec3& position = glm::vec3(0.0f)) {
        return manager->CreatePlayablePiece(Tierfall::PieceValue::CreatePieceValueFromGlobalTier(globalTier), position,
                                            glm::quat(1.0f, 0.0f, 0.0f, 0.0f), -1);
    }

    // The pools of the skin's templates: (copies, copies in use).
    std::vector<std::pair<int, int>> PoolSizes(Tierfall::PiecesData& data) {
        std::vector<std::pair<int, int>> sizes;
        for (const auto& templ : data.AllPieces()) {
            const Ostrel::SceneObjectPool* pool = pools->PoolOf(&templ->GetGameObject());
            // -1 marks a template without a pool, which keeps it apart from a pool that exists but
            // holds nothing (0).
            sizes.emplace_back(pool ? pool->Count() : -1, pool ? pool->CountUsedItems() : -1);
        }
        return sizes;
    }

    // A released ball is switched off for reuse and not deleted, so its pointer can still be read.
    // Ask before creating further balls, because one of them may take the same object and make it
    // active again.
    static bool Released(const Tierfall::Piece* piece) { return !piece->GetGameObject().ActiveSelf(); }

    // The shop is given the address of this object, so it is a member that outlives the
    // constructor.
    Tierfall::ShopSkinsData skins;
    // The constructor fills these pointers, and the class has no code that frees what they point
    // to.
    Ostrel::PoolSystem* pools = nullptr;
    Tierfall::ShopSystem* shop = nullptr;
    engine::GameObject* templates = nullptr;
    engine::GameObject* poolParent = nullptr;
    RecordingLevels* levels = nullptr;
    RecordingLevel* level = nullptr;
    RecordingLevel* nextLevel = nullptr;
    Tierfall::PiecesManager* manager = nullptr;
};

}  // namespace board_test
