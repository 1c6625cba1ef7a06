/*
 * Checks the cameras by building real engine objects, advancing them with Frames or Seconds and
 * reading the resulting positions, lenses and offsets. For the game camera, the controller assigns
 * targets and priorities to two pairs of virtual cameras, the brain picks and blends the live one,
 * and the real camera's transform shows the result. Framing and shake both work through the offset
 * on each virtual camera's body, so several tests compare that offset with what the real camera
 * sees. Screen size is shared state: a test sets it before the frame or the refit that has to
 * notice it, and the fixtures that use it reset it afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/FollowOffset.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/frame/ServiceLocator.h"
#include "game/presentation/BoardFraming.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/ScreenShaker.h"
#include "game/presentation/VirtualCameraController.h"
#include "game/presentation/VirtualCameraResize.h"
#include "support/EngineFixture.h"

using namespace engine;
using Tierfall::VirtualCameraController;
using CameraType = VirtualCameraController::CameraType;

namespace {

// The game camera as the scene wires it: a brain and the controller with two pairs of virtual cameras.
class GameCameraTest : public testing_support::EngineFixture {
protected:
    // The main camera object stays inactive until the controller holds both pairs, so none of its
    // components goes live half wired. The virtual cameras are made first because the pairs point
    // at them.
    void SetUp() override {
        for (VirtualCamera*& cam : cams) {
            GameObject* go = GameObject::Create("Vcam");
            cam = go->AddComponent<VirtualCamera>();
            // All four start level at 0, so any higher priority seen later was given by the
            // controller.
            cam->SetPriority(0);
            // The tests work out camera positions from this offset: a target at (0, -4, 0) puts
            // the camera at (0, -3, -15).
            go->AddComponent<FollowOffset>(glm::vec3(0, 1, -15));
        }
        cams[1]->MutableLens().fieldOfView = 75.0f;  // the wide cameras
        cams[3]->MutableLens().fieldOfView = 75.0f;
        GameObject* go = GameObject::Create("Main Camera");
        go->SetActive(false);
        camera = go->AddComponent<Camera>();
        brain = go->AddComponent<CameraBrain>();
        // Half a second is the blend length the tests have to outwait before they compare
        // positions exactly.
        brain->SetDefaultBlend({CameraBlendDefinition::Style::EaseInOut, 0.5f});
        controller = go->AddComponent<VirtualCameraController>();
        controller->_vcGame1 = {cams[0], cams[1]};
        controller->_vcGame2 = {cams[2], cams[3]};
        shaker = go->AddComponent<Tierfall::ScreenShaker>();
        go->SetActive(true);
    }
    // The screen size outlives a test, so a size set here would otherwise leak into the next one.
    void TearDown() override { Screen::Reset(); }

    // Makes a new object on each call, so handing over the next board's target changes the
    // transform the cameras follow as well as the position.
    GameObject* Target(const glm::vec3& at) {
        GameObject* t = GameObject::Create("CameraTarget");
        t->GetTransform().SetPosition(at);
        return t;
    }
    // Asks the brain which camera is on screen. The controller's own current camera can be a
    // different one, as the shake test shows.
    VirtualCamera* Live() const { return brain->ActiveVirtualCamera(); }

    VirtualCamera* cams[4] = {};  // close 1, wide 1, close 2, wide 2
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
    VirtualCameraController* controller = nullptr;
    Tierfall::ScreenShaker* shaker = nullptr;
};

TEST_F(GameCameraTest, StartsOnTheCloseCameraOfTheFirstPairWithPriorityThree) {
    EXPECT_EQ(controller->CameraGameTypes().size(), 2u);
    EXPECT_EQ(controller->Camera(), camera);
    controller->UpdateCamera(Target({0, -4, 0}), 0.0f);
    Frames(1);
    EXPECT_EQ(Live(), cams[0]);
    EXPECT_EQ(cams[0]->Priority(), 3);
    // The wide camera gets the target too although it is not live, so a later switch within the
    // pair keeps looking at the same board.
    EXPECT_EQ(cams[1]->Follow(), cams[0]->Follow());
    EXPECT_EQ(camera->GetTransform().Position(), glm::vec3(0, -3, -15));
}

// The first update takes the first pair, so board 0 goes to the second pair, board 1 back to the
// first and board 2 to the second again. Each change shows the wide camera of its pair, and
// zooming in then moves to the close one.
TEST_F(GameCameraTest, BoardChangesAlternateBetweenThePairsAndEndOnACloseCamera) {
    controller->UpdateCamera(Target({0, 0, 0}), 0.0f);
    Frames(1);
    const VirtualCamera* expectedWide[] = {cams[3], cams[1], cams[3]};
    const VirtualCamera* expectedClose[] = {cams[2], cams[0], cams[2]};
    for (int board = 0; board < 3; ++board) {
        // Boards lie 20 units apart going down, at y = -20, -40 and -60, so a camera still
        // following an old target would be clearly off.
        GameObject* next = Target({0, -20.0f * static_cast<float>(board + 1), 0});
        controller->UpdateCamera(next, 1.0f);
        // Just longer than the 1.0 given to UpdateCamera, so the change to the wide camera has
        // happened by the time it is checked.
        Seconds(1.05);
        EXPECT_EQ(Live(), expectedWide[board]) << "board " << board;
        EXPECT_EQ(Live()->Follow(), &next->GetTransform());
        controller->DoZoomOut();  // already live: nothing to see
        Frames(1);
        EXPECT_EQ(Live(), expectedWide[board]);
        controller->DoZoomIn();
        // Longer than the 0.5 second blend. The exact comparison of positions below holds only
        // once blending is over; for board 0 the camera then stands at (0, -19, -15).
        Seconds(0.6);
        EXPECT_EQ(Live(), expectedClose[board]) << "board " << board;
        EXPECT_FALSE(brain->IsBlending());
        EXPECT_EQ(camera->GetTransform().Position(), next->GetTransform().Position() + glm::vec3(0, 1, -15));
    }
    controller->ResetCamera(Target({0, 5, 0}));
    // A reset retargets all four cameras, the idle pair included, so whichever becomes live next
    // starts from the right place.
    for (VirtualCamera* cam : cams) EXPECT_EQ(cam->Follow()->Position(), glm::vec3(0, 5, 0));
}

TEST_F(GameCameraTest, FrustumSizeAtADistance) {
    Screen::SetSize(1080, 1920);
    controller->UpdateCamera(Target({0, 0, 0}), 0.0f);
    Frames(1);
    // With the 60 degree lens this is 20 * tan(30), about 11.547. The width at 1080 by 1920 is
    // 0.5625 of that, about 6.495.
    const float height = 2.0f * 10.0f * std::tan(glm::radians(60.0f) * 0.5f);
    EXPECT_NEAR(controller->GetFrustumHeight(10.0f), height, 1e-4f);
    EXPECT_NEAR(controller->GetFrustumWidth(10.0f), height * 1080.0f / 1920.0f, 1e-4f);
    // The position form measures from the camera at (0, 1, -15).
    EXPECT_NEAR(controller->GetFrustumWidth(glm::vec3(0, 1, -5)), controller->GetFrustumWidth(10.0f), 1e-4f);
    EXPECT_NEAR(controller->GetFrustumWidth(10.0f), camera->FrustumWidthAtDistance(10.0f), 1e-4f);
}

// The board's box seen by the real camera: the viewport rectangle (0..1, y up) its eight corners span.
Tierfall::FramingArea Seen(const Camera& camera, const Tierfall::BoardFrame& frame, const glm::vec3& origin) {
    // Starts inside out, with min huge and max hugely negative, so the first corner replaces both.
    Tierfall::FramingArea seen{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose min or max for x, y and z. For example i = 5 is binary
        // 101 and takes max.x, min.y and max.z.
        const glm::vec3 corner(i & 1 ? frame.max.x : frame.min.x, i & 2 ? frame.max.y : frame.min.y,
                               i & 4 ? frame.max.z : frame.min.z);
        // The frame is relative to the board, so the origin is added first. Converting to vec2
        // drops the depth.
        const glm::vec2 p(camera.WorldToViewportPoint(origin + corner));
        seen.min = glm::min(seen.min, p);
        seen.max = glm::max(seen.max, p);
    }
    return seen;
}

// Each case changes the screen and the framing area together, lets the controller refit, and then
// measures the board through the real camera. This checks the fitting formula against an
// independent projection instead of against itself.
TEST_F(GameCameraTest, TheBoardFillsTheFramingAreaOnEveryScreenAndFollowsResizes) {
    Tierfall::BoardFrame frame;  // the shipped board's shape
    const glm::vec3 origin(0, -30, 0);
    controller->SetBoardFrame(frame);
    controller->UpdateCamera(Target(origin), 0.0f);
    struct Case {
        int w, h;
        Tierfall::FramingArea area;
        // The share of spare height left below the board: 1 pushes it to the top of the area, 0.5
        // splits the room evenly and 0 rests it on the bottom edge.
        float alignY;
    };
    const Case cases[] = {
        {540, 960, {{0.12f, 0.01f}, {0.88f, 0.79f}}, 1.0f},    // portrait under the display's rows
        {540, 1260, {{0.12f, 0.01f}, {0.88f, 0.84f}}, 1.0f},   // narrower: the width limits, spare room below
        {1280, 720, {{0.25f, 0.05f}, {0.75f, 0.95f}}, 0.5f},   // landscape between two columns
        {800, 800, {{0.0f, 0.0f}, {1.0f, 1.0f}}, 0.0f},
    };
    for (const Case& c : cases) {
        Screen::SetSize(c.w, c.h);
        controller->SetFramingArea(c.area, c.alignY);
        Frames(2);
        const std::string at = std::to_string(c.w) + "x" + std::to_string(c.h);
        const Tierfall::FramingArea seen = Seen(*camera, frame, origin);
        EXPECT_GE(seen.min.x, c.area.min.x - 1e-4f) << at;
        EXPECT_GE(seen.min.y, c.area.min.y - 1e-4f) << at;
        EXPECT_LE(seen.max.x, c.area.max.x + 1e-4f) << at;
        EXPECT_LE(seen.max.y, c.area.max.y + 1e-4f) << at;
        // As big as the area allows: one axis is filled edge to edge, and the board sits centred across.
        const glm::vec2 fill = (seen.max - seen.min) / (c.area.max - c.area.min);
        // A ratio of 1 on an axis means the board spans the area there. The first case's area is
        // 0.76 wide and 0.78 high, so a board seen 0.76 wide fills x. Taking the larger ratio
        // accepts either axis as the limit, and the edge checks above rule out overshoot.
        EXPECT_NEAR(std::max(fill.x, fill.y), 1.0f, 1e-3f) << at;
        // The sum of two edges is twice their centre, so equal sums mean equal centres. For the
        // first area it is 0.12 + 0.88 = 1.
        EXPECT_NEAR(seen.min.x + seen.max.x, c.area.min.x + c.area.max.x, 1e-3f) << at;
        const float spare = (c.area.max.y - c.area.min.y) - (seen.max.y - seen.min.y);
        // With alignY at 1 the whole spare height must lie under the board, and with 0 the gap
        // must vanish.
        EXPECT_NEAR(seen.min.y - c.area.min.y, spare * c.alignY, 1e-3f) << at;
        // Every camera of the pairs stands there, so a board change or a zoom keeps the framing.
        for (VirtualCamera* cam : cams) EXPECT_EQ(cam->Body()->Offset(), controller->FramingOffset()) << at;
        // The display places its parts by the same projection without a camera.
        const glm::vec3 shooter = origin + glm::vec3(frame.max.x, frame.shooterY, frame.min.z);
        // The offset is measured from the followed target, so the shooter point is passed relative
        // to the origin. The cast keeps the aspect from being an integer division, which would
        // give 0 for 540 / 960.
        const glm::vec2 predicted = Tierfall::ProjectFromOffset(controller->FramingOffset(), 60.0f,
                                                                static_cast<float>(c.w) / c.h, shooter - origin);
        EXPECT_NEAR(glm::distance(predicted, glm::vec2(camera->WorldToViewportPoint(shooter))), 0.0f, 1e-4f) << at;
    }
    // A window resized under the same area is refitted on the next frame (narrower: the width limits now).
    const glm::vec3 before = controller->FramingOffset();
    // The framing area is deliberately not set again: the changed screen size alone has to trigger
    // the refit.
    Screen::SetSize(540, 1260);
    Frames(1);
    EXPECT_NE(controller->FramingOffset(), before);
    const Tierfall::FramingArea refitted = Seen(*camera, frame, origin);
    // The last case left the whole view as its area, so the seen size is already the filled share
    // and needs no division.
    EXPECT_NEAR(std::max(refitted.max.x - refitted.min.x, refitted.max.y - refitted.min.y), 1.0f, 1e-3f);
}

TEST_F(GameCameraTest, WithoutABoardFrameTheCamerasKeepTheirOffsetsAndAnEmptyAreaMeansTheWholeView) {
    // An area alone is not enough to fit anything. Until a board frame is set, the cameras keep
    // the offsets they were created with.
    controller->SetFramingArea({{0.2f, 0.2f}, {0.8f, 0.8f}}, 0.5f);
    Frames(1);
    for (VirtualCamera* cam : cams) EXPECT_EQ(cam->Body()->Offset(), glm::vec3(0, 1, -15));
    const Tierfall::BoardFrame frame;
    const glm::vec3 whole = Tierfall::FitBoardOffset(frame, {}, 60.0f, 0.5625f);
    // The first area has no width, since both x edges are 0.5, and the second has its x edges
    // swapped. Dividing by either size would give an infinite or mirrored fit, so both must
    // produce exactly the offset of the whole view.
    for (const Tierfall::FramingArea bad : {Tierfall::FramingArea{{0.5f, 0.5f}, {0.5f, 0.9f}},
                                            Tierfall::FramingArea{{0.9f, 0.1f}, {0.1f, 0.9f}}}) {
        const glm::vec3 offset = Tierfall::FitBoardOffset(frame, bad, 60.0f, 0.5625f);
        EXPECT_EQ(offset, whole);
        EXPECT_TRUE(std::isfinite(offset.z));
    }
    // A lens that is not a number and an aspect of zero must still give a finite distance, because
    // a NaN offset would spread into the camera's transform.
    EXPECT_TRUE(std::isfinite(Tierfall::FitBoardOffset(frame, {}, NAN, 0.0f).z));
}

TEST_F(GameCameraTest, ShakeJittersTheCurrentOffsetAndRestoresItExactly) {
    // The shaker must be reachable through the locator, which is how other systems would find the
    // one placed on the camera object.
    ASSERT_EQ(Ostrel::ServiceLocator::GetSystem<Tierfall::ScreenShaker>(), shaker);
    controller->UpdateCamera(Target({0, 0, 0}), 0.0f);
    Frames(1);
    // The controller's current camera is the idle pair's; the shake must reach the one on screen.
    ASSERT_NE(controller->CurrentVirtualCamera(), Live());
    FollowOffset* body = Live()->Body();
    const glm::vec3 before = body->Offset();
    const glm::vec3 restView = camera->GetTransform().Position();
    shaker->Shake(0.3f, 0.2f, true);
    ASSERT_TRUE(shaker->IsShaking());
    // The checks below hold to the first call's limit of 0.3. Had these larger values been taken,
    // the camera could leave that range or still be shaking at the end.
    shaker->Shake(5.0f, 10.0f, false);  // ignored while the first runs
    // Gathered over six frames, since the jitter of a single frame may be too small to count.
    bool moved = false;
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        // Between frames the offset already reads as its base value, so the jitter has to be
        // observed on the camera's transform, which keeps the position of the last frame.
        const float d = glm::distance(camera->GetTransform().Position(), restView);
        EXPECT_LE(d, 0.3f + 1e-4f);
        moved = moved || d > 1e-4f;
        EXPECT_EQ(body->Offset(), before);  // back to base once each frame is drawn
    }
    EXPECT_TRUE(moved);
    Seconds(0.3);
    EXPECT_FALSE(shaker->IsShaking());
    // Compared without tolerance: even a tiny remainder would add up over many shakes and drift
    // the framing.
    EXPECT_EQ(body->Offset(), before);
    EXPECT_EQ(camera->GetTransform().Position(), restView);
}

// A wide pair camera framed for 9:16 with a 60 degree lens, refitted for other screens.
class ResizeTest : public testing_support::EngineFixture {
protected:
    void TearDown() override { Screen::Reset(); }
    // Builds the object inactive so that the lens, the offset and the flag are set before the
    // resize component goes live. The framing it has at creation is the base that later fits start
    // from.
    Tierfall::VirtualCameraResize* Make(bool biggerAspect) {
        GameObject* go = GameObject::Create("Vcam");
        go->SetActive(false);
        go->AddComponent<VirtualCamera>()->MutableLens().fieldOfView = 60.0f;
        go->AddComponent<FollowOffset>(glm::vec3(0, 2, -20));
        auto* resize = go->AddComponent<Tierfall::VirtualCameraResize>();
        resize->_resizeBiggerAspect = biggerAspect;
        go->SetActive(true);
        return resize;
    }
    // Visible width at a distance: the frustum height for that lens times the aspect.
    static float Width(float fov, float aspect, float distance) {
        return Tierfall::FrustumHeight(fov, distance) * aspect;
    }
};

TEST_F(ResizeTest, NarrowerScreensKeepTheBoardWidthInView) {
    // About 12.99 units: a height of 23.09 at distance 20, times 0.5625. The distance matches the
    // z of the offset.
    const float baseWidth = Width(60.0f, 9.0f / 16.0f, 20.0f);
    struct Case {
        int w, h;
    };
    for (const Case c : {Case{1080, 1920}, Case{1080, 2160}, Case{1080, 2340}, Case{720, 1600}}) {
        Screen::SetSize(c.w, c.h);
        Tierfall::VirtualCameraResize* resize = Make(false);
        resize->Resize();
        auto* vcam = resize->GetComponent<VirtualCamera>();
        const float aspect = static_cast<float>(c.w) / static_cast<float>(c.h);
        // On 1080 by 2160 the aspect drops to 0.5, so the height must grow to about 25.98 and the
        // lens opens to about 66 degrees. The first case is 9:16 itself and keeps its 60.
        EXPECT_NEAR(Width(vcam->Lens().fieldOfView, aspect, 20.0f), baseWidth, 1e-3f) << c.w << "x" << c.h;
        EXPECT_EQ(vcam->Body()->Offset(), glm::vec3(0, 2, -20));
    }
    Screen::SetSize(1080, 2160);
    auto* started = Make(false);
    Frames(1);  // fitted when it starts
    EXPECT_GT(started->GetComponent<VirtualCamera>()->Lens().fieldOfView, 60.0f);
}

TEST_F(ResizeTest, WiderScreensWidenOrNarrowAndPullBack) {
    Screen::SetSize(1536, 2048);  // 3:4, r = 4/3
    // 0.75 / 0.5625 = 4/3. Without the flag the lens widens to 60 * 4/3 = 80 degrees. With it the
    // lens narrows to 45 and the camera moves back from z = -20 to about -26.67.
    const float r = (1536.0f / 2048.0f) / (9.0f / 16.0f);
    auto* widen = Make(false);
    widen->Resize();
    EXPECT_NEAR(widen->GetComponent<VirtualCamera>()->Lens().fieldOfView, 60.0f * r, 1e-3f);
    auto* pull = Make(true);
    pull->Resize();
    EXPECT_NEAR(pull->GetComponent<VirtualCamera>()->Lens().fieldOfView, 60.0f / r, 1e-3f);
    EXPECT_NEAR(pull->GetComponent<VirtualCamera>()->Body()->Offset().z, -20.0f * r, 1e-4f);
    // Refitting twice starts from the framing at creation, not from the last fit.
    pull->Resize();
    // A fit that built on the previous one would have reached about -35.56 here.
    EXPECT_NEAR(pull->GetComponent<VirtualCamera>()->Body()->Offset().z, -20.0f * r, 1e-4f);
}

class CameraControllerTest : public testing_support::EngineFixture {};

TEST_F(CameraControllerTest, GoToWaitsThenMovesOnPhysicsStepsAndLandsExactly) {
    GameObject* go = GameObject::Create("Cam");
    go->AddComponent<Camera>();
    auto* controller = go->AddComponent<Tierfall::CameraController>();
    // The move takes 0.5 seconds after a wait of 0.2, so it ends at 0.7. The checks fall at 0.2,
    // 0.5 and 0.75 seconds: about to start, past halfway, and finished.
    controller->GoTo({10, 0, 0}, 0.5f, 0.2f);
    Seconds(0.2);
    EXPECT_LT(go->GetTransform().Position().x, 1.0f);
    Seconds(0.3);
    EXPECT_GT(go->GetTransform().Position().x, 5.0f);
    EXPECT_LT(go->GetTransform().Position().x, 10.0f);
    Seconds(0.25);
    // Exact equality: the move has to finish on the target itself and not on the last interpolated
    // point.
    EXPECT_EQ(go->GetTransform().Position(), glm::vec3(10, 0, 0));
    controller->GoTo({-3, 0, 0}, 0.0f, 0.0f);  // no time: a jump at the next step
    Seconds(0.05);
    EXPECT_EQ(go->GetTransform().Position(), glm::vec3(-3, 0, 0));
    // Screen and world conversions round-trip.
    const glm::vec3 p = controller->GetWorldPosFromScreenPos({100, 200}, 7.0f);
    // The 7 is the depth at which the screen point is placed in the world. Only x and y are
    // compared on the way back.
    const glm::vec3 s = controller->GetScreenPosFromWorldPos(p);
    EXPECT_NEAR(s.x, 100.0f, 1e-2f);
    EXPECT_NEAR(s.y, 200.0f, 1e-2f);
}

}  // namespace
