// Draws a board with a pile of numbered balls in the three shipped skins, one of them greyed below a line, and
// saves the picture to /tmp/balls.png. Needs a display (run under xvfb-run); skipped without one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "game/board/render/BallMaterial.h"
#include "game/board/render/PieceNumbers.h"
#include "game/board/render/PieceNumbersPool.h"
#include "game/board/render/PieceRenderer.h"
#include "game/board/render/PieceSkin.h"
#include "game/board/render/PieceTemplateFactory.h"
#include "support/EngineFixture.h"
#include "support/OffscreenGraphics.h"

namespace {

using engine::GameObject;
using Tierfall::PieceValue;

constexpr int kShotWidth = 540, kShotHeight = 960;
constexpr float kHalfWidth = 3.5f;  // inside of the board
constexpr float kFloor = -5.4f;
constexpr float kWallTop = 4.3f;
constexpr float kDeathLine = 3.3f;

struct Placed {
    glm::vec2 centre;
    float radius;
};

// Where a ball of radius r dropped at x comes to rest: on the floor or on the highest ball under it. A hand
// placement that reads like a settled pile, without running physics.
glm::vec2 RestAt(float x, float r, const std::vector<Placed>& placed) {
    x = std::clamp(x, -kHalfWidth + r, kHalfWidth - r);
    float y = kFloor + r;
    for (const Placed& p : placed) {
        const float reach = p.radius + r * 0.96f;  // a touch of squeeze, as balls settle into the gaps
        const float dx = x - p.centre.x;
        if (std::abs(dx) < reach) y = std::max(y, p.centre.y + std::sqrt(reach * reach - dx * dx));
    }
    return {x, y};
}

// A dropped ball rolls a little way into the lowest gap near where it fell.
glm::vec2 DropAt(float x, float r, const std::vector<Placed>& placed) {
    glm::vec2 best = RestAt(x, r, placed);
    for (float dx = -0.9f; dx <= 0.9f; dx += 0.05f) {
        const glm::vec2 at = RestAt(x + dx, r, placed);
        if (at.y < best.y - 1e-3f) best = at;
    }
    return best;
}

GameObject* Box(const std::string& name, const glm::vec3& centre, const glm::vec3& size, const glm::vec4& color,
                float radius = 0.08f) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform().SetPosition(centre);
    go->AddComponent<engine::MeshFilter>(engine::Primitives::RoundedBox(size, radius, 2));
    auto material = engine::Material::Create("Standard");
    material->SetColor(color);
    material->SetFloat("_Glossiness", 0.25f);
    material->SetFloat("_Rim", 0.1f);
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    return go;
}

// A full-view quad behind the board whose vertex colours blend from bottom to top.
void Backdrop(float z, float halfHeight) {
    auto mesh = engine::Primitives::Quad(halfHeight * 1.2f, halfHeight * 2.2f);
    std::vector<glm::vec4> colors;
    for (const glm::vec3& v : mesh->Vertices())
        colors.push_back(v.y < 0 ? glm::vec4(0.16f, 0.12f, 0.33f, 1) : glm::vec4(0.36f, 0.55f, 0.86f, 1));
    mesh->SetColors(std::move(colors));
    GameObject* go = GameObject::Create("Backdrop");
    go->GetTransform().SetPosition({0, 0, z});
    go->AddComponent<engine::MeshFilter>(mesh);
    auto material = engine::Material::Create("Unlit");
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
}

class BallsScreenshotTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        std::string why;
        graphics = testing_support::InstallOffscreenGraphics(*world, kShotWidth, kShotHeight, why);
        if (!graphics) GTEST_SKIP() << "no display for OpenGL (" << why << "); run under xvfb-run to draw for real";
    }

    // A ball of the skin at its tier within a level starting at tier 1, its number printed.
    Tierfall::PieceRenderer* Ball(int skinIndex, const PieceValue& value, const glm::vec2& at, float roll) {
        const Tierfall::PieceSkin& skin = *skins[static_cast<size_t>(skinIndex)];
        const int tier = std::min(value.GetTierGlobal() - 1, static_cast<int>(skin.tiers.size()) - 1);
        auto& templ = templates[{skinIndex, tier}];
        if (!templ) templ = Tierfall::PieceTemplateFactory::Build(skin, tier).root;
        GameObject* ball = engine::Instantiate(*templ, glm::vec3(at, 0.0f),
                                               glm::angleAxis(glm::radians(roll), glm::vec3(0, 0, 1)));
        ball->SetActive(true);
        auto* renderer = ball->GetComponentInChildren<Tierfall::PieceRenderer>();
        renderer->SetRenderdata(*skin.renderData.GetRenderData(value));
        renderer->Init(value);
        Tierfall::PieceNumbersPool& pool = *pools[static_cast<size_t>(skinIndex)];
        auto texture = pool.GetTexture(value);
        if (!texture) texture = pool.GenerateTexture(value, *renderer->GetPieceNumbers(), value.PieceValueString());
        renderer->SetNumberTexture(texture);
        return renderer;
    }

    static float RadiusOf(const Tierfall::PieceSkin& skin, const PieceValue& value) {
        const int tier = std::min(value.GetTierGlobal() - 1, static_cast<int>(skin.tiers.size()) - 1);
        return Tierfall::PieceSkin::MESH_RADIUS * skin.tiers[static_cast<size_t>(tier)].scale;
    }

    engine::Graphics* graphics = nullptr;
    std::vector<std::shared_ptr<Tierfall::PieceSkin>> skins;
    std::vector<std::unique_ptr<Tierfall::PieceNumbersPool>> pools;
    std::map<std::pair<int, int>, GameObject*> templates;
};

TEST_F(BallsScreenshotTest, PileOfNumberedBallsInThreeSkins) {
    for (const std::string& path : Tierfall::PieceSkin::ShippedSkins()) {
        skins.push_back(Tierfall::PieceSkin::Load(path));
        pools.push_back(std::make_unique<Tierfall::PieceNumbersPool>(nullptr, Tierfall::NumbersPieceData{}));
    }

    // The scene: a portrait view of one board.
    const float distance = 21.0f, fov = 40.0f;
    GameObject* cameraObject = GameObject::Create("Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->GetTransform().SetPosition({0, -0.4f, -distance});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetFieldOfView(fov);
    camera->SetBackgroundColor({0.16f, 0.12f, 0.33f, 1});
    GameObject* light = GameObject::Create("Light");
    light->GetTransform().SetRotation(glm::quatLookAt(-engine::RenderSettings::DefaultLightDirection(), glm::vec3(0, 1, 0)));
    light->AddComponent<engine::Light>()->SetIntensity(1.0f);
    engine::RenderSettings::SetAmbientLight(glm::vec3(0.42f, 0.42f, 0.5f));
    Backdrop(6.0f, distance * std::tan(glm::radians(fov * 0.5f)) + 2.0f);

    const glm::vec4 wall{0.93f, 0.9f, 0.98f, 1}, panel{0.2f, 0.17f, 0.38f, 1};
    Box("Back", {0, (kFloor + kWallTop) * 0.5f, 0.9f}, {2 * kHalfWidth + 0.5f, kWallTop - kFloor + 0.3f, 0.2f}, panel, 0.1f);
    Box("Floor", {0, kFloor - 0.15f, 0}, {2 * kHalfWidth + 0.7f, 0.3f, 1.6f}, wall);
    Box("Left", {-kHalfWidth - 0.17f, (kFloor + kWallTop) * 0.5f, 0}, {0.34f, kWallTop - kFloor, 1.6f}, wall);
    Box("Right", {kHalfWidth + 0.17f, (kFloor + kWallTop) * 0.5f, 0}, {0.34f, kWallTop - kFloor, 1.6f}, wall);
    GameObject* deathLine = GameObject::Create("DeathLine");
    auto* line = deathLine->AddComponent<engine::LineRenderer>();
    line->SetPositions({{-kHalfWidth, kDeathLine, -0.6f}, {kHalfWidth, kDeathLine, -0.6f}});
    line->SetWidth(0.05f, 0.05f);
    line->SetColors({1.0f, 0.35f, 0.4f, 0.9f}, {1.0f, 0.35f, 0.4f, 0.9f});

    // The pile: bigger values first at the bottom, smaller ones on top; spheres on the left, cubes in the
    // middle, hexagonal prisms on the right.
    struct Drop {
        int skin;
        PieceValue value;
        float x;
        float roll;
    };
    const Drop drops[] = {
        {0, PieceValue(2048, 1), -2.7f, -8},  {1, PieceValue(1024, 1), -0.2f, 4},  {2, PieceValue(512, 1), 2.8f, 0},
        {0, PieceValue(256, 1), -1.0f, 12},   {2, PieceValue(4, 2), 1.3f, 0},      {0, PieceValue(128, 1), -3.0f, -6},
        {1, PieceValue(64, 1), 0.3f, -10},    {2, PieceValue(32, 1), 2.9f, 0},     {0, PieceValue(16, 1), -1.9f, 5},
        {1, PieceValue(8, 1), -0.6f, 8},      {2, PieceValue(16, 3), 1.9f, 0},     {1, PieceValue(4, 1), 0.9f, -5},
        {0, PieceValue(2, 1), -2.9f, 10},     {0, PieceValue(8, 1), -1.3f, -12},   {2, PieceValue(2, 1), 3.0f, 0},
        {1, PieceValue(32, 1), -0.1f, 6},     {2, PieceValue(64, 1), 2.3f, 0},     {0, PieceValue(4, 1), -2.2f, 0},
        {1, PieceValue(2048, 1), 1.0f, -4},   {0, PieceValue(512, 1), -0.9f, 7},   {2, PieceValue(8, 1), 2.6f, 0},
        {0, PieceValue(64, 1), -2.6f, -9},    {1, PieceValue(16, 1), 0.4f, 3},     {0, PieceValue(2, 1), -1.6f, 0},
        {2, PieceValue(128, 1), 1.8f, 0},     {1, PieceValue(2, 1), -0.3f, -7},
    };
    std::vector<Placed> placed;
    std::vector<Tierfall::PieceRenderer*> balls;
    for (const Drop& d : drops) {
        const float r = RadiusOf(*skins[static_cast<size_t>(d.skin)], d.value);
        const glm::vec2 at = DropAt(d.x, r, placed);
        placed.push_back({at, r});
        balls.push_back(Ball(d.skin, d.value, at, d.roll));
    }
    // The ball in the shooter, above the death line.
    Ball(0, PieceValue(8, 1), {0.4f, kWallTop + 0.35f}, 0);

    // One ball greyed out below a line through its middle (as the lose flow greys the board).
    Tierfall::PieceRenderer* greyed = balls[9];
    const glm::vec3 greyCentre = greyed->GetTransform().Position();
    greyed->ActivateGreyScale(greyCentre.y);

    Frames(2);
    ASSERT_TRUE(graphics->SaveScreenshot("/tmp/balls.png"));

    // The greyed ball: grey under the line, coloured over it.
    auto picture = graphics->ReadScreen();
    ASSERT_TRUE(picture);
    const float r = placed[9].radius;
    auto pixelAt = [&](const glm::vec3& world) {
        const glm::vec3 s = camera->WorldToScreenPoint(world);
        return glm::vec3(picture->GetPixel(static_cast<int>(s.x), static_cast<int>(s.y)));
    };
    auto saturation = [](const glm::vec3& c) {
        return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
    };
    const glm::vec3 below = pixelAt(greyCentre + glm::vec3(-0.55f * r, -0.6f * r, -r));
    const glm::vec3 above = pixelAt(greyCentre + glm::vec3(-0.55f * r, 0.6f * r, -r));
    EXPECT_LT(saturation(below), 0.06f) << "grey below the line";
    EXPECT_GT(saturation(above), 0.2f) << "coloured above it";
}

}  // namespace
