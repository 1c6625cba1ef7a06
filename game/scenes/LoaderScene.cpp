#include "game/scenes/LoaderScene.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "engine/core/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ObjRef.h"
#include "engine/core/World.h"
#include "engine/haptics/HapticsModule.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/GameSettings.h"
#include "game/data/PersistenceDataSystem.h"
#include "game/data/PlayerData.h"
#include "game/data/Strings.h"
#include "game/feedback/AudioManager.h"
#include "game/feedback/HapticManager.h"
#include "game/feedback/ParticleTemplates.h"
#include "game/feedback/ParticlesManager.h"
#include "game/flow/LoaderController.h"
#include "game/frame/GameSettingsSystem.h"
#include "game/frame/MessengerSystem.h"
#include "game/frame/PlayerDataSystem.h"
#include "game/frame/PoolSystem.h"
#include "game/frame/ServiceLocator.h"
#include "game/frame/TimeSystem.h"
#include "game/platform/ads/LocalAdNetwork.h"
#include "game/platform/ads/PlatformManager.h"
#include "game/screens/AdScreens.h"
#include "game/presentation/PostProcessSystem.h"
#include "game/ui/UiWidgets.h"
#include "game/ui/LanguageFont.h"
#include "game/ui/LocalizedText.h"

namespace Tierfall {

namespace {
LoaderSceneOptions& LoaderOptions() {
    static LoaderSceneOptions options;
    return options;
}

// The facade over the local ad network, which draws on screens of its own; both outlast the loader scene.
void BuildAds() {
    engine::GameObject* go = engine::GameObject::Create("PlatformManager");
    go->SetActive(false);
    auto* manager = go->AddComponent<PlatformManager>();
    PlatformSettings settings;
    settings.Load();
    if (LoaderOptions().adNetwork) settings.network = *LoaderOptions().adNetwork;
    HouseAds houseAds;
    houseAds.Load();
    engine::ObjRef<AdScreens> screens(AdScreens::Build());
    auto network = std::make_unique<LocalAdNetwork>(settings.network, std::move(houseAds), LoaderOptions().adSeed,
                                                    [screens]() -> AdViews* { return screens.Get(); });
    manager->SetSdk(std::move(network), std::move(settings));
    go->SetActive(true);
}

// What the editor's system list would hold: each system on its own child object, in tick order.
template <class T>
T* AddListedSystem(Ostrel::ServiceLocator& locator) {
    engine::GameObject* host = engine::GameObject::Create(engine::ShortTypeName<T>());
    host->GetTransform().SetParent(&locator.GetTransform());
    T* system = host->AddComponent<T>();
    locator.RegisterSystem(system);
    return system;
}

// The game's colours: the backdrop of the boards and the ball colours of the interface.
const glm::vec4 BACKDROP{0.23f, 0.19f, 0.47f, 1.0f};
const glm::vec4 INK{0.14f, 0.10f, 0.32f, 1.0f};
const glm::vec4 BALL_COLOURS[] = {{0.30f, 0.62f, 0.98f, 1.0f}, {0.28f, 0.78f, 0.42f, 1.0f}, {1.0f, 0.80f, 0.22f, 1.0f},
                                  {1.0f, 0.55f, 0.20f, 1.0f},  {0.96f, 0.42f, 0.38f, 1.0f}, {0.75f, 0.45f, 0.95f, 1.0f}};
constexpr int BALL_COLOUR_COUNT = static_cast<int>(std::size(BALL_COLOURS));

// The loading screen, drawn complete in the very first frame: the title over soft balls of the game's colours,
// and the ball hopping along the loading bar.
void BuildLoadingScreen(LoaderController* loader) {
    engine::GameObject* cameraObject = engine::GameObject::Create("LoaderCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetBackgroundColor(BACKDROP);
    engine::GameObject* canvasObject = engine::GameObject::Create("LoaderCanvas");
    canvasObject->AddComponent<engine::Canvas>();
    engine::GameObject* root = engine::CreateUiObject("LoadingScreen", canvasObject);
    root->GetComponent<engine::RectTransform>()->FillParent();

    // Large faint balls behind everything, as if the column went on out of focus.
    const struct {
        glm::vec2 pos;
        float size;
        int colour;
    } glows[] = {{{-420, 700}, 520, 0}, {{460, 420}, 380, 2}, {{-440, 60}, 300, 1},
                 {{430, -640}, 560, 5}, {{-120, -900}, 340, 3}};
    for (const auto& g : glows) {
        glm::vec4 colour = BALL_COLOURS[g.colour];
        colour.a = 0.16f;
        UiWidgets::Panel("Glow", root, UiWidgets::CENTER, {g.size, g.size}, g.pos, colour, g.size * 0.5f)
            ->GetComponent<engine::Image>()
            ->SetRaycastTarget(false);
    }

    UiWidgets::Label("TitleShadow", root, Strings::Get("loading.title"), UiWidgets::CENTER, {1000, 220}, {0, 318},
                     176, {INK.r, INK.g, INK.b, 0.6f});
    UiWidgets::Label("Title", root, Strings::Get("loading.title"), UiWidgets::CENTER, {1000, 220}, {0, 330}, 176,
                     glm::vec4(1.0f), INK, 8);
    engine::Text* tagline = UiWidgets::Label("Tagline", root, Strings::Get("loading.tagline"), UiWidgets::CENTER,
                                             {960, 90}, {0, 190}, 54, {0.86f, 0.82f, 1.0f, 1.0f});
    tagline->SetWrap(true);

    const float barWidth = 700.0f;
    const float barY = -380.0f;
    engine::Slider* bar = UiWidgets::Bar("LoadingBar", root, UiWidgets::CENTER, {barWidth, 40}, {0, barY},
                                         {0.14f, 0.10f, 0.32f, 1.0f}, BALL_COLOURS[2]);
    UiWidgets::Label("LoadingLabel", root, Strings::Get("loading.progress"), UiWidgets::CENTER, {800, 80},
                     {0, barY - 90}, 48, {0.86f, 0.82f, 1.0f, 1.0f});

    const float ballSize = 150.0f;
    engine::GameObject* ball = engine::CreateUiObject("LoadingBall", root);
    ball->GetComponent<engine::RectTransform>()->Place(UiWidgets::CENTER, {ballSize, ballSize});
    engine::GameObject* face =
        UiWidgets::Panel("LoadingBallFace", ball, UiWidgets::CENTER, {ballSize, ballSize}, {0, 0}, BALL_COLOURS[0],
                         ballSize * 0.5f);
    face->GetComponent<engine::RectTransform>()->FillParent();
    face->GetComponent<engine::Image>()->SetRaycastTarget(false);
    // The highlight that makes the disc read as a ball.
    UiWidgets::Panel("LoadingBallShine", ball, UiWidgets::CENTER, {46, 30}, {-32, 38}, {1.0f, 1.0f, 1.0f, 0.45f}, 15)
        ->GetComponent<engine::Image>()
        ->SetRaycastTarget(false);
    engine::Text* number = UiWidgets::Label("LoadingBallLabel", ball, "2", UiWidgets::CENTER, {ballSize, ballSize},
                                            {0, 0}, 84, glm::vec4(1.0f), INK, 4);

    auto* screen = root->AddComponent<LoadingScreen>();
    screen->_loader = loader;
    screen->_bar = bar;
    screen->_ball = ball->GetComponent<engine::RectTransform>();
    screen->_ballFace = face->GetComponent<engine::Image>();
    screen->_ballLbl = number;
    screen->_barWidth = barWidth;
    screen->_restY = barY + 20.0f + ballSize * 0.5f;
    screen->Pose();
}
// The settings' sound and vibration switches act on the game's one sound source and the haptics switch.
void FollowSettingsSwitches(SettingsData& settings, AudioManager* audio) {
    engine::ObjRef<AudioManager> audioRef = audio;
    settings.SetOutputs({
        [](bool on) { engine::HapticsModule::Current().SetEnabled(on); },
        [audioRef](bool on) {
            if (AudioManager* manager = audioRef.Get()) manager->SetIsEnabled(on);
        },
    });
}

}  // namespace

void SetLoaderSceneOptions(LoaderSceneOptions options) { LoaderOptions() = std::move(options); }

void BuildLoaderScene(engine::Scene&) {
    LanguageFont::Follow();
    engine::GameObject* registry = engine::GameObject::Create("ServiceLocator");
    auto* locator = registry->AddComponent<Ostrel::ServiceLocator>();
    auto settings = std::make_shared<GameSettings>();
    settings->Load();
    settings->Init();
    AddListedSystem<Ostrel::GameSettingsSystem>(*locator)->SetSettings(settings);
    auto player = std::make_shared<PlayerData>();
    AddListedSystem<Ostrel::PlayerDataSystem>(*locator)->SetPlayerData(player);
    AddListedSystem<Ostrel::MessengerSystem>(*locator);
    AddListedSystem<Ostrel::PoolSystem>(*locator);
    AddListedSystem<TovPackages::TimerUtils::TimeSystem>(*locator);
    AddListedSystem<PersistenceDataSystem>(*locator);
    AudioManager* audio = AddListedSystem<AudioManager>(*locator);
    audio->_audioSource = audio->GetGameObject().AddComponent<engine::AudioSource>();
    audio->LoadDefaultClips();
    AddListedSystem<HapticManager>(*locator);
    FollowSettingsSwitches(player->SettingsData(), audio);
    AddListedSystem<PostProcessSystem>(*locator);
    // The effect templates live under their manager, which outlasts the loader scene.
    ParticlesManager* particles = AddListedSystem<ParticlesManager>(*locator);
    ParticleTemplates::Fill(*particles, &particles->GetTransform());

    // The advertising facade keeps itself across scene loads.
    BuildAds();

    // The loader controller brings in the main scene once the loading screen has been up long enough; the
    // main scene's entry component tells the systems that the game is loaded.
    BuildLoadingScreen(engine::GameObject::Create("LoaderController")->AddComponent<LoaderController>());
}

void LoadingScreen::Update() {
    _time += engine::Time::DeltaTime();
    Pose();
}

void LoadingScreen::Pose() {
    const float phase = std::fmod(_time, BOUNCE_TIME) / BOUNCE_TIME;
    const int bounces = static_cast<int>(_time / BOUNCE_TIME);
    if (bounces != _bounces || !_posed) {
        _posed = true;
        _bounces = bounces;
        // 2, 4, 8 ... 2048, then round again.
        const int tier = bounces % 11;
        if (engine::Text* label = _ballLbl.Get()) label->SetText(std::to_string(2 << tier));
        if (engine::Image* face = _ballFace.Get()) face->SetColor(BALL_COLOURS[tier % BALL_COLOUR_COUNT]);
    }
    const float progress = _loader ? _loader->Progress() : 0.0f;
    if (engine::Slider* bar = _bar.Get()) bar->SetValueWithoutNotify(progress);
    engine::RectTransform* ball = _ball.Get();
    if (!ball) return;
    // A hop is a parabola; the ball squashes for the moment it meets the bar.
    const float height = 4.0f * phase * (1.0f - phase);
    const float squash = std::max(0.0f, 1.0f - height * 6.0f) * 0.1f;
    const float x = (progress - 0.5f) * _barWidth;
    ball->SetAnchoredPosition({x, _restY + BOUNCE_HEIGHT * height - squash * 60.0f});
    ball->GetTransform().SetLocalScale({1.0f + squash, 1.0f - squash, 1.0f});
}

}  // namespace Tierfall
