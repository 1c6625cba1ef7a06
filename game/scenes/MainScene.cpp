/*
 * Assembles the main scene in code: the camera rig, the canvas with its screens, the board and
 * booster managers, the game-flow state machine and the testers' tools. BuildMainScene runs the
 * steps in order of dependence, as later steps take the pointers that earlier ones return. Parts
 * that refer to each other are created first and joined through setters, and several objects stay
 * inactive until their references are in place. The options are kept in one static and read during
 * the build, so they have to be set before it; they also choose whether the flow states talk to
 * Autoplayer or to UiFlowScreens.
 */
#include "game/scenes/MainScene.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/World.h"
#include "engine/physics/LayerTable.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/FollowOffset.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/base/Layers.h"
#include "game/board/BalancedBallNudger.h"
#include "game/board/BoardConfig.h"
#include "game/board/PiecesDataBuilder.h"
#include "game/board/PiecesManager.h"
#include "game/board/behaviors/PieceBehaviorsSetup.h"
#include "game/board/merge/PiecesMergeSystem.h"
#include "game/board/render/NumberTextureGenerator.h"
#include "game/board/render/PieceSkin.h"
#include "game/boosters/BoosterTemplate.h"
#include "game/boosters/BoostersManager.h"
#include "game/data/BoostersConfigData.h"
#include "game/data/GameSettings.h"
#include "game/data/PlayerData.h"
#include "game/flow/GameSettingsObserver.h"
#include "game/flow/GameSettingsScreenState.h"
#include "game/flow/GameShopScreenState.h"
#include "game/flow/IncrementalGameplay.h"
#include "game/flow/LevelStates.h"
#include "game/flow/LoseLevelState.h"
#include "game/flow/Main.h"
#include "game/flow/MetaScreenStates.h"
#include "game/flow/TutorialStates.h"
#include "game/frame/Fsm.h"
#include "game/frame/GameSettingsSystem.h"
#include "game/frame/PlayerDataSystem.h"
#include "game/frame/ServiceLocator.h"
#include "game/hud/ComboCounterUi.h"
#include "game/hud/Hud.h"
#include "game/hud/HudBuilder.h"
#include "game/level/BoardTemplate.h"
#include "game/level/BoardTemplateConfig.h"
#include "game/level/LevelsManager.h"
#include "game/meta/DailyRewardManager.h"
#include "game/meta/ShopSystem.h"
#include "game/presentation/CameraPostProcess.h"
#include "game/presentation/ScreenShaker.h"
#include "game/presentation/VirtualCameraController.h"
#include "game/scenes/Autoplayer.h"
#include "game/scenes/ShopScene.h"
#include "game/scenes/UiFlowScreens.h"
#include "game/screens/AntiAddictionBehaviour.h"
#include "game/screens/BoardClearedUi.h"
#include "game/screens/ComplianceScreens.h"
#include "game/screens/FailureScreen.h"
#include "game/screens/LevelUpUi.h"
#include "game/screens/DailyRewardScreen.h"
#include "game/screens/MetaScreensBuilder.h"
#include "game/screens/ScreensBuilder.h"
#include "game/screens/ScreensConfig.h"
#include "game/screens/SettingsScreen.h"
#include "game/screens/SpinningWheelScreen.h"
#include "game/screens/ShopBuilder.h"
#include "game/screens/ShopScreen.h"
#include "game/screens/TutorialUi.h"
#include "game/debug/DebugDisplays.h"
#include "game/debug/DebugPanel.h"
#include "game/debug/ShortCuts.h"
#include "game/shooter/CheeringSystem.h"
#include "game/shooter/GameplayInput.h"
#include "game/ui/UIScreenBlurBackground.h"
#include "game/ui/UiSystem.h"

namespace Tierfall {

namespace {
// A function-local static exists from the first call on and keeps its values, so a later build of
// the scene sees the same options unless they are set again.
MainSceneOptions& Options() {
    static MainSceneOptions options;
    return options;
}

using engine::GameObject;

// Two pairs of virtual cameras (close and wide) behind the board, a brain on the real camera, the shake.
VirtualCameraController* BuildCameraRig() {
    // Parity decides the kind: indices 0 and 2 are close cameras, 1 and 3 wide ones. The
    // controller takes them as the pairs {0, 1} and {2, 3}, so the loop and the two assignments
    // below have to change together.
    engine::VirtualCamera* cams[4] = {};
    for (int i = 0; i < 4; ++i) {
        GameObject* go = GameObject::Create(i % 2 == 0 ? "VcamClose" : "VcamWide");
        cams[i] = go->AddComponent<engine::VirtualCamera>();
        cams[i]->SetPriority(0);
        cams[i]->MutableLens().fieldOfView = i % 2 == 0 ? 60.0f : 75.0f;
        // The offset is the same for all four, so close and wide differ only in the field of view,
        // 60 against 75.
        go->AddComponent<engine::FollowOffset>(glm::vec3(0.0f, 6.4f, -16.0f));
    }
    GameObject* go = GameObject::Create("Main Camera");
    // The object is switched off while its components and their references are added, and switched
    // on once it is complete, so that nothing on it runs without its camera pairs or its camera
    // id.
    go->SetActive(false);
    go->SetTag("MainCamera");
    auto* camera = go->AddComponent<engine::Camera>();
    camera->SetClipPlanes(0.5f, 80.0f);
    camera->SetBackgroundColor({0.23f, 0.19f, 0.47f, 1.0f});
    go->AddComponent<engine::CameraBrain>()->SetDefaultBlend({engine::CameraBlendDefinition::Style::EaseInOut, 1.0f});
    auto* controller = go->AddComponent<VirtualCameraController>();
    controller->_vcGame1 = {cams[0], cams[1]};
    controller->_vcGame2 = {cams[2], cams[3]};
    go->AddComponent<ScreenShaker>();
    // The menus' blurred background captures this camera's view.
    go->AddComponent<CameraPostProcess>()->_cameraId = UiPackage::UIScreenBlurBackground::MAIN_CAMERA_ID;
    go->SetActive(true);

    GameObject* sun = GameObject::Create("Sun");
    // A warm key light from the upper left in front: the forward axis turned to face along `toward`.
    const glm::vec3 toward = glm::normalize(glm::vec3(0.45f, -0.6f, 0.65f));
    // The cross product of +Z and the target direction is the axis that turns one onto the other.
    // Since both have length 1, their dot product is simply toward.z, which acos turns into the
    // angle: 0.65 divided by the length 0.992 gives about 0.655, or roughly 49 degrees. A
    // direction straight along Z would make the cross product zero and its normalisation invalid,
    // so x and y must not both become 0.
    const glm::vec3 axis = glm::cross(glm::vec3(0, 0, 1), toward);
    sun->GetTransform().SetRotation(glm::angleAxis(std::acos(toward.z), glm::normalize(axis)));
    auto* light = sun->AddComponent<engine::Light>();
    light->SetColor({1.0f, 0.96f, 0.9f});
    light->SetIntensity(0.8f);
    engine::RenderSettings::SetAmbientLight({0.46f, 0.45f, 0.55f});
    return controller;
}

// Carries the parts made by BuildInterface to the steps that wire them further: BuildFlow takes
// the tutorial and the banner, BuildMainScene the combo counter and the two managers. The pointers
// own nothing, since the components belong to their game objects.
struct Interface {
    Hud* hud = nullptr;
    ComboCounterUi* combo = nullptr;
    TutorialUi* tutorial = nullptr;
    BoardClearedUi* boardCleared = nullptr;
    // The meta-game: the daily reward and the prize wheel.
    DailyRewardManager* dailyReward = nullptr;
    SpinningWheelManager* spinningWheel = nullptr;
};

// Works from the inside out: first the canvas and its two parents, then the managers and screens,
// and last the screen system, whose entries need the finished screens and the blur background. The
// camera is passed on to the tutorial only.
Interface BuildInterface(VirtualCameraController* camera) {
    GameObject* canvasObject = GameObject::Create("Canvas");
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    // Over the board and under every screen: the tutorial and the "board cleared" banner. Not under the screens
    // parent, whose children the screen system orders as its stack.
    GameObject* overlays = engine::CreateUiObject("Overlays", canvasObject);
    overlays->GetComponent<engine::RectTransform>()->FillParent();
    // Created after the overlays, so that it follows them among the canvas's children and the
    // menus lie over the tutorial and the banner.
    GameObject* screens = engine::CreateUiObject("Screens", canvasObject);
    screens->GetComponent<engine::RectTransform>()->FillParent();

    HudConfig hudConfig;
    hudConfig.Load();
    HudParts hud = BuildHud(screens, hudConfig);
    ScreensConfig screensConfig;
    screensConfig.Load();
    // The meta-game's managers and screens.
    const GameData* gameData = CurrentGameData();
    auto* dailyReward = GameObject::Create("DailyRewardManager")->AddComponent<DailyRewardManager>();
    // The screen is built for a fixed number of days, taken from the game data; if there is no
    // game data, 7 is used. The manager and the screen need each other, so the manager goes into
    // the builder first and receives the finished screen through SetView.
    DailyRewardScreen* dailyScreen = BuildDailyRewardScreen(
        screens, screensConfig, dailyReward, gameData ? gameData->DailyRewardData().numberOfDays : 7);
    dailyReward->SetView(dailyScreen);
    auto* spinningWheel = GameObject::Create("SpinningWheelManager")->AddComponent<SpinningWheelManager>();
    // The count is the length of the reward list, so a list of six rewards gives 6; without game
    // data it is 8. An empty list gives 0, as the fallback depends on the data being absent and
    // not on its size.
    SpinningWheelScreen* wheelScreen = BuildSpinningWheelScreen(
        screens, screensConfig,
        gameData ? static_cast<int>(gameData->SpinningWheelData().spinningWheelRewards.size()) : 8);
    spinningWheel->_spinningWheelScreen = wheelScreen;

    // Braced initialisers are evaluated left to right, so the builders called here run in the
    // written order. The daily reward and wheel screens were built earlier, because their managers
    // had to be linked to them.
    UiPackage::UiScreen* entries[] = {hud.hud, BuildFailureScreen(screens, screensConfig),
                                      BuildSettingsScreen(screens, screensConfig), BuildLevelUpUi(screens, screensConfig),
                                      dailyScreen, wheelScreen,
                                      BuildShopScreen(screens, screensConfig)};
    UiPackage::UIScreenBlurBackground* blur = BuildBlurBackground(screens, screensConfig);
    TutorialUi* tutorial = BuildTutorialUi(overlays, screensConfig, camera);
    BoardClearedUi* boardCleared = BuildBoardClearedUi(overlays, screensConfig);
    BuildDebugDisplays(overlays);

    GameObject* go = GameObject::Create("UiSystem");
    // Inactive until the entry list is filled, so that the system does not start with an empty or
    // partial list.
    go->SetActive(false);
    auto* system = go->AddComponent<UiPackage::UiSystem>();
    system->_mainCanvas = canvas;
    system->_screensParent = screens;
    for (UiPackage::UiScreen* screen : entries) {
        // A missing screen is left out of the list instead of being registered as a null entry.
        if (!screen) continue;
        UiPackage::UiScreenEntry entry;
        entry._uisScreen = screen;
        // Every menu stands over the blurred board; the display is the board's own.
        entry._useBackground = screen != hud.hud;
        // One blur background is shared by all entries. The display gets the reference as well,
        // but its _useBackground is false.
        entry._backgroundScreen = blur;
        system->_uiScreensEntries.push_back(entry);
    }
    go->SetActive(true);
    // The values are matched to the fields by position, so a field added to Interface in the
    // middle needs its value at the same place here.
    return {hud.hud, hud.comboCounterUi, tutorial, boardCleared, dailyReward, spinningWheel};
}

// Gives each state an object of its own under the parent, together with the gameplay and the
// screens that all states share. T has to offer SetIncrementalGameplay and SetScreens; whatever
// else a state needs, such as the levels manager, is set by the caller on the returned pointer.
template <class T>
T* AddState(GameObject& parent, const char* name, IncrementalGameplay* gameplay, FlowScreens* screens) {
    GameObject* go = GameObject::Create(name);
    // Parented before the component is added: BuildFlow passes an inactive root, so the state is
    // created below it and does not become active until the root does.
    go->GetTransform().SetParent(&parent.GetTransform());
    T* state = go->AddComponent<T>();
    state->SetIncrementalGameplay(gameplay);
    state->SetScreens(screens);
    return state;
}

// The game-flow table: the tutorial and the failure screen replace the state below them, the settings and the
// level-up are pushed over it.
Ostrel::Fsm* BuildFlow(IncrementalGameplay* gameplay, LevelsManager* levels, FlowScreens* screens, const Interface& ui) {
    GameObject* root = GameObject::Create("GameFlow");
    // The root is switched on again only after every state, transition and the machine itself are
    // in place, so the flow cannot begin with a target missing.
    root->SetActive(false);
    auto* start = AddState<StartLevelState>(*root, "StartLevelState", gameplay, screens);
    auto* tutorial = AddState<TutorialLevelState>(*root, "TutorialLevelState", gameplay, screens);
    tutorial->SetTutorialUi(ui.tutorial);
    auto* tutorialInGame = AddState<TutorialInGameState>(*root, "TutorialInGameState", gameplay, screens);
    auto* play = AddState<GameplayState>(*root, "GameplayState", gameplay, screens);
    auto* next = AddState<TransitionToNextLevelState>(*root, "TransitionToNextLevelState", gameplay, screens);
    next->SetLevelsManager(levels);
    next->SetBoardClearedUi(ui.boardCleared);
    auto* lose = AddState<LoseLevelState>(*root, "LoseLevelState", gameplay, screens);
    auto* levelUp = AddState<LevelUpState>(*root, "LevelUpState", gameplay, screens);
    auto* settings = AddState<GameSettingsScreenState>(*root, "GameSettingsScreenState", gameplay, screens);
    auto* shop = AddState<GameShopScreenState>(*root, "GameShopScreenState", gameplay, screens);

    // An entry holds the event, the target state and whether the target is pushed; false replaces
    // the current state. Going from start to tutorial to play therefore leaves one state on the
    // stack, not three.
    start->Transitions().Add({StartLevelState::TUTORIAL_LEVEL, tutorial, false});
    tutorial->Transitions().Add({TutorialLevelState::GAMEPLAY_LEVEL, play, false});
    tutorialInGame->Transitions().Add({TutorialInGameState::GAMEPLAY_LEVEL, play, false});
    play->Transitions().Add({GameplayState::TRANSITION_NEXT_LEVEL, next, false});
    play->Transitions().Add({GameplayState::LOSE_LEVEL, lose, false});
    // Closes the loop: start, tutorial, play, transition and back to start, so the next level
    // passes through the start state again.
    next->Transitions().Add({TransitionToNextLevelState::TRANSITION_FINISH, start, false});
    // Continuing returns straight to play and skips the start and tutorial states, while
    // restarting goes through start.
    lose->Transitions().Add({LoseLevelState::CONTINUE_LEVEL, play, false});
    lose->Transitions().Add({LoseLevelState::RESTART_PROGRESSION, start, false});
    // "continue_level" has no local transition: the level-up pops back to play.
    // The settings are pushed over the state they opened from: "cancel" has no local transition and pops back to
    // it; a reset replaces the whole stack.
    settings->Transitions().Add({GameSettingsScreenState::RESTART_PROGRESSION, start, false, true});
    // The daily reward stands in for the tutorial step and hands back to it; the wheel is pushed over play and
    // "cancel" pops back.
    auto* dailyReward = AddState<DailyRewardScreenState>(*root, "DailyRewardScreenState", gameplay, screens);
    auto* spinningWheel = AddState<SpinningWheelScreenState>(*root, "SpinningWheelScreenState", gameplay, screens);
    tutorial->Transitions().Add({TutorialLevelState::DAILY_REWARD, dailyReward, false});
    dailyReward->Transitions().Add({DailyRewardScreenState::TUTORIAL, tutorial, false});

    auto* fsm = root->AddComponent<Ostrel::Fsm>();
    fsm->SetInitialState(start);
    // These entries sit on the machine instead of on one state, so they need not be repeated in
    // each state's own table. All four push, which keeps the state below on the stack for the
    // return; with false it would be replaced and there would be nothing to pop back to.
    fsm->GlobalTransitions().Add({IncrementalGameplay::TRANSITION_SETTINGS, settings, true});
    fsm->GlobalTransitions().Add({IncrementalGameplay::TRANSITION_LEVELUP, levelUp, true});
    fsm->GlobalTransitions().Add({IncrementalGameplay::TRANSITION_SPINNINGWHEEL, spinningWheel, true});
    // The shop is pushed over the play state; "cancel" pops back to it.
    fsm->GlobalTransitions().Add({IncrementalGameplay::TRANSITION_SHOP, shop, true});
    root->SetActive(true);
    return fsm;
}
}  // namespace

// Replaces the whole set of options at once; nothing is merged with the earlier values.
// BuildMainScene copies what it needs while it runs, so a call made afterwards does not change a
// scene that already stands.
void SetMainSceneOptions(MainSceneOptions options) { Options() = std::move(options); }

void BuildMainScene(engine::Scene&) {
    // The table is cleared before the project's settings are applied, so that entries left from an
    // earlier scene do not mix with them.
    engine::LayerTable::Reset();
    Layers::ApplyProjectSettings();
    VirtualCameraController* camera = BuildCameraRig();
    Interface ui = BuildInterface(camera);

    GameObject* templates = GameObject::Create("Templates");
    // The shop system, the camera's board frame and the level template all take this one loaded
    // configuration, so they agree on the board's values. It has to be loaded before the first of
    // them is built.
    BoardTemplateConfig boardConfig;
    boardConfig.Load();
    ShopSystem* shopSystem = BuildShopSystem(&templates->GetTransform(), boardConfig, Options().shopSeed);

    // The levels and pieces managers refer to each other, so both are created before either setter
    // is called. The boosters manager joins the circle in the same way further down.
    auto* levels = GameObject::Create("LevelsManager")->AddComponent<LevelsManager>();
    auto* pieces = GameObject::Create("PiecesManager")->AddComponent<PiecesManager>();
    pieces->SetLevelsManager(levels);
    // Replaces the manager's texture generator while the scene is still being wired, before the
    // level template is handed over.
    if (Options().blankNumberTextures) pieces->SetTextureGenerator(std::make_shared<BlankNumberTextureGenerator>());
    // The nudger shares the pieces manager's object, so the two live and are destroyed together.
    pieces->GetGameObject().AddComponent<BalancedBallNudger>()->SetPiecesManager(pieces);
    PieceBehaviorsSetup::WireSkinSwap(*pieces);
    camera->SetBoardFrame(boardConfig.Frame());
    levels->SetLevelTemplate(BoardTemplate::Build(boardConfig, &templates->GetTransform()));
    levels->SetPiecesManager(pieces);

    // The boosters: their ball templates from the configuration, and the manager the shooters load them through.
    BoostersConfigData boostersConfig;
    boostersConfig.Load();
    auto* boosters = GameObject::Create("BoostersManager")->AddComponent<BoostersManager>();
    // The booster templates go under the same parent as the board template, so everything that is
    // only copied from stays in one place.
    boosters->SetBoostersData(BoosterTemplate::BuildAll(boostersConfig, &templates->GetTransform()));
    boosters->SetTiming(boostersConfig._autoMerge);
    boosters->SetLevelsManager(levels);
    boosters->SetPiecesManager(pieces);
    levels->SetBoostersManager(boosters);

    auto* merge = GameObject::Create("PiecesMergeSystem")->AddComponent<PiecesMergeSystem>();
    auto* input = GameObject::Create("GameplayInput")->AddComponent<GameplayInput>();

    // The real-name check: built once, it outlives the scene (also once switched off); a new scene hands it its
    // input to hold.
    if (Options().complianceCheck) {
        // The static reference remembers the check from one scene build to the next without
        // keeping it alive. Get() is null before the first build or once the object is gone, and
        // only then is a new one made, so a reloaded scene does not end up with two.
        static engine::ObjRef<AntiAddictionBehaviour> check;
        if (!check.Get()) {
            ScreensConfig screensConfig;
            screensConfig.Load();
            check = BuildAntiAddiction(screensConfig);
        }
        if (AntiAddictionBehaviour* behaviour = check.Get()) behaviour->SetGatedInput(input);
    }

    GameObject* driver = GameObject::Create("IncrementalGameplay");
    // The states need the gameplay and the gameplay needs the machine built from those states. The
    // driver is therefore created first, stays inactive while the circle is closed, and is
    // switched on only after SetFsm.
    driver->SetActive(false);
    auto* gameplay = driver->AddComponent<IncrementalGameplay>();
    gameplay->SetGameplayInput(input);
    gameplay->SetLevelsManager(levels);
    gameplay->SetPiecesManager(pieces);
    gameplay->SetPiecesMergeSystem(merge);
    gameplay->SetCameraController(camera);
    gameplay->SetBoostersManager(boosters);
    gameplay->SetDailyRewardManager(ui.dailyReward);
    gameplay->SetSpinningWheelManager(ui.spinningWheel);

    GameObject* cheeringObject = GameObject::Create("CheeringSystem");
    // The cheering system and the gameplay also point at each other, so this object waits too and
    // is switched on after the driver.
    cheeringObject->SetActive(false);
    auto* cheering = cheeringObject->AddComponent<CheeringSystem>();
    cheering->SetComboCounterUi(ui.combo);
    cheering->SetLevelsManager(levels);
    cheering->SetIncrementalGameplay(gameplay);
    gameplay->SetCheeringSystem(cheering);

    // The flow states know only the FlowScreens interface. Exactly one implementation is added to
    // the object: one that plays by itself, or one that shows the real screens.
    FlowScreens* screens = nullptr;
    GameObject* screensObject = GameObject::Create("FlowScreens");
    if (Options().autoplay) {
        auto* player = screensObject->AddComponent<Autoplayer>();
        AutoplayLimits limits;
        // The limits pass through unchanged. By the command line's convention, -1 for shots or
        // game seconds and 0 for the number of boards mean that there is no limit.
        limits.shots = Options().shots;
        limits.gameSeconds = Options().gameSeconds;
        limits.progressLog = Options().progressLog;
        limits.seed = Options().seed;
        limits.shopEveryBoards = Options().autoplayShopEvery;
        // The one value converted on the way: the policy arrives as a name, such as "greedy", and
        // is parsed here.
        limits.policy = ParseAutoplayPolicy(Options().autoplayPolicy);
        limits.boardLog = Options().boardLog;
        limits.stopAfterBoards = Options().stopAfterBoards;
        limits.stopAtLoss = Options().stopAtLoss;
        player->Setup(gameplay, limits, Options().stats);
        screens = player;
    } else {
        screens = screensObject->AddComponent<UiFlowScreens>();
    }

    // BuildFlow switches the flow's root on before it returns, while the gameplay is still
    // inactive. Code that runs when a state or the machine is activated must therefore not expect
    // the gameplay to be active or to know its machine yet.
    Ostrel::Fsm* fsm = BuildFlow(gameplay, levels, screens, ui);
    gameplay->SetFsm(fsm);
    driver->SetActive(true);
    cheeringObject->SetActive(true);

    GameObject* mainObject = GameObject::Create("Main");
    // The observer sits on Main's own object and is also passed to it through SetParts, so Main
    // does not have to search for it.
    auto* observer = mainObject->AddComponent<GameSettingsObserver>();
    observer->SetPiecesManager(pieces);
    auto* main = mainObject->AddComponent<Main>();
    main->SetParts(fsm, gameplay, observer, levels, pieces);
    // The testers' shortcuts and their window in the debug overlay (F1); Main starts them with the game.
    GameObject* debugTools = GameObject::Create("DebugTools");
    auto* shortCuts = debugTools->AddComponent<ShortCuts>();
    auto* debugPanel = debugTools->AddComponent<DebugPanel>();
    debugPanel->SetShortCuts(shortCuts);
    debugPanel->SetPiecesManager(pieces);
    ShortCuts::FeatureActions debugActions;
    // The actions are kept after this function returns and may be called when the manager is gone.
    // Each lambda therefore captures an ObjRef by value, not the raw pointer; Get() then yields
    // null and the action does nothing.
    engine::ObjRef<DailyRewardManager> daily = ui.dailyReward;
    debugActions.dailyRewardResetDay = [daily] {
        if (DailyRewardManager* manager = daily.Get()) manager->ResetDay();
    };
    debugActions.dailyRewardNextDay = [daily] {
        if (DailyRewardManager* manager = daily.Get()) manager->NextDay();
    };
    engine::ObjRef<SpinningWheelManager> wheel = ui.spinningWheel;
    debugActions.spinningWheel30Seconds = [wheel] {
        if (SpinningWheelManager* manager = wheel.Get()) manager->ResetDebugTimer();
    };
    engine::ObjRef<ShopSystem> shopRef = shopSystem;
    // Both ball actions go through the shop's skin manager, fetched at the moment of the call, so
    // no second reference has to be kept valid here.
    debugActions.unlockAllBalls = [shopRef] {
        if (ShopSystem* shop = shopRef.Get()) shop->GetShopSkinManager().CollectAllSkins();
    };
    debugActions.lockAllBalls = [shopRef] {
        if (ShopSystem* shop = shopRef.Get()) shop->GetShopSkinManager().LoseAllSkins(true);
    };
    // The actions are moved into the shortcuts, so debugActions must not be used below this line;
    // a new action has to be assigned above it.
    shortCuts->SetFeatureActions(std::move(debugActions));
    main->SetDebugTools(shortCuts, cheering);
}

}  // namespace Tierfall
