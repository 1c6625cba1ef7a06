// A board for the shooter: the pieces fixture's manager and level, the configuration and player data, a floor
// tagged "Border", a shooter at (0, 10, 0) with its aiming line, and a stand-in for the gameplay driver that
// reads the input once per frame and moves or fires the shooter.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "../board/PiecesFixture.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Screen.h"
#include "game/base/Tags.h"
#include "game/board/DeathZone.h"
#include "game/board/IBoosterPiece.h"
#include "game/data/GameSettings.h"
#include "game/data/LevelData.h"
#include "game/data/PlayerData.h"
#include "game/frame/GameSettingsSystem.h"
#include "game/frame/MessengerSystem.h"
#include "game/frame/PlayerDataSystem.h"
#include "game/shooter/AimingLine.h"
#include "game/shooter/GameplayInput.h"
#include "game/shooter/Shooter.h"
#include "game/shooter/ShooterServices.h"
#include "support/TempFolder.h"

namespace shooter_test {

// Reads the input as the gameplay driver does: the drag and the keys move the shooter now, a shot fires on the
// next frame (the mouse, which needs the game camera, is left to the flow tests).
class DriverStandIn : public engine::Component {
public:
    // Both references are fetched again in each Update, and a frame in which either is gone does
    // nothing at all: the input stays unconsumed and a pending shot stays pending.
    engine::ObjRef<Tierfall::GameplayInput> input;
    engine::ObjRef<Tierfall::Shooter> shooter;
    float visibleWidth = 10.0f;
    // With a visible width of 10 and this relation, half a screen of drag is worth 10 world units,
    // which is the scale the drag test counts on.
    float swipeScreenRelation = 0.5f;
    bool shootNext = false;

    // The pending shot goes first, then the input is read, then the move is applied. A release
    // read in frame N therefore launches the ball in frame N + 1, from the position that the last
    // drag of frame N gave it.
    void Update() override {
        Tierfall::GameplayInput* in = input.Get();
        Tierfall::Shooter* s = shooter.Get();
        if (!in || !s) return;
        if (shootNext) s->Shoot();
        // Cleared whether or not Shoot launched anything, so a request made while no ball is ready
        // is dropped and not kept for the next ball.
        shootNext = false;
        in->UpdateInput();
        // Drag and keys are both consumed every frame, even when they turn out to be zero, so that
        // no movement piles up for a later frame.
        const glm::vec2 drag = in->ConsumeMovement();
        const float keys = in->ConsumeKeyboardMovement();
        if (drag.x != 0.0f || keys != 0.0f)
            s->Move({Tierfall::GameplayInput::DragToWorldX(drag.x, visibleWidth, swipeScreenRelation) + keys, 0.0f,
                     0.0f});
        shootNext = in->ConsumeShoot();
    }
};

// Stands in for the saved game. An empty ball, the default, means nothing was saved; a test that
// wants a restored ball fills it before StartShooter.
class SavedBoard : public Tierfall::IShooterBoardPersistence {
public:
    std::optional<Tierfall::BoardPieceData> ball;
    // Counts the queries so that a test can prove the snapshot is read once; mutable because the
    // query is const.
    mutable int reads = 0;
    std::optional<Tierfall::BoardPieceData> BallInShooter() const override {
        ++reads;
        return ball;
    }
};

// The booster ball is an ordinary ball carrying a booster component with the empty value.
class TestBoosterPiece : public Tierfall::IBoosterPiece {
public:
    void GoToDisappear() override {}
};

// Builds boosters through the real pieces manager and notes what the shooter asks for. Both
// manager and pools have to be set before the first CreateBooster, which uses them unchecked.
class RecordingBoosters : public Tierfall::IShooterBoosters {
public:
    Tierfall::PiecesManager* manager = nullptr;
    Ostrel::PoolSystem* pools = nullptr;
    int consumed = 0;
    // The arguments of ShowBoosters in call order: false after a booster shot, then true once the
    // next ball may come.
    std::vector<bool> shown;
    Tierfall::Piece* CreateBooster(const Tierfall::BoosterData*, const glm::vec3& position,
                                   const std::vector<engine::ObjRef<Tierfall::Piece>>&, int, int,
                                   Tierfall::Shooter&) override {
        Tierfall::Piece* piece = manager->CreatePiece(0, Tierfall::PieceValue(), -1);
        // The check keeps a piece that already carries the component from getting a second one.
        if (!piece->GetComponent<TestBoosterPiece>()) piece->GetGameObject().AddComponent<TestBoosterPiece>();
        // The value (-1, -1) marks a booster ball; the tests compare against it to tell a booster
        // from a bag ball.
        piece->Init(Tierfall::PieceValue(-1, -1), pools, -1);
        piece->GetTransform().SetPosition(position);
        return piece;
    }
    void ConsumeCurrentBooster() override { ++consumed; }
    void ShowBoosters(bool active) override { shown.push_back(active); }
};

// Keeps copies of the events in arrival order, so a test can look at a shot's position after the
// ball has moved on.
struct ShotRecorder {
    std::vector<Ostrel::ShooterPieceShot> shots;
    std::vector<Ostrel::ShooterPieceLoaded> loads;
    void OnShot(const Ostrel::ShooterPieceShot& e) { shots.push_back(e); }
    void OnLoaded(const Ostrel::ShooterPieceLoaded& e) { loads.push_back(e); }
};

class ShooterFixture : public board_test::PiecesFixture {
protected:
    static constexpr float kShooterY = 10.0f;

    // The order matters. The settings and player data are registered before the shooter component
    // is added, because its Awake takes the configuration. The line, death zone, saved board and
    // boosters are all in place before Init hands the shooter its services.
    ShooterFixture() {
        // The size is global state: the pixel positions in the tests are computed for 540 by 960,
        // and the destructor puts it back.
        engine::Screen::SetSize(540, 960);
        settings = std::make_shared<Tierfall::GameSettings>();
        Ostrel::ServiceLocator::AddSystem<Ostrel::GameSettingsSystem>()->SetSettings(settings);
        playerData = std::make_shared<Tierfall::PlayerData>();
        Ostrel::ServiceLocator::AddSystem<Ostrel::PlayerDataSystem>()->SetPlayerData(playerData);
        bus = Ostrel::ServiceLocator::AddSystem<Ostrel::MessengerSystem>();
        bus->AddListener<&ShotRecorder::OnShot>(&recorder);
        bus->AddListener<&ShotRecorder::OnLoaded>(&recorder);

        floor = Floor(0.0f, Tierfall::Layers::BORDER_INT);
        floor->SetTag(Tierfall::Tags::BORDER);

        engine::GameObject* shooterObject = engine::GameObject::Create("Shooter");
        shooterObject->GetTransform().SetPosition({0.0f, kShooterY, 0.0f});
        engine::GameObject* lineObject = engine::GameObject::Create("AimingLine");
        lineObject->GetTransform().SetParent(&shooterObject->GetTransform(), false);
        normalLine = lineObject->AddComponent<engine::LineRenderer>();
        normalLine->SetColorGradient(engine::Gradient({{glm::vec3(1.0f), 0.0f}, {glm::vec3(1.0f), 1.0f}},
                                                      {{1.0f, 0.0f}, {0.25f, 1.0f}}));
        engine::GameObject* boosterLineObject = engine::GameObject::Create("BoosterLine");
        boosterLineObject->GetTransform().SetParent(&lineObject->GetTransform(), false);
        boosterLine = boosterLineObject->AddComponent<engine::LineRenderer>();
        aimingLine = lineObject->AddComponent<Tierfall::AimingLine>();
        aimingLine->SetLineRenderers(normalLine, boosterLine);
        // Hidden from the start, and a test checks that it is still hidden while a ball loads.
        lineObject->SetActive(false);

        deathZone = engine::GameObject::Create("DeathZone")->AddComponent<Tierfall::DeathZone>();
        shooter = shooterObject->AddComponent<Tierfall::Shooter>();
        shooter->SetAimingLine(aimingLine);
        shooter->SetDeathZone(deathZone);
        saved = engine::GameObject::Create("BoardPersistence")->AddComponent<SavedBoard>();
        boosters = engine::GameObject::Create("Boosters")->AddComponent<RecordingBoosters>();
        // Set before Init, so the shooter never holds a booster source without its manager and
        // pools.
        boosters->manager = manager;
        boosters->pools = pools;
        // An Init alone loads no ball; the tests start that with StartShooter, which leaves them
        // room to fill the saved ball or stop the level first.
        shooter->Init(Tierfall::ShooterData::FromLevel(bagLevel), manager, boosters, saved);

        engine::GameObject* driverObject = engine::GameObject::Create("Driver");
        input = driverObject->AddComponent<Tierfall::GameplayInput>();
        driver = driverObject->AddComponent<DriverStandIn>();
        driver->input = input;
        driver->shooter = shooter;
    }
    ~ShooterFixture() override { engine::Screen::Reset(); }

    // Starts the shooter and waits until its first ball may be shot.
    Tierfall::Piece* StartAndWaitForBall() {
        shooter->StartShooter();
        return WaitForReadyBall();
    }
    // Steps one frame at a time until the shooter can act or the engine-time limit has passed, and
    // gives null on a timeout, so callers should assert on the result. If a ball is ready already,
    // it returns that one without running a frame.
    Tierfall::Piece* WaitForReadyBall(double limit = 3.0) {
        const double end = engine::Time::CurrentTime() + limit;
        while (!shooter->CanDoAction() && engine::Time::CurrentTime() < end) Frames(1);
        return shooter->CanDoAction() ? shooter->PieceInShooter() : nullptr;
    }
    // The x limit of a ball's centre in the lane.
    static float LaneLimit(const Tierfall::Piece& piece) {
        // The clamp bounds the ball's edge, so half its width comes off: with a clamp of 3 and an
        // extent of 0.5 the centre stops at 2.5. The left limit is the same number negated.
        return piece.ClampXPosition() - piece.GetPiecePhysics()->GetCollider()->GetBounds().extents.x;
    }
    // Read from the player data and not from the recorder, so it shows that a shot was really
    // booked to the level.
    int ShotsInLevel() { return playerData->PlayerProgressionData().BallsShootInLevel(); }
    engine::ScriptedInput& Script() { return engine::ScriptedInput::Current(); }

    // The player data's files go to a folder of this test's own.
    testsupport::ScopedDataFolder dataFolder;
    // Bag of 4 values from global tier 3 (8, 16, 32, 64).
    Tierfall::LevelData bagLevel{3, 4};
    std::shared_ptr<Tierfall::GameSettings> settings;
    // Declared after the data folder and filled in the constructor body, so the folder exists
    // before the player data does and outlives this reference to it.
    std::shared_ptr<Tierfall::PlayerData> playerData;
    Ostrel::MessengerSystem* bus = nullptr;
    ShotRecorder recorder;
    // The fixture only points at the scene objects from here on and never deletes them.
    engine::GameObject* floor = nullptr;
    engine::LineRenderer* normalLine = nullptr;
    engine::LineRenderer* boosterLine = nullptr;
    Tierfall::AimingLine* aimingLine = nullptr;
    Tierfall::DeathZone* deathZone = nullptr;
    Tierfall::Shooter* shooter = nullptr;
    SavedBoard* saved = nullptr;
    RecordingBoosters* boosters = nullptr;
    Tierfall::GameplayInput* input = nullptr;
    DriverStandIn* driver = nullptr;
};

}  // namespace shooter_test
