/*
 * Builds the daily reward screen and the spinning wheel screen in code, creating their objects and
 * filling the component fields that a scene would otherwise set. Both start from the same dimmed,
 * inactive screen object and the same card with a header. The wheel is a small 3D stage of its
 * own: a camera renders it into a texture, and the card shows that texture as a picture. The
 * builders only assemble and connect; the screens they return stay inactive until someone shows
 * them.
 */
#include "game/screens/MetaScreensBuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/base/Layers.h"
#include "game/data/Strings.h"
#include "game/frame/UICountdown.h"
#include "game/meta/DailyRewardManager.h"
#include "game/screens/DailyRewardScreen.h"
#include "game/screens/ScreenButtons.h"
#include "game/screens/SpinningWheel3d.h"
#include "game/screens/SpinningWheelScreen.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/RvButton.h"
#include "game/ui/UiButton.h"
#include "game/ui/UiTransitionFade.h"
#include "game/ui/UiWidgets.h"

namespace Tierfall {

namespace {

using engine::GameObject;
using UiWidgets::BOTTOM;
using UiWidgets::CENTER;
using UiWidgets::Label;
using UiWidgets::Panel;
using UiWidgets::TOP;
const glm::vec4 kWhite(1.0f);

// Makes the common base of a screen: a full-size object, a dim layer over everything behind it,
// and the component T. The object is switched off before T is added and is not switched on here,
// so callers can still fill T's fields after this returns and before the screen is first active.
template <class T>
T* MetaScreenObject(const std::string& name, GameObject* parent, const ScreensConfig& c) {
    GameObject* go = engine::CreateUiObject(name, parent);
    go->GetComponent<engine::RectTransform>()->FillParent();
    go->SetActive(false);
    GameObject* dim = engine::CreateUiObject(name + "Dim", go);
    dim->GetComponent<engine::RectTransform>()->FillParent();
    dim->AddComponent<engine::Image>()->SetColor(c.dimColor);
    T* screen = go->AddComponent<T>();
    // Each screen gets a fade object of its own, so two screens never share the state of one
    // running transition.
    screen->_transition = std::make_shared<UiPackage::UiTransitionFade>(c.fadeDuration);
    return screen;
}

// Builds the card and its coloured header, and returns the card as the parent for the contents.
// The header panel has rounded corners all round; the square strip of 70 along its bottom covers
// the lower two, so the header meets the card in a straight line. The title starts empty and takes
// its text from titleKey.
GameObject* MetaCard(const std::string& name, GameObject* parent, glm::vec2 size, const std::string& titleKey,
                 const glm::vec4& header, const ScreensConfig& c) {
    GameObject* card = Panel(name, parent, CENTER, size, {0, 0}, c.panelColor, 70);
    GameObject* top = Panel(name + "Header", card, TOP, {size.x, 190}, {0, 0}, header, 70);
    Panel(name + "HeaderBase", top, BOTTOM, {size.x, 70}, {0, 0}, header, 0);
    Localize(Label(name + "Title", top, "", CENTER, {size.x - 60, 140}, {0, 4}, 96, kWhite,
                   UiWidgets::Shade(header, 0.55f), 5), titleKey);
    return card;
}

UiWidgets::ButtonLook MetaLook(const glm::vec4& color, float fontSize = 68.0f) {
    return ScreenButtons::Look(color, fontSize);
}


// Keeps decoration from catching taps. The object must carry an Image, because the component is
// used without a check.
engine::Image* MetaNoRaycast(GameObject* go) {
    auto* image = go->GetComponent<engine::Image>();
    image->SetRaycastTarget(false);
    return image;
}

// Stacks one tile from back to front: outline, face, number, icons, amount and the collected
// cover. The face is 16 smaller than the outline, which leaves a frame of 8 on each side, so
// recolouring _outline changes the frame alone. The cover is added last because it has to lie over
// the rest of the tile.
DailyItem* BuildDayTile(GameObject* parent, int index, glm::vec2 pos, glm::vec2 size, const ScreensConfig& c) {
    const std::string name = "DailyItem" + std::to_string(index);
    GameObject* outline = Panel(name, parent, CENTER, size, pos, c.headerColor, 34);
    auto* item = outline->AddComponent<DailyItem>();
    item->_outline = MetaNoRaycast(outline);
    MetaNoRaycast(Panel(name + "Face", outline, CENTER, size - glm::vec2(16, 16), {0, 0}, c.panelColor, 28));
    item->_dayNumber = Label(name + "Day", outline, "", TOP, {size.x, 60}, {0, -12}, 42, c.inkColor);
    // Up to three icons side by side: coins and the two boosters.
    for (int k = 0; k < 3; ++k) {
        // The centres lie at -50, 0 and 50, the same step as DailyItem's default _iconSpacing; at
        // 64 wide, neighbours overlap by 14.
        GameObject* icon = Panel(name + "Icon" + std::to_string(k), outline, CENTER, {64, 64},
                                 {-50.0f + 50.0f * static_cast<float>(k), 6}, c.goldColor, 32);
        item->_rewardIcons.emplace_back(MetaNoRaycast(icon));
    }
    item->_rewardText = Label(name + "Amount", outline, "", BOTTOM, {size.x, 64}, {0, 14}, 50, kWhite,
                              UiWidgets::Shade(c.headerColor, 0.55f), 4);
    GameObject* collected = Panel(name + "Collected", outline, CENTER, size - glm::vec2(16, 16), {0, 0},
                                  {0.28f, 0.78f, 0.42f, 0.82f}, 28);
    MetaNoRaycast(collected);
    Localize(Label(name + "CollectedLabel", collected, "", CENTER, {size.x, 70}, {0, 0}, 50, kWhite,
                   {0.12f, 0.40f, 0.2f, 1.0f}, 4), "daily.collected");
    item->_collectedIcon = collected->GetComponent<engine::Image>();
    // The config's gold and header colour replace DailyItem's defaults, and the green for past
    // days matches the collected cover.
    item->_currentDayColor = c.goldColor;
    item->_previousDaysColor = {0.28f, 0.78f, 0.42f, 1.0f};
    item->_nextDaysColor = c.headerColor;
    // Half the tile's height plus 18: a tile 250 high gives 143, which is 18 above its top edge
    // when measured from its centre.
    item->_pointerOffset = {0.0f, size.y * 0.5f + 18.0f, 0.0f};
    return item;
}

// A prize model: a disc, a ball or a box in the prize's colour, with its amount label under it.
GameObject* PrizeModel(const std::string& name, GameObject* parent, std::shared_ptr<engine::Mesh> mesh,
                       const glm::vec3& scale, const glm::quat& rotation, const glm::vec4& color) {
    GameObject* root = GameObject::Create(name);
    root->GetTransform().SetParent(&parent->GetTransform(), false);
    GameObject* body = GameObject::Create(name + "Body");
    body->GetTransform().SetParent(&root->GetTransform(), false);
    // Rotation and scale go on the body and not on the root, so the amount label, a sibling of the
    // body, is neither tilted nor stretched with it.
    body->GetTransform().SetLocalRotation(rotation);
    body->GetTransform().SetLocalScale(scale);
    body->AddComponent<engine::MeshFilter>(std::move(mesh));
    auto material = engine::Material::Create("Standard", name);
    material->SetColor(color);
    material->SetFloat("_Glossiness", 0.7f);
    body->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    GameObject* label = GameObject::Create(name + "Amount");
    label->GetTransform().SetParent(&root->GetTransform(), false);
    label->GetTransform().SetLocalPosition({0.0f, -0.42f, -0.3f});
    label->GetTransform().SetLocalScale({0.5f, 0.3f, 1.0f});
    label->AddComponent<engine::MeshFilter>(engine::Primitives::Quad(1.0f, 1.0f));
    auto* labelRenderer = label->AddComponent<engine::MeshRenderer>();
    // The label has a material of its own for each model, and its renderer is handed to
    // SpinningWheelReward below as the place for the amount.
    labelRenderer->SetSharedMaterial(engine::Material::Create("Sprites/Default", name + "Amount"));
    auto* reward = root->AddComponent<SpinningWheelReward>();
    reward->_amountLbl = labelRenderer;
    return root;
}

// A slice of the disc: a fan from the centre over `degrees`, pointing up.
std::shared_ptr<engine::Mesh> Wedge(float radius, float degrees, const glm::vec4& color) {
    auto mesh = std::make_shared<engine::Mesh>();
    std::vector<glm::vec3> vertices{{0, 0, 0}};
    std::vector<glm::vec3> normals{{0, 0, -1}};
    std::vector<glm::vec4> colors{color};
    std::vector<uint32_t> indices;
    constexpr int steps = 10;
    for (int k = 0; k <= steps; ++k) {
        // The angle runs from minus half to plus half of the wedge: for 44 degrees it goes from
        // -22 to 22 in ten steps of 4.4.
        const float a = glm::radians(-degrees * 0.5f + degrees * static_cast<float>(k) / steps);
        // This is the point (0, radius) turned by a about +z, the same sense in which BuildStage
        // turns the slices.
        vertices.push_back({-radius * std::sin(a), radius * std::cos(a), 0.0f});
        normals.push_back({0, 0, -1});
        colors.push_back(color);
        // Vertex 0 is the centre, so arc point k is vertex k + 1 and the first triangle is 0, 2,
        // 1. Naming the later arc point before the earlier one makes the triangle face -z, like
        // the stored normals. Nothing is added at k = 0, which has no earlier point to join.
        if (k > 0) indices.insert(indices.end(), {0u, static_cast<uint32_t>(k + 1), static_cast<uint32_t>(k)});
    }
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetColors(std::move(colors));
    mesh->SetIndices(std::move(indices));
    mesh->RecalculateBounds();
    return mesh;
}

// Adds one visible part at a position local to its parent. The material is shared and not copied,
// so a later change to it shows on every part that was given the same one.
GameObject* WheelMeshChild(const std::string& name, GameObject* parent, std::shared_ptr<engine::Mesh> mesh,
                      const std::shared_ptr<engine::Material>& material, const glm::vec3& localPosition) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform().SetParent(&parent->GetTransform(), false);
    go->GetTransform().SetLocalPosition(localPosition);
    go->AddComponent<engine::MeshFilter>(std::move(mesh));
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    return go;
}

// Makes a new material on each call, so recolouring one part of the wheel leaves the others alone.
std::shared_ptr<engine::Material> WheelLit(const glm::vec4& color, float glossiness = 0.4f) {
    auto material = engine::Material::Create("Standard", "Wheel");
    material->SetColor(color);
    material->SetFloat("_Glossiness", glossiness);
    return material;
}

constexpr float kRadius = 2.0f;
// Distance from the wheel's centre to a prize, 1.24 here. The slices and both highlights use it,
// which is what puts a highlight over the slice at the top.
constexpr float kPrizeRadius = 0.62f * kRadius;
// Far from the column of boards, so that the game camera never sees it and nothing of play touches it.
const glm::vec3 kStagePosition{1000.0f, 0.0f, 0.0f};

// Carries the parts of the stage that the screen needs to know. The pointers do not own anything:
// the objects live in the hierarchy under the stage root.
struct Stage {
    SpinningWheel3d* wheel = nullptr;
    engine::Camera* camera = nullptr;
    std::vector<GameObject*> models;  // coins, booster 1, booster 2, several
};

// Builds the wheel with its own camera, which draws into target. sliceCount must be at least 1
// because the full circle is divided by it. The root is inactive from the start and is left so.
Stage BuildStage(int sliceCount, const std::shared_ptr<engine::RenderTexture>& target) {
    Stage stage;
    GameObject* root = GameObject::Create("SpinningWheelStage");
    root->SetActive(false);
    root->GetTransform().SetPosition(kStagePosition);
    auto* wheel3d = root->AddComponent<SpinningWheel3d>();
    stage.wheel = wheel3d;

    GameObject* cameraObject = GameObject::Create("SpinningWheelCamera");
    cameraObject->GetTransform().SetParent(&root->GetTransform(), false);
    cameraObject->GetTransform().SetLocalPosition({0.0f, 0.15f, -10.5f});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // At a distance of 10.5 a view of 30 degrees reaches about 2.8 up and down, since 10.5 *
    // tan(15) = 2.81. That takes in the rim, whose radius is 2.2, and the pin, whose upper end is
    // at 2.33.
    camera->SetFieldOfView(30.0f);
    camera->SetClipPlanes(1.0f, 30.0f);
    // The camera draws this one layer, so any part of the stage on another layer would be missing
    // from the picture; the loop at the end of this function sets it.
    camera->SetCullingMask(1u << Layers::UI_INT);
    camera->SetBackgroundColor({0.99f, 0.96f, 0.92f, 1.0f});
    camera->SetTargetTexture(target);
    camera->SetDepth(-10.0f);
    stage.camera = camera;

    // The rim and the disc behind the slices.
    WheelMeshChild("WheelRim", root, engine::Primitives::Cylinder(kRadius * 1.1f, 0.3f, 48), WheelLit({0.45f, 0.30f, 0.78f, 1.0f}),
              {0.0f, 0.0f, 0.18f})
        ->GetTransform()
        .SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));

    // Only this child is meant to turn. It holds the slices and the pegs, while the rim, the hub,
    // the pin and the highlights hang on the root and stay in place.
    GameObject* wheel = GameObject::Create("Wheel");
    wheel->GetTransform().SetParent(&root->GetTransform(), false);
    auto* wheelBody = wheel->AddComponent<engine::Rigidbody>();
    // A kinematic body is moved by code and not by forces; the pegs' colliders, on children of
    // this object, move along with it.
    wheelBody->SetIsKinematic(true);
    wheelBody->SetUseGravity(false);
    wheel3d->_wheel = &wheel->GetTransform();

    const glm::vec4 colors[] = {{1.0f, 0.78f, 0.28f, 1.0f}, {0.36f, 0.62f, 0.98f, 1.0f}, {0.96f, 0.46f, 0.44f, 1.0f},
                                {0.40f, 0.82f, 0.52f, 1.0f}};
    const float slice = 360.0f / static_cast<float>(sliceCount);
    for (int i = 0; i < sliceCount; ++i) {
        // Slice i is centred i slices round from the top. With 8 slices each takes 45 degrees, so
        // slice 2 sits at 90, and turning the wheel by -90 brings it under the pin.
        const glm::quat turn = glm::angleAxis(glm::radians(slice * static_cast<float>(i)), glm::vec3(0, 0, 1));
        GameObject* go = GameObject::Create("Slice" + std::to_string(i));
        go->GetTransform().SetParent(&wheel->GetTransform(), false);
        go->GetTransform().SetLocalRotation(turn);
        // The slice's origin is the prize's spot and not the wheel's centre: for slice 2 of 8 that
        // is (-1.24, 0, -0.05). Its local y axis points outward, so whatever is attached to it
        // stands upright when the slice is at the top.
        go->GetTransform().SetLocalPosition(turn * glm::vec3(0.0f, kPrizeRadius, -0.05f));
        auto* sliceComponent = go->AddComponent<SpinningWheelSlice>();
        wheel3d->_slices.emplace_back(sliceComponent);
        auto unlit = engine::Material::Create("Standard", "Slice");
        unlit->SetColor(kWhite);
        unlit->SetFloat("_Glossiness", 0.2f);
        // Moving the wedge back by kPrizeRadius puts its tip on the wheel's centre again. The
        // degree taken off its width leaves a thin gap between neighbours. The colour is in the
        // wedge's vertices, while the material is plain white.
        WheelMeshChild("Wedge", go, Wedge(kRadius, slice - 1.0f, colors[i % 4]), unlit, {0.0f, -kPrizeRadius, 0.04f});
        // A peg on the border to the next slice.
        const glm::quat pegTurn = glm::angleAxis(glm::radians(slice * (static_cast<float>(i) + 0.5f)), glm::vec3(0, 0, 1));
        // Half a slice further on, so with 8 slices the first peg stands at 22.5 degrees. It is a
        // child of the wheel and not of a slice, as it belongs to two of them.
        GameObject* peg = WheelMeshChild("Peg" + std::to_string(i), wheel, engine::Primitives::Sphere(0.09f, 10, 6),
                                    WheelLit(kWhite, 0.8f), pegTurn * glm::vec3(0.0f, kRadius * 0.98f, -0.1f));
        peg->AddComponent<engine::SphereCollider>()->SetRadius(0.09f);
    }
    WheelMeshChild("Hub", root, engine::Primitives::Sphere(0.32f, 16, 8), WheelLit({1.0f, 0.86f, 0.3f, 1.0f}, 0.8f),
              {0.0f, 0.0f, -0.15f});

    // The pin hangs over the top of the wheel and swings about its upper end.
    GameObject* pin = GameObject::Create("Pin");
    pin->GetTransform().SetParent(&root->GetTransform(), false);
    pin->GetTransform().SetLocalPosition({0.0f, kRadius * 1.16f, -0.1f});
    auto* pinBody = pin->AddComponent<engine::Rigidbody>();
    pinBody->SetUseGravity(false);
    pinBody->SetIsKinematic(true);
    pinBody->SetAngularDrag(2.0f);
    // With the position and the turns about x and y frozen, the pin can only swing in the plane of
    // the wheel.
    pinBody->SetConstraints(engine::RigidbodyConstraints::FreezePosition | engine::RigidbodyConstraints::FreezeRotationX |
                            engine::RigidbodyConstraints::FreezeRotationY);
    // The box hangs below the pivot at 2.32 and reaches from 2.33 down to 1.91. A peg at the top
    // spans 1.87 to 2.05, so the two overlap and a passing peg meets the pin; moving either one
    // outward or inward can lose that contact.
    GameObject* pinShape = WheelMeshChild("PinShape", pin, engine::Primitives::Box({0.16f, 0.42f, 0.16f}),
                                     WheelLit({0.92f, 0.22f, 0.28f, 1.0f}, 0.7f), {0.0f, -0.2f, 0.0f});
    pinShape->AddComponent<engine::BoxCollider>()->SetSize({0.16f, 0.42f, 0.16f});
    wheel3d->_pin = pin->AddComponent<FortuneWheelPin>();

    // The winning slice ends under the pin: its highlight waits there.
    auto glow = engine::Material::Create("Particles/Additive", "WheelGlow");
    glow->SetColor({1.0f, 0.9f, 0.4f, 0.8f});
    GameObject* reward = WheelMeshChild("SliceHighlightReward", root, engine::Primitives::Sphere(0.62f, 20, 10), glow,
                                   {0.0f, kPrizeRadius, -0.2f});
    // Squashed in depth, the sphere becomes a flat disc: 0.62 * 0.2 gives 0.124 to each side.
    reward->GetTransform().SetLocalScale({1.0f, 1.0f, 0.2f});
    wheel3d->_sliceHighligthReward = reward;
    auto soft = engine::Material::Create("Particles/Alpha", "WheelMark");
    soft->SetColor({1.0f, 1.0f, 1.0f, 0.25f});
    GameObject* mark = WheelMeshChild("SliceHighlight", root, engine::Primitives::Sphere(0.55f, 20, 10), soft,
                                 {0.0f, kPrizeRadius, -0.2f});
    mark->GetTransform().SetLocalScale({1.0f, 1.0f, 0.1f});
    wheel3d->_sliceHighligth = mark;

    // The prize models the slices copy: coins, the two boosters, and a box for a prize of several kinds.
    GameObject* models = GameObject::Create("PrizeModels");
    models->GetTransform().SetParent(&root->GetTransform(), false);
    // Only the parent is switched off. The models stay hidden as templates, while a copy placed
    // under an active parent is visible without being switched on itself.
    models->SetActive(false);
    // A quarter turn about x points the cylinder's axis at the camera, so the coin shows its round
    // face and not its edge.
    const glm::quat faceCamera = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
    stage.models.push_back(PrizeModel("CoinsPrize", models, engine::Primitives::Cylinder(0.5f, 0.12f, 24),
                                      glm::vec3(0.62f), faceCamera, {1.0f, 0.80f, 0.20f, 1.0f}));
    // The boosters take their colours from DailyItem::IconColor, so both screens draw them from
    // one source.
    stage.models.push_back(PrizeModel("Booster1Prize", models, engine::Primitives::Sphere(0.5f), glm::vec3(0.52f),
                                      engine::kNoRotation, DailyItem::IconColor(CurrencyType::Booster1)));
    stage.models.push_back(PrizeModel("Booster2Prize", models, engine::Primitives::Sphere(0.5f), glm::vec3(0.52f),
                                      engine::kNoRotation, DailyItem::IconColor(CurrencyType::Booster2)));
    stage.models.push_back(PrizeModel("BundlePrize", models, engine::Primitives::RoundedBox(glm::vec3(1.0f), 0.12f),
                                      glm::vec3(0.5f), glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 1, 0)),
                                      {0.86f, 0.40f, 0.92f, 1.0f}));
    // Visits every descendant with an explicit stack. It has to come after the last part is
    // created, because an object added later would not get the layer.
    for (engine::Transform* child : root->GetTransform().Children()) {
        std::vector<engine::Transform*> stack{child};
        while (!stack.empty()) {
            engine::Transform* t = stack.back();
            stack.pop_back();
            t->GetGameObject().SetLayer(Layers::UI_INT);
            for (engine::Transform* c : t->Children()) stack.push_back(c);
        }
    }
    // The walk starts at the children, so the root is set separately.
    root->SetLayer(Layers::UI_INT);
    return stage;
}

}  // namespace

// Lays the tiles out in centred rows of four, from the top of the card down, and puts the two
// buttons under them. The card's height follows the number of rows.
DailyRewardScreen* BuildDailyRewardScreen(GameObject* screensParent, const ScreensConfig& c, DailyRewardManager* manager,
                                          int numberOfDays) {
    auto* screen = MetaScreenObject<DailyRewardScreen>("DailyRewardScreen", screensParent, c);
    screen->_dailyRewardManager = manager;
    // Zero or a negative number still gives one tile, so the layout below always has a row.
    const int days = std::max(numberOfDays, 1);
    const int perRow = 4;
    // Rounds up: 7 days give (7 + 3) / 4 = 2 rows.
    const int rows = (days + perRow - 1) / perRow;
    const glm::vec2 tile(196, 250);
    const float gap = 18.0f;
    // Header, a margin, 310 for each row, and the room for the buttons: two rows give 190 + 60 +
    // 620 + 420 = 1290.
    const glm::vec2 cardSize(900.0f, 190.0f + 60.0f + static_cast<float>(rows) * (tile.y + 60.0f) + 420.0f);
    GameObject* card = MetaCard("DailyRewardCard", &screen->GetGameObject(), cardSize, "daily.title", c.headerColor, c);
    for (int i = 0; i < days; ++i) {
        const int row = i / perRow;
        // The last row may be shorter: of 7 days it holds 3.
        const int inRow = std::min(perRow, days - row * perRow);
        // Centres the row on the card. Four tiles stand at -321, -107, 107 and 321, and three at
        // -214, 0 and 214.
        const float x = (static_cast<float>(i % perRow) - (static_cast<float>(inRow) - 1.0f) * 0.5f) * (tile.x + gap);
        // Measured from the card's centre: with two rows the first lies at 645 - 190 - 80 - 125 =
        // 250 and the second 310 lower, at -60. The space under the last row comes to 460 for any
        // number of rows, which is what the buttons' fixed positions rely on.
        const float y = cardSize.y * 0.5f - 190.0f - 80.0f - tile.y * 0.5f - static_cast<float>(row) * (tile.y + 60.0f);
        screen->_dailyItemList.emplace_back(BuildDayTile(card, i, {x, y}, tile, c));
    }
    // Today's tab over the current tile.
    GameObject* pointer = Panel("TodayPointer", card, CENTER, {150, 52}, {0, 0}, c.goldColor, 26);
    MetaNoRaycast(pointer);
    Localize(Label("TodayLabel", pointer, "", CENTER, {150, 52}, {0, 2}, 36, kWhite, {0.55f, 0.33f, 0.05f, 1.0f}, 3),
             "daily.today");
    screen->_pointer = pointer;
    // Unlike the claim button it gets an empty caption and no text key, so its text has to be set
    // later.
    screen->_rvButton = UiWidgets::PillButton<UiPackage::RvButton>("DailyRvButton", card, BOTTOM, {640, 150},
                                                                   {0, 230}, "", MetaLook(c.blueColor, 62));
    screen->_buttonClaim = ScreenButtons::KeyedButton<UiPackage::UiButton>("DailyClaimButton", card, BOTTOM, {480, 130}, {0, 70},
                                                            "daily.claim", MetaLook(c.greenColor));
    return screen;
}

// Connects three things: the card, the stage whose camera fills the texture, and the picture on
// the card that shows it. All the buttons are created here, and choosing which of them to show is
// left to the screen.
SpinningWheelScreen* BuildSpinningWheelScreen(GameObject* screensParent, const ScreensConfig& c, int slices) {
    auto* screen = MetaScreenObject<SpinningWheelScreen>("SpinningWheelScreen", screensParent, c);
    const glm::vec2 cardSize(900, 1480);
    GameObject* card = MetaCard("SpinningWheelCard", &screen->GetGameObject(), cardSize, "wheel.title", c.headerColor, c);

    // Sharp enough at the picture's size; a larger or multisampled target costs every frame the wheel shows.
    auto target = std::make_shared<engine::RenderTexture>(512, 512, 24, 2);
    // At least two slices, which also keeps the division in BuildStage away from zero.
    Stage stage = BuildStage(std::max(slices, 2), target);
    screen->_spinningWheel3d = stage.wheel;
    screen->_wheelCamera = stage.camera;
    // Keeps the order of BuildStage: coins, booster 1, booster 2, then the box for several kinds.
    for (GameObject* model : stage.models) screen->_prizeModels.emplace_back(model);
    GameObject* picture = engine::CreateUiObject("WheelPicture", card);
    // Square like the texture, so the wheel stays round.
    picture->GetComponent<engine::RectTransform>()->Place(CENTER, {760, 760}, {0, 170});
    auto* image = picture->AddComponent<engine::RawImage>();
    image->SetTexture(target);
    // A render target's rows start at the bottom.
    image->SetUvRect({0.0f, 1.0f}, {1.0f, 0.0f});
    image->SetRaycastTarget(false);
    screen->_wheelPicture = picture->GetComponent<engine::RectTransform>();

    // The countdown to the next free spin, where the spin button stands while it runs.
    GameObject* countdownBox = Panel("WheelCountdown", card, BOTTOM, {640, 150}, {0, 380}, {0.97f, 0.90f, 0.78f, 1.0f}, 40);
    Localize(Label("WheelCountdownCaption", countdownBox, "", TOP, {620, 60}, {0, -10}, 40, c.inkColor),
             "wheel.next_spin");
    // Plain text without Localize, because the countdown below takes this label as its display.
    engine::Text* time = Label("WheelCountdownLabel", countdownBox, Strings::Get("wheel.idle"), BOTTOM, {620, 80},
                               {0, 8}, 62, c.goldColor, {0.55f, 0.33f, 0.05f, 1.0f}, 4);
    auto* countdown = countdownBox->AddComponent<TovPackages::TimerUtils::UICountdown>();
    countdown->_buttonKey = "SpinningWheelScreen";
    countdown->_saveThisCountdown = false;
    countdown->_countdownType = TovPackages::TimerUtils::CountdownType::HOURS_MINUTES_N_SECONDS;
    countdown->_countdownDisplayText = time;
    screen->_countdown = countdown;

    screen->_spinButton = ScreenButtons::KeyedButton<UiPackage::UiButton>("WheelSpinButton", card, BOTTOM, {520, 160}, {0, 375},
                                                           "wheel.spin", MetaLook(c.greenColor, 80));
    // This button and the claim button after it have the same size and place, so only one of them
    // can be shown at a time.
    screen->_spinAgainButton = ScreenButtons::KeyedButton<UiPackage::RvButton>("WheelSpinAgainButton", card, BOTTOM, {620, 130},
                                                                {0, 215}, "wheel.spin_again", MetaLook(c.blueColor, 56));
    screen->_rvButton = ScreenButtons::KeyedButton<UiPackage::RvButton>("WheelClaimRvButton", card, BOTTOM, {620, 130}, {0, 215},
                                                         "wheel.claim_rv", MetaLook(c.blueColor, 56));
    screen->_spinAgainNoThanksButton = ScreenButtons::KeyedButton<UiPackage::UiButton>(
        "WheelNoThanksButton", card, BOTTOM, {420, 110}, {0, 70}, "wheel.no_thanks", MetaLook({0.62f, 0.58f, 0.70f, 1.0f}, 52));
    // Anchored to the card's top right corner; the negative offsets move it inward.
    screen->_cancelButton = ScreenButtons::KeyedButton<UiPackage::UiButton>("WheelCloseButton", card, {1.0f, 1.0f}, {120, 120},
                                                             {-30, -35}, "wheel.close", MetaLook(c.redColor, 30));
    return screen;
}

}  // namespace Tierfall
