// The whole game in a test: the loader scene and the main scene built as the executable builds them (headless:
// null renderer, scripted input, fixed 60 Hz clock), on a data folder of the test's own, with the real screens.
// Tests step frames, touch the board through the scripted input and press the screens' buttons.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/LayerTable.h"
#include "engine/ui/Button.h"
#include "game/board/Piece.h"
#include "game/board/PiecesManager.h"
#include "game/data/GameSettings.h"
#include "game/data/PlayerData.h"
#include "game/flow/IncrementalGameplay.h"
#include "game/frame/Fsm.h"
#include "game/frame/Scenes.h"
#include "game/level/Level.h"
#include "game/platform/ads/LocalAdNetwork.h"
#include "game/platform/ads/PlatformManager.h"
#include "game/scenes/Boot.h"
#include "game/scenes/CommandLine.h"
#include "game/scenes/LoaderScene.h"
#include "game/scenes/MainScene.h"
#include "game/screens/AdScreens.h"
#include "game/shooter/Shooter.h"
#include "game/ui/UiButton.h"
#include "game/ui/UiSystem.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace flow_test {

// The ad network of every flow test: always filled, quick, with a short splash, so that no test waits on it.
inline Tierfall::LocalAdNetworkConfig QuickAds() {
    Tierfall::LocalAdNetworkConfig ads;
    ads.fillRate = 1.0f;
    ads.latencyMin = 0.05f;
    ads.latencyMax = 0.1f;
    ads.initLatency = 0.05f;
    ads.splashSeconds = 0.5f;
    ads.rewardSeconds = 1.0f;
    ads.fullScreenSeconds = 1.0f;
    return ads;
}

class FlowFixture : public testing_support::EngineFixture {
protected:
    // A point on the board, clear of the heads-up display's buttons.
    static constexpr glm::vec2 kBoard{270.0f, 300.0f};

    // Installs real graphics on the world before the headless platform; false when it cannot.
    using GraphicsSetup = std::function<bool(engine::World&)>;

    explicit FlowFixture(const GraphicsSetup& graphics = {}, const Tierfall::LocalAdNetworkConfig& ads = QuickAds()) {
        Tierfall::SetMainSceneOptions({});
        Tierfall::LoaderSceneOptions loader;
        loader.adNetwork = ads;
        Tierfall::SetLoaderSceneOptions(loader);
        _hasGraphics = graphics && graphics(*world);
        Tierfall::CommandLine options;
        options.headless = !_hasGraphics;
        Tierfall::InstallPlatform(*world, options);
        if (_hasGraphics) {
            // Drawn for real, but still scripted and on the fixed clock.
            engine::ScriptedInput::Current();
            world->SetClock(std::make_unique<engine::FixedClock>(1.0 / 60.0));
        }
        Tierfall::RegisterScenes();
        world->Scenes().LoadScene(Ostrel::Scenes::TOV_LOADER);
    }
    ~FlowFixture() override {
        world.reset();
        Tierfall::SetLoaderSceneOptions({});
        engine::LayerTable::Reset();
    }

    // Runs frames until done() holds or `seconds` of game time pass; true when done() held.
    template <class F>
    bool RunUntil(F done, double seconds) {
        const double end = engine::Time::CurrentTime() + seconds;
        while (!done() && engine::Time::CurrentTime() < end) Frames(1);
        return done();
    }

    // Waits for the main scene and its flow to run.
    void LoadGame() {
        ASSERT_TRUE(RunUntil([this] { return Fsm() && Fsm()->IsRunnig(); }, 20.0)) << "the main scene never started";
    }

    Tierfall::IncrementalGameplay* Gameplay() const {
        engine::GameObject* go = engine::GameObject::Find("IncrementalGameplay");
        return go ? go->GetComponent<Tierfall::IncrementalGameplay>() : nullptr;
    }
    Ostrel::Fsm* Fsm() const {
        engine::GameObject* go = engine::GameObject::Find("GameFlow");
        return go ? go->GetComponent<Ostrel::Fsm>() : nullptr;
    }
    std::string State() const {
        Ostrel::Fsm* fsm = Fsm();
        Ostrel::FsmState* state = fsm ? fsm->CurrentState() : nullptr;
        return state ? state->GetGameObject().Name() : std::string();
    }
    bool RunUntilState(const std::string& name, double seconds) {
        return RunUntil([&] { return State() == name; }, seconds);
    }
    Tierfall::PiecesManager* Pieces() const { return Gameplay()->GetPiecesManager(); }
    Tierfall::Level* Board() const { return Gameplay()->GetCurrentLevel(); }
    Tierfall::GameSettings& Settings() const { return *Gameplay()->GetGameSettings(); }

    // A finger that drags across the board and lifts: leaves the tutorial, or moves and fires in play.
    void Swipe() { engine::ScriptedInput::Current().Swipe(kBoard, kBoard + glm::vec2(20.0f, 0.0f), 2); }
    // A tap of the arrow key: moves the shooter (and so leaves the tutorial) without a shot.
    void Nudge() { engine::ScriptedInput::Current().KeyPress(engine::KeyCode::LeftArrow); }

    // From the tutorial of the current board to free play, with no shot fired.
    void EnterPlay() {
        ASSERT_TRUE(RunUntil([this] { return State() == "TutorialLevelState" && Pieces()->CanShoot(); }, 20.0))
            << State();
        Nudge();
        ASSERT_TRUE(RunUntilState("GameplayState", 2.0)) << State();
    }
    // From machine start to free play on the first, empty board.
    void PlayFirstBoard() {
        LoadGame();
        EnterPlay();
    }

    // A resting ball of the given global tier at a height between the floor and the top of the current board.
    Tierfall::Piece* PlaceBall(int globalTier, float x, float heightShare) {
        Tierfall::Level* board = Board();
        const glm::vec3 bottom = board->GetLevelPos();
        const glm::vec3 top = board->GetLevelTopPos();
        const glm::vec3 at(bottom.x + x, bottom.y + (top.y - bottom.y) * heightShare, bottom.z);
        return Pieces()->CreatePlayablePiece(Tierfall::PieceValue::CreatePieceValueFromGlobalTier(globalTier), at,
                                             glm::quat(1.0f, 0.0f, 0.0f, 0.0f), -1);
    }
    // Balls on the board, not counting the one loaded in the shooter.
    int BallsOnBoard() const {
        Tierfall::Shooter* shooter = Board() ? Board()->GetShooter() : nullptr;
        const Tierfall::Piece* loaded = shooter ? shooter->PieceInShooter() : nullptr;
        int n = 0;
        for (const auto& ref : Pieces()->GetPieces())
            if (const Tierfall::Piece* piece = ref.Get(); piece && piece != loaded && !piece->IsDisappear()) ++n;
        return n;
    }

    template <class Screen>
    Screen* Stacked() const {
        return UiPackage::UiSystem::GetStackedUiScreen<Screen>();
    }
    // Presses a screen's button as a click on it would.
    static void Click(const engine::ObjRef<UiPackage::UiButton>& button) {
        ASSERT_TRUE(button.Get());
        button->Button()->OnClick().Invoke();
    }

    static Tierfall::LocalAdNetwork* AdNetwork() {
        Tierfall::PlatformManager* platform = Tierfall::PlatformManager::instance();
        return platform ? dynamic_cast<Tierfall::LocalAdNetwork*>(platform->Sdk()) : nullptr;
    }
    Tierfall::AdScreens* AdScreensUi() const { return world->FindObjectOfType<Tierfall::AdScreens>(); }
    // Waits for the ad on screen to run its countdown and taps its close button, as a player would.
    void CloseAdWhenItHasPaid() {
        Tierfall::LocalAdNetwork* network = AdNetwork();
        ASSERT_TRUE(network);
        ASSERT_TRUE(RunUntil([network] { return network->Showing().has_value(); }, 2.0)) << "no ad came up";
        ASSERT_TRUE(RunUntil([network] { return network->ShowingCountdownDone(); }, 30.0));
        ASSERT_TRUE(AdScreensUi());
        AdScreensUi()->PressClose();
    }

    bool HasGraphics() const { return _hasGraphics; }

    testsupport::ScopedDataFolder data;  // before the world, so that it outlives it

private:
    bool _hasGraphics = false;
};

}  // namespace flow_test
