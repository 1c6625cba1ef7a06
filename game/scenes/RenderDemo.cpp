#include "game/scenes/RenderDemo.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/app/Application.h"
#include "engine/anim/Tween.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjRef.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "game/scenes/Boot.h"

namespace Tierfall {

namespace {

using engine::GameObject;
using engine::Material;

constexpr glm::vec4 kBackgroundBottom{0.23f, 0.19f, 0.47f, 1.0f};  // dusk violet
constexpr glm::vec4 kBackgroundTop{0.47f, 0.71f, 0.93f, 1.0f};     // sky blue
constexpr float kCameraDistance = 16.0f;
constexpr float kFieldOfView = 38.0f;
constexpr float kBackdropDistance = 8.0f;  // behind the board

// The board: inner half-width, floor top, wall top.
constexpr float kBoardHalfWidth = 2.5f;
constexpr float kFloorTop = -4.3f;
constexpr float kWallTop = 2.7f;
constexpr float kShooterY = 3.55f;
constexpr float kShooterRadius = 0.45f;
constexpr float kShooterTravel = 1.9f;  // either side of the centre

// Each value has its own saturated colour; a ball grows with its value.
glm::vec4 ColorOf(int number) {
    switch (number) {
        case 2: return {1.00f, 0.84f, 0.20f, 1.0f};    // yellow
        case 4: return {1.00f, 0.55f, 0.14f, 1.0f};    // orange
        case 8: return {0.94f, 0.22f, 0.30f, 1.0f};    // red
        case 16: return {0.93f, 0.30f, 0.72f, 1.0f};   // pink
        case 32: return {0.38f, 0.82f, 0.26f, 1.0f};   // green
        case 64: return {0.15f, 0.58f, 0.98f, 1.0f};   // blue
        case 128: return {0.08f, 0.78f, 0.74f, 1.0f};  // teal
        default: return {0.62f, 0.36f, 0.96f, 1.0f};   // purple
    }
}

float RadiusOf(int number) { return 0.34f + 0.055f * std::log2(static_cast<float>(std::max(number, 2))); }

// The rotation that turns +z (an object's forward axis) onto `direction`.
glm::quat FacingAlong(const glm::vec3& direction) {
    const glm::vec3 from(0, 0, 1);
    const glm::vec3 to = glm::normalize(direction);
    const glm::vec3 axis = glm::cross(from, to);
    const float s = glm::length(axis);
    if (s < 1e-6f) return glm::quat(1, 0, 0, 0);
    return glm::angleAxis(std::atan2(s, glm::dot(from, to)), axis / s);
}

// A ball's surface: its colour with the number printed where the sphere faces the camera (u = 0.75 on the
// sphere's uv layout), white with an outline of a darker shade. Near the equator the uv map is close to square
// texels, so the number reads as if painted on.
std::shared_ptr<engine::Texture2D> BallTexture(const glm::vec4& color, int number) {
    constexpr int kWidth = 1024, kHeight = 512;
    auto texture = std::make_shared<engine::Texture2D>(kWidth, kHeight, true);
    texture->SetName("Ball " + std::to_string(number));
    texture->Fill(color);

    const std::shared_ptr<engine::Font>& font = engine::Font::Default();
    const std::string text = std::to_string(number);
    engine::TextStyle style;
    style.color = glm::vec4(1.0f);
    style.outlineColor = glm::vec4(glm::vec3(color) * 0.45f, 1.0f);
    // Digits about 0.4 of the ball's height; long numbers shrink to stay on the front of the ball.
    style.pixelHeight = 180.0f;
    const glm::ivec2 size = font->MeasureText(text, style.pixelHeight);
    constexpr float kMaxWidth = 240.0f;
    if (size.x > kMaxWidth) style.pixelHeight *= kMaxWidth / static_cast<float>(size.x);
    style.outlineWidth = style.pixelHeight * 0.045f;
    const std::shared_ptr<engine::Texture2D> label = font->RenderText(text, style);

    const int x0 = kWidth * 3 / 4 - label->Width() / 2;
    const int y0 = kHeight / 2 - label->Height() / 2;
    for (int y = 0; y < label->Height(); ++y) {
        for (int x = 0; x < label->Width(); ++x) {
            const int tx = x0 + x, ty = y0 + y;
            if (tx < 0 || ty < 0 || tx >= kWidth || ty >= kHeight) continue;
            const glm::vec4 src = label->GetPixel(x, y);
            const glm::vec4 dst = texture->GetPixel(tx, ty);
            texture->SetPixel(tx, ty, glm::vec4(glm::mix(glm::vec3(dst), glm::vec3(src), src.a), 1.0f));
        }
    }
    texture->Apply();
    return texture;
}

GameObject* MeshObject(const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                       std::shared_ptr<Material> material, const glm::vec3& position) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform().SetPosition(position);
    go->AddComponent<engine::MeshFilter>(std::move(mesh));
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
    return go;
}

std::shared_ptr<Material> Lit(const glm::vec4& color, float glossiness, float rim) {
    auto m = Material::Create("Standard");
    m->SetColor(color);
    m->SetFloat("_Glossiness", glossiness);
    m->SetFloat("_Rim", rim);
    return m;
}

GameObject* Ball(int number, const glm::vec3& position, float rollDegrees) {
    auto material = Lit(glm::vec4(1.0f), 0.6f, 0.22f);
    material->SetMainTexture(BallTexture(ColorOf(number), number));
    GameObject* go = MeshObject("Ball " + std::to_string(number), engine::Primitives::Sphere(RadiusOf(number), 24, 12),
                                std::move(material), position);
    go->GetTransform().SetRotation(glm::angleAxis(glm::radians(rollDegrees), glm::vec3(0, 0, 1)));
    return go;
}

// The centre of a ball of radius r resting on the two balls a and b (on the upper side).
glm::vec3 RestingOn(const RenderDemoBall& a, const RenderDemoBall& b, float r) {
    const glm::vec2 pa(a.position), pb(b.position);
    const float ra = a.radius + r, rb = b.radius + r;
    const float d = glm::distance(pa, pb);
    const float along = (ra * ra - rb * rb + d * d) / (2.0f * d);
    const float up = std::sqrt(std::max(ra * ra - along * along, 0.0f));
    const glm::vec2 dir = (pb - pa) / d;
    glm::vec2 normal(-dir.y, dir.x);
    if (normal.y < 0.0f) normal = -normal;
    const glm::vec2 p = pa + dir * along + normal * up;
    return {p, 0.0f};
}

// A line's colours are taken at its points, so a gradient needs points along the way to show its middle keys.
std::vector<glm::vec3> PointsAlong(const glm::vec3& from, const glm::vec3& to, int count) {
    std::vector<glm::vec3> points;
    for (int i = 0; i < count; ++i)
        points.push_back(glm::mix(from, to, static_cast<float>(i) / static_cast<float>(count - 1)));
    return points;
}

// Rolls the ball about the view axis as it slides, as if it ran along the rail.
class RollWithMotion final : public engine::Component {
public:
    void SetRadius(float radius) { _radius = radius; }
    void Update() override {
        engine::Transform& t = GetTransform();
        t.SetRotation(glm::angleAxis(-t.Position().x / _radius, glm::vec3(0, 0, 1)));
    }

private:
    float _radius = 0.5f;
};

// Keeps the aiming line under the shooter's ball, down to the first ball (or the floor) it would land on.
class AimLine final : public engine::Component {
public:
    void Setup(engine::Transform& shooter, std::vector<RenderDemoBall> balls) {
        _shooter = &shooter;
        _balls = std::move(balls);
    }
    void LateUpdate() override {
        engine::Transform* shooter = _shooter.Get();
        auto* line = GetGameObject().GetComponent<engine::LineRenderer>();
        if (!shooter || !line) return;
        const glm::vec3 from = shooter->Position() - glm::vec3(0, kShooterRadius + 0.08f, 0);
        float landing = kFloorTop;
        for (const RenderDemoBall& b : _balls) {
            const float dx = from.x - b.position.x;
            if (std::abs(dx) >= b.radius) continue;
            landing = std::max(landing, b.position.y + std::sqrt(b.radius * b.radius - dx * dx));
        }
        line->SetPositions(PointsAlong(from, glm::vec3(from.x, landing + 0.05f, from.z), 16));
    }

private:
    engine::ObjRef<engine::Transform> _shooter;
    std::vector<RenderDemoBall> _balls;
};

// A click or tap bursts sparks where it lands and pops; Escape ends the demo.
class ClickBurst final : public engine::Component {
public:
    void Setup(engine::Camera& camera, engine::ParticleSystem& sparks) {
        _camera = &camera;
        _sparks = &sparks;
        _pop = engine::AudioClip::LoadAsset("sounds/merge_2.wav");
    }
    void Update() override {
        if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) engine::Application::Quit();
        if (!engine::Input::GetMouseButtonDown(0)) return;
        engine::Camera* camera = _camera.Get();
        engine::ParticleSystem* sparks = _sparks.Get();
        if (!camera || !sparks) return;
        const glm::vec3 pointer = engine::Input::MousePosition();
        const glm::vec3 world = camera->ScreenToWorldPoint({pointer.x, pointer.y, kCameraDistance - 1.0f});
        sparks->GetTransform().SetPosition(world);
        sparks->Emit(40);
        if (auto* audio = GetGameObject().GetComponent<engine::AudioSource>()) audio->PlayOneShot(_pop);
    }

private:
    engine::ObjRef<engine::Camera> _camera;
    engine::ObjRef<engine::ParticleSystem> _sparks;
    std::shared_ptr<engine::AudioClip> _pop;
};

void Backdrop(const engine::Camera& camera) {
    // As tall as the view at its distance, so the gradient runs from the bottom edge to the top edge; wide
    // enough for any window shape.
    const float height = camera.FrustumHeightAtDistance(kCameraDistance + kBackdropDistance);
    auto mesh = engine::Primitives::Quad(height * 4.0f, height);
    std::vector<glm::vec4> colors;
    for (const glm::vec3& v : mesh->Vertices()) colors.push_back(v.y > 0.0f ? kBackgroundTop : kBackgroundBottom);
    mesh->SetColors(std::move(colors));
    auto material = Material::Create("Unlit", "Backdrop");
    material->SetRenderQueue(engine::RenderQueue::Background);
    MeshObject("Backdrop", std::move(mesh), std::move(material), {0, 0, kBackdropDistance});
}

void Board() {
    const glm::vec4 frame{0.95f, 0.94f, 1.0f, 1.0f};
    const float wallHeight = kWallTop - kFloorTop;
    const float thickness = 0.18f;
    MeshObject("Floor", engine::Primitives::RoundedBox({2.0f * kBoardHalfWidth + 2.0f * thickness, 0.3f, 1.8f}, 0.1f),
               Lit(frame, 0.3f, 0.1f), {0, kFloorTop - 0.15f, 0.1f});
    for (const float side : {-1.0f, 1.0f}) {
        MeshObject(side < 0 ? "LeftWall" : "RightWall",
                   engine::Primitives::RoundedBox({thickness, wallHeight, 1.8f}, 0.08f), Lit(frame, 0.3f, 0.1f),
                   {side * (kBoardHalfWidth + thickness * 0.5f), kFloorTop + wallHeight * 0.5f - 0.15f, 0.1f});
    }
    // A pane of frosted glass behind the balls.
    auto glass = Material::Create("Sprites/Default", "Glass");
    glass->SetColor(glm::vec4(1.0f, 1.0f, 1.0f, 0.12f));
    MeshObject("Glass", engine::Primitives::Quad(2.0f * kBoardHalfWidth, wallHeight), std::move(glass),
               {0, kFloorTop + wallHeight * 0.5f, 0.95f});

    // The death line near the top of the board.
    GameObject* death = GameObject::Create("DeathLine");
    auto* line = death->AddComponent<engine::LineRenderer>();
    line->SetPositions(
        PointsAlong({-kBoardHalfWidth, kWallTop - 0.35f, -0.2f}, {kBoardHalfWidth, kWallTop - 0.35f, -0.2f}, 16));
    line->SetWidth(0.05f, 0.05f);
    engine::Gradient fade({{{1.0f, 0.35f, 0.45f}, 0.0f}, {{1.0f, 0.35f, 0.45f}, 1.0f}},
                          {{0.0f, 0.0f}, {0.8f, 0.15f}, {0.8f, 0.85f}, {0.0f, 1.0f}});
    line->SetColorGradient(fade);
}

void Title() {
    engine::TextStyle style;
    style.pixelHeight = 128.0f;
    style.color = glm::vec4(1.0f);
    style.outlineColor = glm::vec4(0.18f, 0.14f, 0.40f, 1.0f);
    style.outlineWidth = 7.0f;
    style.padding = 4;
    auto text = engine::Font::Default()->RenderText("TIERFALL", style);
    const float height = 0.78f;
    const float width = height * static_cast<float>(text->Width()) / static_cast<float>(text->Height());
    auto material = Material::Create("Sprites/Default", "Title");
    material->SetMainTexture(text);
    MeshObject("Title", engine::Primitives::Quad(width, height), std::move(material), {0, 4.65f, -0.5f});
}

engine::ParticleSystem* Sparks(const std::string& name, const glm::vec3& position) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform().SetPosition(position);
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    auto& main = ps->Main();
    main.startLifetime = {0.7f, 1.2f};
    main.startSpeed = {1.8f, 3.4f};
    main.startSize = {0.2f, 0.42f};
    main.randomBetweenTwoColors = true;
    main.startColor = {1.0f, 0.95f, 0.55f, 1.0f};
    main.startColorMax = {1.0f, 0.55f, 0.75f, 1.0f};
    main.gravityModifier = 0.35f;
    main.drag = 2.0f;
    main.maxParticles = 400;
    // The soft dot of the default particle, added onto what is behind it so that sparks glow.
    auto glow = engine::DefaultMaterials::Particle()->Clone();
    glow->SetShader(engine::Shader::Find("Particles/Additive"));
    glow->SetName("Sparks");
    ps->SetSharedMaterial(std::move(glow));
    ps->Emission().rateOverTime = 0.0f;
    ps->ShapeSettings().shape = engine::ParticleSystem::Shape::Sphere;
    ps->ShapeSettings().radius = 0.25f;
    ps->ColorOverLifetime().enabled = true;
    ps->ColorOverLifetime().color = engine::Gradient({{{1, 1, 1}, 0.0f}, {{1, 1, 1}, 1.0f}}, {{1.0f, 0.0f}, {1.0f, 0.6f}, {0.0f, 1.0f}});
    ps->SizeOverLifetime().enabled = true;
    return ps;
}

}  // namespace

RenderDemoLayout BuildRenderDemo() {
    RenderDemoLayout layout;
    layout.backgroundBottom = kBackgroundBottom;
    layout.backgroundTop = kBackgroundTop;

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->GetTransform().SetPosition({0, 0, -kCameraDistance});
    layout.camera = cameraObject->AddComponent<engine::Camera>();
    layout.camera->SetFieldOfView(kFieldOfView);
    layout.camera->SetClipPlanes(0.5f, 60.0f);
    layout.camera->SetBackgroundColor(kBackgroundBottom);

    // Soft light: a warm key from the upper left in front, and a cool ambient fill.
    GameObject* sun = GameObject::Create("Sun");
    sun->GetTransform().SetRotation(FacingAlong({0.45f, -0.6f, 0.65f}));
    auto* light = sun->AddComponent<engine::Light>();
    light->SetColor({1.0f, 0.96f, 0.9f});
    light->SetIntensity(0.8f);
    engine::RenderSettings::SetAmbientLight({0.46f, 0.45f, 0.55f});

    Backdrop(*layout.camera);
    Board();
    Title();

    // A pile on the floor: a bottom row side by side, the rest resting in the dips.
    auto place = [&](int number, const glm::vec3& at) {
        layout.balls.push_back({at, RadiusOf(number), ColorOf(number), number});
        return layout.balls.back();
    };
    float x = -kBoardHalfWidth;
    std::vector<RenderDemoBall> row;
    for (const int number : {64, 16, 128, 8}) {
        const float r = RadiusOf(number);
        row.push_back(place(number, {x + r, kFloorTop + r, 0.0f}));
        x += 2.0f * r + 0.02f;
    }
    const RenderDemoBall a = place(32, RestingOn(row[0], row[1], RadiusOf(32)));
    const RenderDemoBall b = place(32, RestingOn(a, row[2], RadiusOf(32)));
    const RenderDemoBall c = place(4, RestingOn(row[2], row[3], RadiusOf(4)));
    place(2, RestingOn(b, c, RadiusOf(2)));
    place(256, RestingOn(a, b, RadiusOf(256)));
    const float rolls[] = {-12.0f, 8.0f, -4.0f, 14.0f, 6.0f, -10.0f, 9.0f, -6.0f, 3.0f};
    for (size_t i = 0; i < layout.balls.size(); ++i)
        Ball(layout.balls[i].number, layout.balls[i].position, rolls[i % std::size(rolls)]);

    // Two equal balls touching: sparks burst where they meet, again and again.
    const glm::vec3 meet = (a.position + b.position) * 0.5f + glm::vec3(0, 0, -1.0f);
    engine::ParticleSystem* merge = Sparks("MergeSparks", meet);
    merge->Main().loop = true;
    merge->Main().duration = 1.6f;
    merge->Emission().bursts = {{0.75f, 64}};
    merge->SetRandomSeed(7);
    merge->Play();

    // The shooter's ball glides along the rail, rolling as it goes; the aiming line follows it down.
    MeshObject("Rail", engine::Primitives::RoundedBox({2.0f * kShooterTravel + 1.4f, 0.12f, 0.4f}, 0.05f),
               Lit({0.95f, 0.94f, 1.0f, 1.0f}, 0.3f, 0.1f), {0, kShooterY + kShooterRadius + 0.1f, 0.3f});
    GameObject* shooter = Ball(8, {-kShooterTravel, kShooterY, 0.0f}, 0.0f);
    shooter->SetName("Shooter");
    shooter->AddComponent<RollWithMotion>()->SetRadius(RadiusOf(8));
    engine::Tween::Move(shooter->GetTransform(), {kShooterTravel, kShooterY, 0.0f}, 2.2f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::TweenLoop::Yoyo);

    GameObject* aim = GameObject::Create("AimLine");
    auto* line = aim->AddComponent<engine::LineRenderer>();
    line->SetWidth(0.14f, 0.07f);
    line->SetColorGradient(engine::Gradient({{{1.0f, 1.0f, 1.0f}, 0.0f}, {{1.0f, 0.85f, 0.4f}, 0.5f},
                                             {{1.0f, 0.45f, 0.7f}, 1.0f}},
                                            {{0.95f, 0.0f}, {0.7f, 0.6f}, {0.15f, 1.0f}}));
    aim->AddComponent<AimLine>()->Setup(shooter->GetTransform(), layout.balls);

    engine::ParticleSystem* clickSparks = Sparks("ClickSparks", glm::vec3(0.0f));
    clickSparks->Main().playOnAwake = false;
    GameObject* input = GameObject::Create("DemoInput");
    input->AddComponent<engine::AudioSource>();
    input->AddComponent<ClickBurst>()->Setup(*layout.camera, *clickSparks);
    return layout;
}

int RunRenderDemo(const CommandLine& options) {
    if (const int status = PrepareProcess(options); status != 0) return status;
    if (options.headless) {
        engine::Debug::LogError("the render demo draws for real and needs a window: drop --headless");
        engine::Log::CloseFile();
        return 1;
    }
    int status = 0;
    {
        engine::World world;
        if (!InstallPlatform(world, options)) {
            engine::Debug::LogError("the render demo needs a display (try xvfb-run)");
            status = 1;
        } else {
            // A capture is the same picture every time: each frame lasts exactly 1/60 s.
            if (!options.screenshot.empty()) world.SetClock(std::make_unique<engine::FixedClock>(1.0 / 60.0));
            engine::Application::SetTargetFrameRate(60);
            BuildRenderDemo();
            const long frames = RunFrames(world, options, true);
            status = SaveRequestedScreenshot(world, options, frames);
        }
    }
    engine::RenderSettings::Reset();
    engine::Log::CloseFile();
    return status;
}

}  // namespace Tierfall
