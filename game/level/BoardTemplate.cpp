/*
 * Builds a complete board from a config as a switched-off tree of game objects, with meshes,
 * colliders, trigger areas, animators and gameplay components. Build makes the shared materials,
 * creates the root, and passes both through four builders that each add one group of children and
 * note the important ones in LevelParts. The Level component comes last and takes over those
 * parts. All builders share one frame: x 0 is the middle, y 0 the top of the closed floor, and the
 * structure and hole lie below it.
 */
#include "game/level/BoardTemplate.h"

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/vcam/ImpulseSource.h"
#include "game/base/Layers.h"
#include "game/base/Tags.h"
#include "game/board/DeathZone.h"
#include "game/board/Piece.h"
#include "game/board/TriggerCollidersActions.h"
#include "game/level/BoardAnimations.h"
#include "game/level/BoardBackgrounds.h"
#include "game/level/BoardTemplateConfig.h"
#include "game/level/Level.h"
#include "game/level/LevelTarget.h"
#include "game/shooter/AimingLine.h"
#include "game/shooter/Shooter.h"

namespace Tierfall {

namespace {

using engine::GameObject;
using engine::Material;
using engine::Transform;

constexpr float kBackdropZ = 8.0f;
constexpr float kBackdropWidth = 80.0f;

// "#RRGGBB" to a colour; anything else is logged and gives the fallback.
glm::vec4 ParseColor(const std::string& text, const glm::vec4& fallback) {
    // Gives -1 for a character that is no hex digit; that turns ok false below, so a channel
    // computed from it is never returned.
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    if (text.size() == 7 && text[0] == '#') {
        float channels[3];
        bool ok = true;
        for (int i = 0; i < 3 && ok; ++i) {
            // The digit pairs sit at positions 1-2, 3-4 and 5-6: "#FF8000" gives 255, 128 and 0,
            // so about 1.0, 0.5 and 0.0.
            const int hi = hex(text[1 + 2 * i]), lo = hex(text[2 + 2 * i]);
            ok = hi >= 0 && lo >= 0;
            channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        if (ok) return {channels[0], channels[1], channels[2], 1.0f};
    }
    engine::Debug::LogWarning(std::string(BoardTemplateConfig::ASSET_PATH) + ": colour \"" + text +
                              "\" is not #RRGGBB; a default is used");
    return fallback;
}

std::shared_ptr<Material> Lit(const glm::vec4& color, float glossiness, float rim) {
    auto material = Material::Create("Standard", "Board");
    material->SetColor(color);
    material->SetFloat("_Glossiness", glossiness);
    material->SetFloat("_Rim", rim);
    return material;
}

GameObject* Child(const std::string& name, Transform& parent, const glm::vec3& localPosition) {
    GameObject* go = GameObject::Create(name);
    // The parent comes first, so that the position is measured in the parent's space.
    go->GetTransform().SetParent(&parent, false);
    go->GetTransform().SetLocalPosition(localPosition);
    return go;
}

engine::MeshRenderer* AddMesh(GameObject& go, std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<Material> material) {
    go.AddComponent<engine::MeshFilter>(std::move(mesh));
    auto* renderer = go.AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(std::move(material));
    return renderer;
}

// A solid part of the board: balls settle against it ("Border").
void MakeSolid(GameObject& go, const glm::vec3& size) {
    go.SetTag(Tags::BORDER);
    go.SetLayer(Layers::BORDER_INT);
    go.AddComponent<engine::BoxCollider>()->SetSize(size);
}

// A quad whose bottom edge has one colour and top edge another.
std::shared_ptr<engine::Mesh> GradientQuad(float width, float height, const glm::vec4& bottom, const glm::vec4& top) {
    auto mesh = engine::Primitives::Quad(width, height);
    std::vector<glm::vec4> colors;
    // The quad is centred on its origin, so the sign of y tells top corners from bottom ones. The
    // colours must follow the vertex order, one for each vertex.
    for (const glm::vec3& v : mesh->Vertices()) colors.push_back(v.y > 0.0f ? top : bottom);
    mesh->SetColors(std::move(colors));
    return mesh;
}

TriggerCollidersActions* Area(const std::string& name, Transform& parent, float bottom, float top, float width,
                              float depth) {
    // The box is centred between its edges: from 5 to 7 the object sits at y 6 and the box is 2
    // high. The top must lie above the bottom, or the height comes out zero or negative.
    GameObject* go = Child(name, parent, {0.0f, (bottom + top) * 0.5f, 0.0f});
    go->SetLayer(Layers::DEATH_ZONE_INT);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize({width, top - bottom, depth});
    box->SetIsTrigger(true);
    return go->AddComponent<TriggerCollidersActions>();
}

engine::LineRenderer* Line(const std::string& name, Transform& parent, float halfWidth, const glm::vec4& color) {
    GameObject* go = Child(name, parent, glm::vec3(0.0f));
    auto* line = go->AddComponent<engine::LineRenderer>();
    std::vector<glm::vec3> points;
    constexpr int kPoints = 16;
    // Dividing by kPoints - 1 puts the last point exactly on the right end: with halfWidth 3 the
    // points run from -3 to 3 in steps of 0.4.
    for (int i = 0; i < kPoints; ++i)
        points.emplace_back(-halfWidth + 2.0f * halfWidth * static_cast<float>(i) / (kPoints - 1), 0.0f, -0.3f);
    line->SetPositions(std::move(points));
    line->SetWidth(0.07f, 0.07f);
    const glm::vec3 rgb(color);
    // The colour stays the same throughout; only the alpha changes, rising over the first 12
    // percent of the line and falling over the last 12, so the ends fade out.
    line->SetColorGradient(engine::Gradient({{rgb, 0.0f}, {rgb, 1.0f}},
                                            {{0.0f, 0.0f}, {0.9f, 0.12f}, {0.9f, 0.88f}, {0.0f, 1.0f}}));
    return line;
}

// The materials are shared by pointer: recolouring wall changes every renderer that was given it.
struct Looks {
    std::shared_ptr<Material> wall, panel, dark, backdrop;
    glm::vec4 backgroundBottom, backgroundTop, warning, danger;
};

void BuildShell(const BoardTemplateConfig& c, const Looks& looks, Transform& root, LevelParts& parts) {
    const float W = c.innerHalfWidth, T = c.wallThickness, H = c.wallHeight, D = c.depth;
    // Backdrop: floor to top violet to sky, and the hole below sky back to violet, so that the boards of the
    // column join without a seam.
    GameObject* backdrop = Child("Backdrop", root, glm::vec3(0.0f));
    const float upper = H, lower = c.baseDepth + 4.0f;
    GameObject* sky = Child("Board", backdrop->GetTransform(), {0.0f, upper * 0.5f, kBackdropZ});
    parts.backdropRenderers.emplace_back(
        AddMesh(*sky, GradientQuad(kBackdropWidth, upper, looks.backgroundBottom, looks.backgroundTop), looks.backdrop));
    // The colours are passed the other way round here, so both quads have backgroundBottom where
    // they meet at y 0.
    GameObject* below = Child("Hole", backdrop->GetTransform(), {0.0f, -lower * 0.5f, kBackdropZ});
    parts.backdropRenderers.emplace_back(
        AddMesh(*below, GradientQuad(kBackdropWidth, lower, looks.backgroundTop, looks.backgroundBottom), looks.backdrop));

    // Centred on the wall height but taller by half of baseDepth, the panel reaches a quarter of
    // baseDepth past both floor and top. The extra T of width tucks it half a wall thickness into
    // each side.
    GameObject* panel = Child("BackPanel", root, {0.0f, H * 0.5f, D * 0.5f});
    parts.panelRenderers.emplace_back(AddMesh(
        *panel, engine::Primitives::RoundedBox({2.0f * W + T, H + c.baseDepth * 0.5f, 0.1f}, 0.05f), looks.panel));

    for (const float side : {-1.0f, 1.0f}) {
        // The wall runs from -baseDepth up to H: with H 10 and baseDepth 2 it is 12 high and
        // centred at y 4. Its centre lies half a thickness outside W, so the inner face stands
        // exactly at W.
        const float height = H + c.baseDepth;
        GameObject* wall = Child(side < 0 ? "LeftWall" : "RightWall", root,
                                 {side * (W + T * 0.5f), H * 0.5f - c.baseDepth * 0.5f, 0.0f});
        const glm::vec3 size(T, height, D);
        MakeSolid(*wall, size);
        parts.wallBorderRenderers.emplace_back(AddMesh(*wall, engine::Primitives::RoundedBox(size, 0.12f), looks.wall));
        // The rim over the top, open in the middle where balls come in from the board above.
        const float rimWidth = W - c.holeHalfWidth;
        // The mesh is wider than the rim by T, so it reaches half a thickness into the wall and as
        // far past the hole's edge. It gets no collider.
        GameObject* rim = Child(side < 0 ? "TopRimLeft" : "TopRimRight", root,
                                {side * (c.holeHalfWidth + rimWidth * 0.5f), H, 0.0f});
        parts.wallBorderRenderers.emplace_back(
            AddMesh(*rim, engine::Primitives::RoundedBox({rimWidth + T, T, D}, 0.12f), looks.wall));
    }
    parts.levelTop = Child("LevelTop", root, {0.0f, H, 0.0f});
}

void BuildFloors(const BoardTemplateConfig& c, const Looks& looks, Transform& root, LevelParts& parts) {
    const float W = c.innerHalfWidth, F = c.floorThickness, D = c.depth, h = c.holeHalfWidth;
    GameObject* bottom = Child("LevelBottom", root, {0.0f, -F * 0.5f, 0.0f});
    // One collider spans the full width, the hole included, so the closed floor holds balls even
    // over the bridge, whose flaps have no collider. The two slabs below are looks only and leave
    // the middle to the flaps.
    MakeSolid(*bottom, {2.0f * W, F, D});
    const float slab = W - h;
    for (const float side : {-1.0f, 1.0f}) {
        GameObject* part = Child(side < 0 ? "Left" : "Right", bottom->GetTransform(), {side * (h + slab * 0.5f), 0.0f, 0.0f});
        AddMesh(*part, engine::Primitives::RoundedBox({slab, F, D}, 0.1f), looks.wall);
    }
    parts.levelBottom = bottom;

    // The opened floor: a slope on each side down to the opening; PiecePhysics drops what reaches it.
    GameObject* funnel = Child("LevelBottomWithHole", root, glm::vec3(0.0f));
    const float run = W - h, drop = c.funnelDrop;
    // The slope is the hypotenuse of run and drop: a run of 3 and a drop of 4 give a length of 5
    // and an angle of about 53 degrees, held in radians.
    const float length = std::sqrt(run * run + drop * drop);
    const float angle = std::atan2(drop, run);
    for (const float side : {-1.0f, 1.0f}) {
        // The slope's top face runs from (side W, 0) down to (side h, -drop); the box hangs below that line.
        const glm::vec3 mid(side * (h + run * 0.5f), -drop * 0.5f, 0.0f);
        GameObject* slope = Child(side < 0 ? "SlopeLeft" : "SlopeRight", funnel->GetTransform(), mid);
        // A positive turn about z lifts the right slope's outer end; the left one needs the
        // opposite sign to mirror it.
        slope->GetTransform().SetLocalRotation(glm::angleAxis(side * angle, glm::vec3(0.0f, 0.0f, 1.0f)));
        const glm::vec3 size(length, F, D);
        MakeSolid(*slope, size);
        slope->GetComponent<engine::BoxCollider>()->SetCenter({0.0f, -F * 0.5f, 0.0f});
        // The slope's origin lies on its top face, so the mesh hangs on a child with the same
        // downward shift as the collider's centre; that keeps the two in line.
        GameObject* look = Child("Mesh", slope->GetTransform(), {0.0f, -F * 0.5f, 0.0f});
        AddMesh(*look, engine::Primitives::RoundedBox(size, 0.1f), looks.wall);
    }
    // The slopes overlap the closed floor's collider, so they start switched off while that floor
    // is in place.
    funnel->SetActive(false);
    parts.levelBottomWithHole = funnel;

    // The structure under the floor, beside the bridge, with the target slot between.
    for (const float side : {-1.0f, 1.0f}) {
        // Each block fills the height from the floor's underside at -F down to -baseDepth: with F
        // 0.5 and baseDepth 2 it is 1.5 high and centred at y -1.25. baseDepth has to be larger
        // than F.
        const float width = W - h;
        GameObject* base = Child(side < 0 ? "BaseLeft" : "BaseRight", root,
                                 {side * (h + width * 0.5f), -F - (c.baseDepth - F) * 0.5f, 0.0f});
        AddMesh(*base, engine::Primitives::RoundedBox({width, c.baseDepth - F, D}, 0.12f), looks.dark);
    }
}

void BuildBridgeAndHoles(const BoardTemplateConfig& c, const Looks& looks, const BoardAnimationShape& shape,
                         Transform& root, LevelParts& parts) {
    const float F = c.floorThickness, D = c.depth, h = c.holeHalfWidth;
    GameObject* bridge = Child("Bridge", root, {0.0f, -F * 0.5f, 0.0f});
    for (const float side : {-1.0f, 1.0f}) {
        // The animator turns this empty hinge at the hole's edge, not the mesh. The flap hangs on
        // it half its length towards the middle, so it swings like a door. The hinge names are the
        // paths the clips look for.
        GameObject* hinge = Child(side < 0 ? BoardAnimations::BRIDGE_LEFT : BoardAnimations::BRIDGE_RIGHT,
                                  bridge->GetTransform(), {side * h, 0.0f, 0.0f});
        GameObject* flap = Child("Mesh", hinge->GetTransform(), {-side * h * 0.5f, 0.0f, 0.0f});
        AddMesh(*flap, engine::Primitives::RoundedBox({h - 0.02f, F * 0.8f, D * 0.9f}, 0.08f), looks.wall);
    }
    bridge->AddComponent<engine::Animator>(BoardAnimations::Bridge(shape));
    bridge->AddComponent<engine::ImpulseSource>();
    parts.bridge = bridge;

    GameObject* slot = Child("LevelTarget", root, {0.0f, c.targetSlotY, 0.0f});
    GameObject* cup = Child("Cup", slot->GetTransform(), {0.0f, 0.0f, 0.45f});
    cup->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
    AddMesh(*cup, engine::Primitives::Cylinder(0.62f, 0.1f, 24), looks.panel);
    auto* target = slot->AddComponent<LevelTarget>();
    GameObject* intro = Child("IntroPoint", root, {0.0f, c.introY, 0.0f});
    target->SetTargetIntroAnimationTransform(&intro->GetTransform());
    parts.levelTarget = target;

    GameObject* presentation = Child("EndLevelAnimTarget", root, {0.0f, c.presentationY, -1.0f});
    presentation->GetTransform().SetLocalScale(glm::vec3(c.presentationScale));
    parts.endLevelAnimTarget = presentation;

    GameObject* topHole = Child("TopHole", root, {0.0f, c.wallHeight, 0.0f});
    for (const float side : {-1.0f, 1.0f}) {
        // LidX gives the left half's negative x, so the minus makes it positive and side then
        // mirrors it: with h 0.95 the lids stand at -1.425 and 1.425, the same pose as the
        // animator's default state.
        GameObject* lid = Child(side < 0 ? BoardAnimations::LID_LEFT : BoardAnimations::LID_RIGHT,
                                topHole->GetTransform(), {side * -BoardAnimations::LidX(shape, false), 0.0f, 0.0f});
        AddMesh(*lid, engine::Primitives::RoundedBox({h, c.wallThickness * 0.8f, D * 0.9f}, 0.08f), looks.wall);
    }
    topHole->AddComponent<engine::Animator>(BoardAnimations::TopHole(shape));
    parts.topHole = topHole;

    // The hole is one unit long; Init stretches it to the configured length. Plain boxes stretch cleanly.
    GameObject* hole = Child("LevelHole", root, {0.0f, -c.baseDepth, 0.0f});
    for (const float side : {-1.0f, 1.0f}) {
        // Walls and back reach from y 0 to -1 in the hole's own space, so stretching it along y
        // moves only the lower end; the upper end stays at the structure's underside.
        GameObject* wall = Child(side < 0 ? "Left" : "Right", hole->GetTransform(), {side * (h + 0.12f), -0.5f, 0.0f});
        AddMesh(*wall, engine::Primitives::Box({0.16f, 1.0f, D * 0.8f}), looks.wall);
    }
    GameObject* back = Child("Back", hole->GetTransform(), {0.0f, -0.5f, D * 0.4f});
    AddMesh(*back, engine::Primitives::Box({2.0f * h, 1.0f, 0.05f}), looks.panel);
    parts.levelHole = hole;

    // The next board's top sits right under this board's structure (Init adds the hole).
    parts.nextLevelLocator = Child("NextLevelLocator", root, {0.0f, -c.baseDepth - c.wallHeight, 0.0f});

    for (const float side : {-1.0f, 1.0f}) {
        GameObject* jumper = Child(side < 0 ? "JumperLeft" : "JumperRight", root, {side * c.jumperX, 0.0f, -D * 0.35f});
        AddMesh(*jumper, engine::Primitives::Sphere(0.2f, 12, 6), looks.wall);
        parts.fakeJumpers.emplace_back(jumper);
    }
}

void BuildShooterAndDeathZone(const BoardTemplateConfig& c, const Looks& looks, Transform& root, LevelParts& parts) {
    const float W = c.innerHalfWidth, D = c.depth;
    GameObject* rail = Child("Rail", root, {0.0f, c.shooterY + 1.0f, 0.3f});
    AddMesh(*rail, engine::Primitives::RoundedBox({2.0f * W - 0.6f, 0.12f, 0.4f}, 0.05f), looks.wall);

    GameObject* shooterObject = Child("Shooter", root, {0.0f, c.shooterY, 0.0f});
    GameObject* lineObject = Child("AimingLine", shooterObject->GetTransform(), glm::vec3(0.0f));
    auto* normalLine = lineObject->AddComponent<engine::LineRenderer>();
    normalLine->SetWidth(0.14f, 0.07f);
    normalLine->SetColorGradient(engine::Gradient({{glm::vec3(1.0f), 0.0f}, {glm::vec3(1.0f), 1.0f}},
                                                  {{0.95f, 0.0f}, {0.7f, 0.6f}, {0.15f, 1.0f}}));
    GameObject* boosterObject = Child("BoosterLine", lineObject->GetTransform(), glm::vec3(0.0f));
    auto* boosterLine = boosterObject->AddComponent<engine::LineRenderer>();
    boosterLine->SetWidth(0.16f, 0.08f);
    auto* aiming = lineObject->AddComponent<AimingLine>();
    aiming->SetLineRenderers(normalLine, boosterLine);
    parts.aimingLine = lineObject;

    GameObject* zoneObject = Child("DeathZone", root, glm::vec3(0.0f));
    const float areaWidth = 2.0f * W, areaDepth = D;
    // The zones stack downwards from the death line: with deathLineY 8, dangerHeight 1 and
    // warningHeight 2, danger starts at 7 and warning at 5. Neighbours share an edge, so there is
    // no gap between them. wallHeight must be above deathLineY, or the dead area has no height.
    const float line = c.deathLineY, danger = line - c.dangerHeight, warning = danger - c.warningHeight;
    auto* dead = Area("DeadArea", zoneObject->GetTransform(), line, c.wallHeight, areaWidth, areaDepth);
    auto* dangerArea = Area("DangerArea", zoneObject->GetTransform(), danger, line, areaWidth, areaDepth);
    auto* warningArea = Area("WarningArea", zoneObject->GetTransform(), warning, danger, areaWidth, areaDepth);
    auto* deathZone = zoneObject->AddComponent<DeathZone>();
    deathZone->SetZones(dead, dangerArea, warningArea);
    // C++ leaves open which of these two calls runs first, so the order of the two children under
    // DeathZone is not fixed. Both lines are made at y 0, and the height goes to the zone
    // separately.
    deathZone->SetLines(Line("WarningLine", zoneObject->GetTransform(), W, looks.warning),
                        Line("DangerLine", zoneObject->GetTransform(), W, looks.danger));
    deathZone->SetDeathTime(c.deathTime);
    deathZone->SetGraceTime(c.deathGraceTime);
    deathZone->SetOffsetVisualPosY(c.deathLineY);
    parts.deadZone = deathZone;

    // This component is added last because it needs the aiming line and the death zone made above.
    auto* shooter = shooterObject->AddComponent<Shooter>();
    shooter->SetAimingLine(aiming);
    shooter->SetDeathZone(deathZone);
    parts.shooter = shooter;
}

Looks MakeLooks(const BoardTemplateConfig& c) {
    Looks looks;
    looks.wall = Lit(ParseColor(c.wallColor, {0.96f, 0.95f, 1.0f, 1.0f}), 0.3f, 0.1f);
    const glm::vec4 panel = ParseColor(c.panelColor, {0.18f, 0.13f, 0.34f, 1.0f});
    looks.panel = Lit(panel, 0.1f, 0.05f);
    // Only the colour is darkened; scaling the whole vector would lower the alpha to 0.8 as well.
    looks.dark = Lit(glm::vec4(glm::vec3(panel) * 0.8f, 1.0f), 0.1f, 0.05f);
    looks.backdrop = Material::Create("Unlit", "Backdrop");
    looks.backdrop->SetRenderQueue(engine::RenderQueue::Background);
    looks.backgroundBottom = ParseColor(c.backgroundBottom, {0.23f, 0.19f, 0.47f, 1.0f});
    looks.backgroundTop = ParseColor(c.backgroundTop, {0.47f, 0.71f, 0.93f, 1.0f});
    looks.warning = ParseColor(c.warningLineColor, {1.0f, 0.82f, 0.4f, 1.0f});
    looks.danger = ParseColor(c.dangerLineColor, {1.0f, 0.35f, 0.43f, 1.0f});
    return looks;
}

}  // namespace

std::shared_ptr<const BoardBackgrounds> BoardTemplate::Backgrounds(const BoardTemplateConfig& config) {
    auto backgrounds = std::make_shared<BoardBackgrounds>();
    // Each look: the walls' material, then the back panel's and the backdrop's (left out when the look keeps the
    // board's own).
    for (const BoardBackgroundLook& look : config.backgrounds) {
        BoardBackgrounds::Materials materials{Lit(ParseColor(look.wallColor, {0.96f, 0.95f, 1.0f, 1.0f}), 0.3f, 0.1f)};
        // Either setting brings in both materials, so a list has one entry or three and the places
        // stay fixed: 0 walls, 1 panel, 2 backdrop. What the look leaves out is filled with the
        // board's panel colour or a white tint.
        if (!look.panelColor.empty() || !look.backdropTint.empty()) {
            const glm::vec4 panel = ParseColor(look.panelColor.empty() ? config.panelColor : look.panelColor,
                                               {0.18f, 0.13f, 0.34f, 1.0f});
            materials.push_back(Lit(panel, 0.1f, 0.05f));
            auto backdrop = Material::Create("Unlit", "Backdrop");
            backdrop->SetRenderQueue(engine::RenderQueue::Background);
            backdrop->SetColor(look.backdropTint.empty() ? glm::vec4(1.0f) : ParseColor(look.backdropTint, glm::vec4(1.0f)));
            materials.push_back(backdrop);
        }
        backgrounds->Add(look.id, std::move(materials));
    }
    // Without any look in the config, one entry under id 1 is made from the board's own wall
    // colour, so First does not give null on the result.
    if (!backgrounds->First()) backgrounds->Add(1, {Lit(ParseColor(config.wallColor, glm::vec4(1.0f)), 0.3f, 0.1f)});
    return backgrounds;
}

Level* BoardTemplate::Build(const BoardTemplateConfig& config, Transform* parent) {
    const Looks looks = MakeLooks(config);
    BoardAnimationShape shape;
    // The clips must use the same hole width as the meshes, or the lids would slide to the wrong
    // places; the other values keep their defaults.
    shape.holeHalfWidth = config.holeHalfWidth;

    GameObject* root = GameObject::Create("LevelTemplate");
    // Switched off first, so that nothing of the template wakes up or enters the physics world.
    root->SetActive(false);
    if (parent) root->GetTransform().SetParent(parent, false);
    Transform& t = root->GetTransform();
    LevelParts parts;
    BuildShell(config, looks, t, parts);
    BuildFloors(config, looks, t, parts);
    BuildBridgeAndHoles(config, looks, shape, t, parts);
    BuildShooterAndDeathZone(config, looks, t, parts);

    // By now the children exist, so Level gets its parts complete. The root is still off when the
    // level is returned, and switching it on is left to the caller.
    auto* level = root->AddComponent<Level>();
    level->SetParts(std::move(parts));
    level->SetBackgrounds(Backgrounds(config));
    return level;
}

}  // namespace Tierfall
