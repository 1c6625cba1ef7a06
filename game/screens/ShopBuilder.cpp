/*
 * Builds the shop in code: the screen with its tabs, scrolling grid and payment buttons, the 3D
 * stage for the preview, and the wheel and new-item panels laid over the card. The stage is a
 * scene object far from the board; its camera draws into a texture that both the shop card and the
 * new-item panel display. Grid cells are not made here but by a template function handed to the
 * screen. Separately, MakeShopIcons photographs small temporary models to give an icon to each
 * item that has none.
 */
#include "game/screens/ShopBuilder.h"

#include <cmath>
#include <memory>
#include <string>

#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/base/Layers.h"
#include "game/base/Tags.h"
#include "game/board/PiecesData.h"
#include "game/board/render/BallMaterial.h"
#include "game/meta/ShopSystem.h"
#include "game/presentation/CameraTextureGenerator.h"
#include "game/screens/ScreenButtons.h"
#include "game/screens/ScreensConfig.h"
#include "game/screens/Shop3DScreen.h"
#include "game/screens/ShopNewItemScreen.h"
#include "game/screens/ShopScreen.h"
#include "game/screens/ShopSpinningWheel.h"
#include "game/screens/SkinVisual.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/RvButton.h"
#include "game/ui/UiButton.h"
#include "game/ui/UiTransitionFade.h"
#include "game/ui/UiWidgets.h"

namespace Tierfall {

namespace {

using UiWidgets::BOTTOM;
using UiWidgets::CENTER;
using UiWidgets::Label;
using UiWidgets::Panel;
using UiWidgets::PillButton;
using UiWidgets::TOP;
const glm::vec4 SHOP_WHITE(1.0f);

// Off the board's column, where nothing of the game is: the preview tray and the icon camera.
const glm::vec3 PREVIEW_STAGE(400.0f, 0.0f, 0.0f);
const glm::vec3 ICON_STAGE(-400.0f, 0.0f, 0.0f);
// The same 720 by 300 as the views that show the texture, so the picture is not stretched; change
// them together.
constexpr int PREVIEW_TEXTURE_W = 720, PREVIEW_TEXTURE_H = 300;

UiWidgets::ButtonLook ShopLook(const glm::vec4& color, float fontSize = 64.0f) {
    return ScreenButtons::Look(color, fontSize);
}

// Pictures drawn by a camera (the preview, the icons) hold their rows bottom first; the interface draws a
// texture top first, so these are shown with v running down.
void FlipRows(engine::RawImage& image) { image.SetUvRect({0.0f, 1.0f}, {1.0f, 0.0f}); }

// For decorations: touches pass through them to the tile or button underneath. An object without
// an Image is left as it is.
void NoTouch(engine::GameObject* go) {
    if (auto* image = go->GetComponent<engine::Image>()) image->SetRaycastTarget(false);
}

// For scene objects, not interface ones. The position is set after the parent and counts from it;
// without a parent it is a world position.
engine::GameObject* Child(const std::string& name, engine::GameObject* parent, const glm::vec3& localPosition) {
    engine::GameObject* go = engine::GameObject::Create(name);
    if (parent) go->GetTransform().SetParent(&parent->GetTransform(), false);
    go->GetTransform().SetLocalPosition(localPosition);
    return go;
}

engine::MeshRenderer* AddMesh(engine::GameObject& go, std::shared_ptr<engine::Mesh> mesh,
                              std::shared_ptr<engine::Material> material) {
    go.AddComponent<engine::MeshFilter>(std::move(mesh));
    auto* renderer = go.AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(std::move(material));
    return renderer;
}

// Used for the tray and also as the back panel of a background's icon when the background has no
// material for one.
std::shared_ptr<engine::Material> Lit(const glm::vec4& color) {
    auto material = engine::Material::Create("Standard", "ShopTray");
    material->SetColor(color);
    material->SetFloat("_Glossiness", 0.3f);
    material->SetFloat("_Rim", 0.1f);
    return material;
}

// The tray the preview balls settle in, and the camera that draws it into the screen.
struct PreviewParts {
    engine::GameObject* root = nullptr;
    engine::Transform* ballTarget = nullptr;
    engine::Transform* overlayTarget = nullptr;
    std::vector<engine::ObjRef<engine::MeshRenderer>> walls;
    std::shared_ptr<engine::RenderTexture> texture;
};

// Builds the stage inactive, so its camera and colliders do nothing until Shop3DScreen::Show
// switches the root on. The returned parts are what the screens need to keep.
PreviewParts BuildPreviewStage() {
    PreviewParts parts;
    engine::GameObject* root = engine::GameObject::Create("ShopPreview");
    root->SetActive(false);
    root->GetTransform().SetPosition(PREVIEW_STAGE);
    parts.root = root;
    const auto wall = Lit({0.96f, 0.95f, 1.0f, 1.0f});
    // The collider and the mesh get the same size, so the balls rest on what is seen. Solids
    // marked as skinned are collected for the shop screen; the back and the front are not and keep
    // the plain material.
    auto solid = [&](const std::string& name, glm::vec3 at, glm::vec3 size, bool skinned) {
        engine::GameObject* go = Child(name, root, at);
        go->SetTag(Tags::BORDER);
        go->SetLayer(Layers::BORDER_INT);
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
        engine::MeshRenderer* renderer = AddMesh(*go, engine::Primitives::RoundedBox(size, 0.1f), wall);
        if (skinned) parts.walls.emplace_back(renderer);
    };
    // The pieces meet without gaps: the floor's top is at 0 and it reaches 3.5 to each side, where
    // the inner faces of the side walls stand (3.75 less half of 0.5). In depth it reaches 1.0
    // both ways, up to the back and front walls. The front wall's top is at 0.3, against 2.5 for
    // the others, so that the camera sees over it.
    solid("TrayFloor", {0.0f, -0.25f, 0.0f}, {7.0f, 0.5f, 2.0f}, true);
    solid("TrayLeft", {-3.75f, 1.0f, 0.0f}, {0.5f, 3.0f, 2.0f}, true);
    solid("TrayRight", {3.75f, 1.0f, 0.0f}, {0.5f, 3.0f, 2.0f}, true);
    solid("TrayBack", {0.0f, 1.0f, 1.25f}, {8.0f, 3.0f, 0.5f}, false);
    solid("TrayFront", {0.0f, 0.0f, -1.25f}, {8.0f, 0.6f, 0.5f}, false);
    // Balls start from here, above the floor. With the default three they appear at heights 2.2 to
    // 3.4 and at most 1.6 to the side, well within the walls.
    parts.ballTarget = &Child("PreviewBalls", root, {0.0f, 2.2f, 0.0f})->GetTransform();
    // In front of the tray, between the front wall and the camera, so that a new item is drawn
    // before the balls.
    parts.overlayTarget = &Child("NewItemHolder", root, {0.0f, 1.6f, -1.8f})->GetTransform();

    // A little above the tray, looking down into it.
    engine::GameObject* cameraObject = Child("ShopPreviewCamera", root, {0.0f, 3.4f, -7.0f});
    // Tilted down by 20 degrees from 3.4 high and 7 away, the middle of the view meets the tray's
    // centre plane at about 0.85, a little above the floor.
    cameraObject->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0)));
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetFieldOfView(32.0f);
    camera->SetClipPlanes(0.5f, 30.0f);
    camera->SetBackgroundColor({0.93f, 0.90f, 0.99f, 1.0f});
    parts.texture = std::make_shared<engine::RenderTexture>(PREVIEW_TEXTURE_W, PREVIEW_TEXTURE_H, 24, 4);
    camera->SetTargetTexture(parts.texture);
    return parts;
}

// One cell: a rounded tile (the toggle), the icon, a lock placeholder, the selection outline and tick.
SkinVisual* MakeCell(engine::GameObject* content, const ScreensConfig& c) {
    // The tile takes the touches; its children draw the border (shown while selected), the face and the icon.
    engine::GameObject* tile = engine::CreateUiObject("SkinCell", content);
    tile->GetComponent<engine::RectTransform>()->Place(CENTER, {250, 250});
    auto* hit = tile->AddComponent<engine::Image>();
    // Fully transparent, yet still an image that receives touches for the toggle on the same
    // object.
    hit->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    auto* toggle = tile->AddComponent<engine::Toggle>();
    // The outline is 250 wide and the face over it 230, so a green border of 10 shows all round;
    // hiding the outline removes the border without moving anything.
    engine::GameObject* outline = Panel("Outline", tile, CENTER, {250, 250}, {0, 0}, c.greenColor, 44);
    NoTouch(outline);
    engine::GameObject* face = Panel("Face", tile, CENTER, {230, 230}, {0, 0}, {1.0f, 1.0f, 1.0f, 1.0f}, 36);
    NoTouch(face);
    // The toggle's visual feedback goes to the face, since the tile's own image cannot be seen.
    toggle->SetTargetGraphic(face->GetComponent<engine::Image>());
    engine::GameObject* iconObject = engine::CreateUiObject("SkinIcon", tile);
    iconObject->GetComponent<engine::RectTransform>()->Place(CENTER, {210, 210});
    auto* icon = iconObject->AddComponent<engine::RawImage>();
    FlipRows(*icon);
    icon->SetRaycastTarget(false);
    // Made after the icon, so it covers the middle of it while the item is locked.
    engine::GameObject* placeholder = Panel("Locked", tile, CENTER, {190, 190}, {0, 0}, {0.86f, 0.83f, 0.92f, 1.0f}, 95);
    NoTouch(placeholder);
    Label("LockedMark", placeholder, "?", CENTER, {190, 190}, {0, 4}, 120, SHOP_WHITE, UiWidgets::Shade(c.inkColor, 0.8f), 5);
    // Pinned to the top right corner, 6 units in; the mark for new items mirrors it at the top
    // left.
    engine::GameObject* tick = Panel("Selected", tile, {1.0f, 1.0f}, {70, 70}, {-6, -6}, c.greenColor, 35);
    NoTouch(tick);
    Label("SelectedMark", tick, "OK", CENTER, {70, 70}, {0, 2}, 34, SHOP_WHITE);
    engine::GameObject* spark = Panel("NewMark", tile, {0.0f, 1.0f}, {100, 50}, {6, -6}, c.goldColor, 25);
    NoTouch(spark);
    Localize(Label("NewMarkLabel", spark, "", CENTER, {100, 50}, {0, 2}, 32, SHOP_WHITE), "shop.new_mark");

    // The lock, the tick, the outline and the new mark all start visible, so a fresh cell looks
    // right once its state has been set.
    auto* cell = tile->AddComponent<SkinVisual>();
    cell->animationIcon = spark;
    cell->skinIcon = icon;
    cell->placeholderIcon = placeholder;
    cell->skinSelectedIcon = tick;
    cell->outline = outline;
    cell->_skinSelection = toggle;
    return cell;
}

// The wheel's panel covers the whole card. Its component is added before the parts exist, which
// works because the shop screen above is still inactive and nothing wakes until later.
ShopSpinningWheel* BuildWheel(engine::GameObject* card, const ScreensConfig& c) {
    engine::GameObject* go = engine::CreateUiObject("ShopSpinningWheel", card);
    go->GetComponent<engine::RectTransform>()->FillParent();
    engine::GameObject* dim = engine::CreateUiObject("WheelDim", go);
    dim->GetComponent<engine::RectTransform>()->FillParent();
    auto* dimImage = dim->AddComponent<engine::Image>();
    dimImage->SetColor({0.10f, 0.06f, 0.22f, 0.72f});
    // The same radius as the shop card's corners, so that the dim does not stick out past them.
    dimImage->SetCornerRadius(70);
    auto* wheel = go->AddComponent<ShopSpinningWheel>();

    const float radius = 300.0f;
    // Rim and disc are circles, 820 and 780 across, which leaves a golden ring of 20.
    engine::GameObject* rim = Panel("WheelRim", go, CENTER, {820, 820}, {0, -40}, UiWidgets::Shade(c.goldColor, 0.7f), 410);
    NoTouch(rim);
    engine::GameObject* disc = Panel("Wheel", rim, CENTER, {780, 780}, {0, 0}, {0.99f, 0.96f, 0.92f, 1.0f}, 390);
    NoTouch(disc);
    // The disc is what the wheel gets to turn; the slices are its children and go round with it.
    wheel->_wheel = &disc->GetTransform();
    // The ring under the pin, where the drawn slice stops: gold once it has stopped, pale while turning.
    engine::GameObject* highlight = Panel("SliceHighlight", disc, CENTER, {236, 236}, {0, radius}, c.goldColor, 118);
    NoTouch(highlight);
    engine::GameObject* plain = Panel("SliceFrame", disc, CENTER, {214, 214}, {0, radius}, {1.0f, 1.0f, 1.0f, 0.8f}, 107);
    NoTouch(plain);
    wheel->_sliceHighligthReward = highlight;
    wheel->_sliceHighligth = plain;
    const glm::vec4 sliceColors[2] = {{0.52f, 0.36f, 0.86f, 1.0f}, {0.30f, 0.62f, 0.98f, 1.0f}};
    // Eight slices of 45 degrees fill the circle. At a radius of 300 neighbouring centres are
    // about 230 apart, so badges 190 wide do not touch. The even count keeps the two colours
    // alternating where slice 7 meets slice 0.
    for (int i = 0; i < 8; ++i) {
        engine::GameObject* badge = Panel("Slice" + std::to_string(i), disc, CENTER, {190, 190}, {0, 0}, sliceColors[i % 2], 95);
        NoTouch(badge);
        auto* slice = badge->AddComponent<ShopSpinningWheelSlice>();
        engine::GameObject* iconObject = engine::CreateUiObject("RewardIcon", badge);
        iconObject->GetComponent<engine::RectTransform>()->Place(CENTER, {170, 170});
        auto* icon = iconObject->AddComponent<engine::RawImage>();
        FlipRows(*icon);
        icon->SetRaycastTarget(false);
        // A slice gets both forms of a reward, the picture and the coin with an amount, so that
        // any slice can show either.
        slice->_rewardIcon = icon;
        engine::GameObject* coin = Panel("CoinIcon", badge, CENTER, {74, 74}, {0, 34}, c.goldColor, 37);
        NoTouch(coin);
        slice->_coinIcon = coin->GetComponent<engine::Image>();
        slice->_rewardAmount = Label("RewardAmount", badge, "", CENTER, {180, 70}, {0, -38}, 50, SHOP_WHITE,
                                     UiWidgets::Shade(sliceColors[i % 2], 0.5f), 4);
        // Clockwise from the pin, one slice every 45 degrees.
        slice->SetPlacement(45.0f * static_cast<float>(i), radius);
        slice->SetWheelAngle(0.0f);
        wheel->_slices.emplace_back(slice);
    }
    // A child of the rim and not of the disc, so it stays at the top while the disc turns. It
    // spans 375 to 485 from the centre and so reaches over the edges of the disc and the rim.
    engine::GameObject* pin = Panel("Pin", rim, CENTER, {60, 110}, {0, 430}, c.redColor, 30);
    NoTouch(pin);
    wheel->_pin = &pin->GetTransform();
    Localize(Label("WheelCaption", go, "", TOP, {800, 90}, {0, 230}, 62, SHOP_WHITE, UiWidgets::Shade(c.headerColor, 0.5f), 4),
             "shop.wheel_title");
    // Fast at first and slow at the end: 72 percent is covered by half the time, and the last 15
    // percent of the time adds just 3 percent. It has to end at exactly 1, or the movement would
    // stop short of its goal.
    wheel->_animationCurve = engine::AnimationCurve::Polyline(
        {{0.0f, 0.0f}, {0.1f, 0.08f}, {0.3f, 0.42f}, {0.5f, 0.72f}, {0.7f, 0.9f}, {0.85f, 0.97f}, {1.0f, 1.0f}});
    go->SetActive(false);
    return wheel;
}

// Needs the finished stage: the panel shows the preview's texture and keeps the stage's holder for
// the new item. The stage must therefore be active while this panel is open, or the picture is not
// redrawn. The caller switches the panel off.
ShopNewItemScreen* BuildNewItem(engine::GameObject* card, const ScreensConfig& c, const PreviewParts& preview) {
    engine::GameObject* go = engine::CreateUiObject("ShopNewItemScreen", card);
    go->GetComponent<engine::RectTransform>()->FillParent();
    engine::GameObject* dim = engine::CreateUiObject("NewItemDim", go);
    dim->GetComponent<engine::RectTransform>()->FillParent();
    auto* dimImage = dim->AddComponent<engine::Image>();
    dimImage->SetColor({0.10f, 0.06f, 0.22f, 0.78f});
    dimImage->SetCornerRadius(70);
    engine::GameObject* box = Panel("NewItemCard", go, CENTER, {820, 1000}, {0, 0}, c.panelColor, 60);
    Localize(Label("NewItemTitle", box, "", TOP, {780, 120}, {0, -40}, 90, c.goldColor, {0.55f, 0.33f, 0.05f, 1.0f}, 5),
             "shop.new_item_title");
    engine::GameObject* view = engine::CreateUiObject("NewItemView", box);
    // In a box 1000 high the view spans 300 to 0, the icon 0 to -210, the name -220 to -290, and
    // the button begins at -310.
    view->GetComponent<engine::RectTransform>()->Place(CENTER, {720, 300}, {0, 150});
    auto* raw = view->AddComponent<engine::RawImage>();
    FlipRows(*raw);
    raw->SetTexture(preview.texture);
    raw->SetRaycastTarget(false);
    engine::GameObject* iconObject = engine::CreateUiObject("NewItemIcon", box);
    iconObject->GetComponent<engine::RectTransform>()->Place(CENTER, {210, 210}, {0, -105});
    auto* icon = iconObject->AddComponent<engine::RawImage>();
    FlipRows(*icon);
    icon->SetRaycastTarget(false);
    auto* screen = go->AddComponent<ShopNewItemScreen>();
    screen->_parent3d = preview.overlayTarget;
    screen->_ballIcon = icon;
    screen->_nameLbl = Label("NewItemName", box, "", CENTER, {760, 70}, {0, -255}, 56, c.inkColor);
    screen->_claimButton = ScreenButtons::KeyedButton<UiPackage::UiButton>("ClaimButton", box, BOTTOM, {520, 140}, {0, 50},
                                                            "shop.claim", ShopLook(c.greenColor, 70));
    return screen;
}

}  // namespace

// Builds back to front: the dim, the shadow, the card and its content, then the panels that cover
// the card. The root is switched off before ShopScreen is added, so the screen wakes with its
// fields set.
ShopScreen* BuildShopScreen(engine::GameObject* screensParent, const ScreensConfig& c) {
    engine::GameObject* go = engine::CreateUiObject("ShopScreen", screensParent);
    go->GetComponent<engine::RectTransform>()->FillParent();
    go->SetActive(false);
    engine::GameObject* dimObject = engine::CreateUiObject("ShopScreenDim", go);
    dimObject->GetComponent<engine::RectTransform>()->FillParent();
    dimObject->AddComponent<engine::Image>()->SetColor(c.dimColor);
    auto* screen = go->AddComponent<ShopScreen>();
    screen->_transition = std::make_shared<UiPackage::UiTransitionFade>(c.fadeDuration);

    // Measured down from the top of the 1680 card: header to 190, tabs 215 to 315, category title
    // 325 to 385, preview 390 to 710, grid 730 to 1290. The payment button takes 1300 to 1450 and
    // the close button 1490 to 1610. There is little slack, so making one part taller means moving
    // those below it.
    const glm::vec2 size(960, 1680);
    engine::GameObject* shadow = Panel("ShopCardShadow", go, CENTER, size, {0, -14}, {0.0f, 0.0f, 0.0f, 0.22f}, 70);
    NoTouch(shadow);
    engine::GameObject* card = Panel("ShopCard", go, CENTER, size, {0, 0}, c.panelColor, 70);
    engine::GameObject* header = Panel("ShopCardHeader", card, TOP, {size.x, 190}, {0, 0}, c.headerColor, 70);
    // Covers the header's lower corners, whose radius is also 70, to give it a straight bottom
    // edge.
    Panel("ShopCardHeaderBase", header, BOTTOM, {size.x, 70}, {0, 0}, c.headerColor, 0);
    Localize(Label("ShopTitle", header, "", CENTER, {size.x - 60, 140}, {0, 4}, 96, SHOP_WHITE,
                   UiWidgets::Shade(c.headerColor, 0.55f), 5), "shop.title");

    // Category tabs under the header.
    const char* tabKeys[] = {"shop.category_balls", "shop.category_backgrounds"};
    // The order in the list follows tabKeys: index 0 is balls, index 1 backgrounds. Centred 215 to
    // each side, tabs 400 wide leave a gap of 30.
    for (int i = 0; i < 2; ++i)
        screen->_categoryButtons.emplace_back(ScreenButtons::KeyedButton<UiPackage::UiButton>(
            std::string("CategoryButton") + std::to_string(i), card, TOP, {400, 100},
            {i == 0 ? -215.0f : 215.0f, -215.0f}, tabKeys[i], ShopLook(i == 0 ? c.blueColor : c.redColor, 50)));
    screen->_categoryTitle = Label("CategoryTitle", card, "", TOP, {860, 60}, {0, -325}, 46, c.inkColor);

    // The 3D preview.
    PreviewParts preview = BuildPreviewStage();
    // 10 units larger than the view on each side, which makes a border.
    engine::GameObject* viewFrame = Panel("PreviewFrame", card, TOP, {740, 320}, {0, -390}, UiWidgets::Shade(c.headerColor, 0.8f), 30);
    NoTouch(viewFrame);
    engine::GameObject* view = engine::CreateUiObject("PreviewView", viewFrame);
    view->GetComponent<engine::RectTransform>()->Place(CENTER, {720, 300});
    auto* raw = view->AddComponent<engine::RawImage>();
    FlipRows(*raw);
    raw->SetTexture(preview.texture);
    raw->SetRaycastTarget(false);
    // Sits on the card, so it lives as long as the screen does, while the objects it controls are
    // out on the stage.
    auto* preview3d = card->AddComponent<Shop3DScreen>();
    preview3d->_ballTransformTarget = preview.ballTarget;
    preview3d->_previewRoot = preview.root;
    screen->_shop3DScreen = preview3d;
    screen->_wallBorderRenderers = preview.walls;

    // The grid: three cells a row in a scroll view.
    engine::GameObject* scrollObject = engine::CreateUiObject("SkinsScroll", card);
    scrollObject->GetComponent<engine::RectTransform>()->Place(TOP, {820, 560}, {0, -730});
    auto* back = scrollObject->AddComponent<engine::Image>();
    back->SetColor({0.93f, 0.89f, 0.98f, 1.0f});
    back->SetCornerRadius(30);
    // Cuts off the rows that are scrolled beyond the window.
    scrollObject->AddComponent<engine::RectMask>();
    auto* scroll = scrollObject->AddComponent<engine::ScrollRect>();
    engine::GameObject* content = engine::CreateUiObject("SkinsContent", scrollObject);
    auto* contentRect = content->GetComponent<engine::RectTransform>();
    // Stretched across the window's width and fixed to its top edge; with the pivot at the top, a
    // greater height extends the content downward and the first row stays in place. The starting
    // height equals the window's.
    contentRect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    contentRect->SetPivot({0.5f, 1.0f});
    contentRect->SetSizeDelta({0.0f, 560.0f});
    auto* grid = content->AddComponent<engine::GridLayoutGroup>();
    // The width works out exactly: three cells of 250, two gaps of 20 and 15 of padding on both
    // sides make 820, the width of the scroll view.
    grid->SetCellSize({250, 250});
    grid->SetSpacing({20, 20});
    grid->SetPadding({15, 15, 15, 15});
    grid->SetConstraint(engine::GridConstraint::FixedColumnCount, ShopScreen::COLUMNS);
    grid->SetChildAlignment(engine::TextAnchor::UpperCenter);
    scroll->SetContent(contentRect);
    screen->_scrollView = scroll;
    screen->_toggleGroup = scrollObject->AddComponent<engine::ToggleGroup>();
    // The template is called after this function has returned, so it holds its own copy of the
    // colours and not a reference to the caller's configuration.
    const ScreensConfig config = c;
    screen->_skinVisualTemplate = [config](engine::GameObject* parent) { return MakeCell(parent, config); };

    // Payment: the price in coins, or a video when coins are short; the close button below.
    screen->_shopPaymentPicker = PillButton<UiPackage::UiButton>("BuyButton", card, BOTTOM, {560, 150}, {0, 230}, "",
                                                                 ShopLook(c.greenColor, 66));
    screen->_rvShopPayment = ScreenButtons::KeyedButton<UiPackage::RvButton>("BuyWithVideoButton", card, BOTTOM, {560, 150}, {0, 230},
                                                              "shop.buy_video", ShopLook(c.blueColor, 60));
    screen->_cancelButton = ScreenButtons::KeyedButton<UiPackage::UiButton>("CloseButton", card, BOTTOM, {440, 120}, {0, 70},
                                                             "shop.close", ShopLook({0.62f, 0.58f, 0.70f, 1.0f}, 60));

    // Added last, so that their dims cover the tabs, the grid and the buttons of the card.
    screen->_shopSpinningWheel = BuildWheel(card, c);
    screen->_shopNewItemScreen = BuildNewItem(card, c, preview);
    screen->_shopNewItemScreen.Get()->GetGameObject().SetActive(false);
    return screen;
}

namespace {

// An orthographic camera that draws one object into a texture, far from everything else.
CameraTextureGenerator* IconGenerator() {
    engine::GameObject* go = engine::GameObject::Create("ShopIconGenerator");
    // Wired before it wakes, so that it finds its camera.
    go->SetActive(false);
    go->GetTransform().SetPosition(ICON_STAGE);
    engine::GameObject* cameraObject = Child("ShopIconCamera", go, {0.0f, 0.0f, -10.0f});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetClipPlanes(0.1f, 30.0f);
    // Zero alpha leaves everything around the object transparent, so the cell's face shows through
    // behind the icon.
    camera->SetBackgroundColor({0.0f, 0.0f, 0.0f, 0.0f});
    auto* generator = go->AddComponent<CameraTextureGenerator>();
    generator->_projectionCamera = camera;
    generator->_textureSize = {256, 256};
    generator->_textureMargin = 0.06f;
    go->SetActive(true);
    return generator;
}

}  // namespace

// Gives an icon to each skin and background that has none and leaves existing ones alone, so
// calling it again makes just what is still lacking.
void MakeShopIcons(ShopSystem& shop) {
    // Created at the first icon that is needed and used for all later ones; if every item has its
    // icon, no camera is made.
    CameraTextureGenerator* generator = nullptr;
    auto capture = [&](engine::GameObject* object, float size) {
        if (!generator) generator = IconGenerator();
        object->SetLayer(Layers::DEFAULT_INT);
        // Reaches direct children and no deeper, which is enough for the flat models below. A
        // model with grandchildren would need a walk through the whole tree.
        for (engine::Transform* child : object->GetTransform().Children()) child->GetGameObject().SetLayer(Layers::DEFAULT_INT);
        // The picture is taken before the model is destroyed; the texture is all that remains of
        // it.
        auto texture = generator->GenerateTextureFrom(object, size);
        engine::Destroy(object);
        return texture;
    };
    for (const auto& data : shop.AllPiecesData()) {
        if (!data || data->itemShopData._icon) continue;
        // Three balls of the skin's first values in a little heap: its shape and its colours.
        engine::GameObject* root = engine::GameObject::Create("SkinIcon");
        // With balls of radius 0.5 the heap is 2.1 wide and 1.95 high, just under the 2.2 passed
        // to capture.
        const glm::vec3 at[3] = {{-0.55f, -0.45f, 0.0f}, {0.55f, -0.45f, 0.0f}, {0.0f, 0.5f, -0.2f}};
        for (int i = 0; i < 3; ++i) {
            // 2 shifted left by i gives the values 2, 4 and 8.
            const PieceRenderData* look = data->PiecesRenderData().GetRenderData(PieceValue(2 << i, 1));
            engine::GameObject* ball = Child("IconBall", root, at[i]);
            ball->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(-20.0f), glm::vec3(1, 0, 0)) *
                                                  glm::angleAxis(glm::radians(25.0f), glm::vec3(0, 1, 0)));
            // A skin without a mesh is drawn with a plain sphere, and a value without a material
            // in white, so an incomplete skin still gets an icon.
            AddMesh(*ball, data->Mesh() ? data->Mesh() : engine::Primitives::Sphere(0.5f, 20, 8),
                    look && look->Material() ? look->Material() : BallMaterial::Create(glm::vec4(1.0f)));
        }
        // Written through the pointer into the shop's own data, so skins need no handing back,
        // unlike the backgrounds below.
        data->itemShopData._icon = capture(root, 2.2f);
    }
    // A copy of the list: the icons set in the loop reach the shop through SetBackgroundsData at
    // the end.
    std::vector<BackgroundData> backgrounds = shop.BackgroundsData();
    for (BackgroundData& background : backgrounds) {
        if (background.itemShopData._icon || background._materialList.empty()) continue;
        // A corner of the board: the back panel between two walls, over the backdrop.
        engine::GameObject* root = engine::GameObject::Create("BackgroundIcon");
        // By position, 0 is the walls, 1 the back panel and 2 the backdrop. With one material the
        // panel falls back to a dark violet and the backdrop is left out; an empty list was
        // skipped above.
        const auto& m = background._materialList;
        if (m.size() > 2) {
            AddMesh(*Child("IconBackdrop", root, {0.0f, 0.0f, 1.0f}),
                    engine::Primitives::Quad(2.4f, 2.4f), m[2]);
        }
        AddMesh(*Child("IconPanel", root, {0.0f, 0.0f, 0.5f}), engine::Primitives::RoundedBox({1.4f, 1.8f, 0.1f}, 0.05f),
                m.size() > 1 ? m[1] : Lit({0.18f, 0.13f, 0.34f, 1.0f}));
        // Walls 0.3 thick, centred 0.85 to each side, have their inner faces at 0.7, exactly the
        // edges of the panel 1.4 wide.
        for (const float side : {-1.0f, 1.0f})
            AddMesh(*Child("IconWall", root, {side * 0.85f, 0.0f, 0.0f}),
                    engine::Primitives::RoundedBox({0.3f, 2.0f, 1.0f}, 0.1f), m[0]);
        background.itemShopData._icon = capture(root, 2.4f);
    }
    shop.SetBackgroundsData(std::move(backgrounds));
}

}  // namespace Tierfall
