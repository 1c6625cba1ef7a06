/*
 * Checks a camera's projection maths against hand-worked numbers and against its own matrices,
 * then how the main camera is chosen. The tests share a portrait screen of 540 x 960 pixels, so a
 * full-screen view has an aspect of 0.5625. Each camera is built on a new game object, posed first
 * and then given its lens settings. Screen points are in pixels with the origin at the bottom
 * left, viewport points run from 0 to 1, and the third component of both is depth in world units.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class CameraTest : public testing_support::EngineFixture {
protected:
    // The screen size is set through static calls and not held by the fixture, so it is put back
    // after each test.
    void SetUp() override { Screen::SetSize(540, 960); }
    void TearDown() override { Screen::Reset(); }

    Camera* MakeCamera(const glm::vec3& position, const glm::vec3& euler = glm::vec3(0.0f)) {
        GameObject* go = GameObject::Create("Camera");
        go->GetTransform().SetPosition(position);
        go->GetTransform().SetEulerAngles(euler);
        return go->AddComponent<Camera>();
    }
};

// The checks are non-fatal, so one failure reports every component that is off, labelled with the
// text in what.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

TEST_F(CameraTest, CentreAndEdgesOfAPerspectiveViewLandWhereTheLensSays) {
    Camera* cam = MakeCamera({0, 0, -10});
    cam->SetFieldOfView(60.0f);
    // Half of the 60 degree vertical view is 30 degrees, so at distance 10 the top edge is 10 *
    // tan(30), about 5.774 units above the axis.
    const float top = 10.0f * std::tan(glm::radians(30.0f));
    ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {270, 480, 10}, 1e-3f, "centre");
    ExpectNear(cam->WorldToScreenPoint({0, top, 0}), {270, 960, 10}, 1e-2f, "top edge");
    // Half the width is half the height times the aspect, 5.774 * 0.5625 or about 3.248, which
    // must land on pixel x = 0.
    ExpectNear(cam->WorldToScreenPoint({-top * 0.5625f, -top, 0}), {0, 0, 10}, 1e-2f, "bottom-left corner");
    // +x is to the right of the picture, as the player sees the board.
    EXPECT_GT(cam->WorldToScreenPoint({1, 0, 0}).x, 270.0f);
    EXPECT_NEAR(cam->FrustumHeightAtDistance(10.0f), 2.0f * top, 1e-4f);
    EXPECT_NEAR(cam->FrustumWidthAtDistance(10.0f), 2.0f * top * 0.5625f, 1e-4f);
}

TEST_F(CameraTest, OrthographicViewIsTheSameSizeAtEveryDistance) {
    Camera* cam = MakeCamera({0, 0, -10});
    cam->SetOrthographic(true);
    // The size is half the view's height: 4 gives a height of 8 and a width of 8 * 0.5625 = 4.5.
    cam->SetOrthographicSize(4.0f);
    EXPECT_FLOAT_EQ(cam->FrustumHeightAtDistance(1.0f), 8.0f);
    EXPECT_FLOAT_EQ(cam->FrustumHeightAtDistance(50.0f), 8.0f);
    EXPECT_FLOAT_EQ(cam->FrustumWidthAtDistance(50.0f), 8.0f * 0.5625f);
    // Depth counts from the camera, not the world origin: z = 30 seen from z = -10 is 40.
    ExpectNear(cam->WorldToViewportPoint({0, 4, 30}), {0.5f, 1.0f, 40.0f}, 1e-4f, "top at any depth");
}

struct RoundTripCase {
    const char* name;
    bool orthographic;
    glm::vec3 cameraPosition;
    glm::vec3 cameraEuler;
    // Left, bottom, width and height as fractions of the screen; {0.5, 0, 0.5, 1} becomes a pixel
    // rect of {270, 0, 270, 960}.
    glm::vec4 rect;
    glm::vec3 world;
};

// World -> screen -> world, and the screen point agrees with the matrices the GPU draws with.
TEST_F(CameraTest, WorldToScreenAndBackRoundTrips) {
    const RoundTripCase cases[] = {
        {"straight ahead", false, {0, 0, -10}, {0, 0, 0}, {0, 0, 1, 1}, {1.5f, -2.0f, 3.0f}},
        {"tilted down and turned", false, {2, 8, -12}, {25, -15, 0}, {0, 0, 1, 1}, {-1.0f, 0.5f, 2.0f}},
        {"rolled", false, {0, 0, -5}, {0, 0, 30}, {0, 0, 1, 1}, {0.7f, 0.9f, 1.0f}},
        {"right half of the screen", false, {0, 0, -10}, {0, 0, 0}, {0.5f, 0, 0.5f, 1}, {-2.0f, 1.0f, 0.0f}},
        {"off-screen point", false, {0, 0, -10}, {0, 0, 0}, {0, 0, 1, 1}, {40.0f, -30.0f, 5.0f}},
        {"orthographic", true, {0, 0, -10}, {0, 0, 0}, {0, 0, 1, 1}, {3.0f, -4.0f, 7.0f}},
        {"orthographic turned", true, {5, 5, -5}, {30, 45, 0}, {0, 0, 1, 1}, {1.0f, 2.0f, 3.0f}},
    };
    for (const RoundTripCase& c : cases) {
        Camera* cam = MakeCamera(c.cameraPosition, c.cameraEuler);
        cam->SetOrthographic(c.orthographic);
        cam->SetRect(c.rect);
        const glm::vec3 screen = cam->WorldToScreenPoint(c.world);
        ExpectNear(cam->ScreenToWorldPoint(screen), c.world, 1e-3f, c.name);
        const glm::vec3 viewport = cam->WorldToViewportPoint(c.world);
        ExpectNear(cam->ViewportToWorldPoint(viewport), c.world, 1e-3f, c.name);
        ExpectNear(cam->ScreenToViewportPoint(screen), viewport, 1e-4f, c.name);

        const glm::vec4 clip = cam->ViewProjectionMatrix() * glm::vec4(c.world, 1.0f);
        // Dividing by w applies the perspective; in an orthographic view w is 1 and nothing
        // changes.
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        const glm::vec4 r = cam->PixelRect();
        // Moves -1..1 to 0..1, then into the camera's pixel rect. In the right-half case an x of 0
        // gives 270 + 0.5 * 270 = 405.
        const glm::vec2 fromMatrices = glm::vec2(r.x, r.y) + (ndc * 0.5f + 0.5f) * glm::vec2(r.z, r.w);
        EXPECT_NEAR(screen.x, fromMatrices.x, 0.05f) << c.name;
        EXPECT_NEAR(screen.y, fromMatrices.y, 0.05f) << c.name;
        const Transform& t = cam->GetTransform();
        // Screen z is the distance along the camera's forward axis, neither the straight-line
        // distance nor the matrix's nonlinear depth.
        EXPECT_NEAR(screen.z, glm::dot(c.world - t.Position(), t.Forward()), 1e-3f) << c.name;
    }
}

TEST_F(CameraTest, RayThroughAPixelPassesThroughItsWorldPoints) {
    Camera* cam = MakeCamera({1, 2, -8}, {10, 20, 0});
    const glm::vec2 pixel(100.0f, 700.0f);
    const Ray ray = cam->ScreenPointToRay(pixel);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    // The 25 is depth along the view axis, not length along the slanted ray, so only directions
    // are compared below.
    const glm::vec3 far = cam->ScreenToWorldPoint({pixel, 25.0f});
    const glm::vec3 toFar = glm::normalize(far - ray.origin);
    EXPECT_GT(glm::dot(toFar, ray.direction), 0.99999f);
    // The ray starts on the near plane, not at the camera's position, so projecting its origin
    // returns the same pixel at near-plane depth.
    ExpectNear(cam->WorldToScreenPoint(ray.origin), {pixel, cam->NearClipPlane()}, 1e-2f, "ray origin");
}

TEST_F(CameraTest, TargetTextureSetsTheAspectAndPixelSize) {
    Camera* cam = MakeCamera({0, 0, -10});
    EXPECT_FLOAT_EQ(cam->Aspect(), 540.0f / 960.0f);
    cam->SetTargetTexture(std::make_shared<RenderTexture>(256, 128));
    EXPECT_EQ(cam->PixelWidth(), 256);
    EXPECT_EQ(cam->PixelHeight(), 128);
    // The aspect now follows the texture, 256 / 128 = 2, and no longer the screen.
    EXPECT_FLOAT_EQ(cam->Aspect(), 2.0f);
    ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {128, 64, 10}, 1e-3f, "centre of the texture");
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    Camera* other = MakeCamera({0, 0, 0});
    Camera* first = MakeCamera({0, 0, 0});
    Camera* second = MakeCamera({0, 0, 0});
    // Enabled cameras exist here, but without the tag none of them counts as main.
    EXPECT_EQ(Camera::Main(), nullptr);
    first->GetGameObject().SetTag("MainCamera");
    second->GetGameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), first);
    // Disabling the component and deactivating its object each take a camera out of the choice,
    // though both keep their tag.
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    second->GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    EXPECT_TRUE(other->SeesLayer(5));
    // The mask holds one bit per layer; clearing bit 5 hides that layer and leaves the others,
    // such as 16, visible.
    other->SetCullingMask(~(1u << 5));
    EXPECT_FALSE(other->SeesLayer(5));
    EXPECT_TRUE(other->SeesLayer(16));
}

}  // namespace
