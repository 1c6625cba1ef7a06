/*
 * Creates the row's objects in code and fills the fields of BoosterUi and BoosterButton that are
 * otherwise set in the scene. It wires no clicks and reads no wallet; BoosterUi::CreateBoosters
 * does that through each button's Init. Every button stacks its three faces on the same centre,
 * and just the load face starts active. The load icons' transforms are handed back as landing
 * points for flying rewards.
 */
#include "game/hud/BoosterUiBuilder.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/Strings.h"
#include "game/hud/BoosterButton.h"
#include "game/hud/BoosterUi.h"
#include "game/hud/HudLayout.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/RvButton.h"
#include "game/ui/UiButton.h"
#include "game/ui/UiWidgets.h"

namespace Tierfall {

namespace {

using UiWidgets::CENTER;
using UiWidgets::Label;
using UiWidgets::Panel;

// One button per booster currency.
constexpr int kButtons = 2;
// Width and height of a round face. The video label is 20 wider, 128, so its text may reach past
// the circle.
constexpr float kFace = 108.0f;

// For decorations lying on a button, so that they do not take the touch meant for it. An object
// without an image is left as it is.
void NoRaycast(engine::GameObject* go) {
    if (auto* image = go->GetComponent<engine::Image>()) image->SetRaycastTarget(false);
}

// T needs a Button() accessor, which both UiButton and RvButton are used with here.
template <class T>
T* RoundButton(const std::string& name, engine::GameObject* parent, const glm::vec4& color) {
    engine::GameObject* go = UiWidgets::RaisedPanel(name, parent, CENTER, {kFace, kFace}, {0, 6}, color, kFace / 2, 8);
    auto* button = go->AddComponent<T>();
    // The graphic is the last child the raised panel has at this moment, so this must run before
    // an icon or label is added, as those would become the last child.
    button->Button()->SetTargetGraphic(go->GetTransform().Children().back()->GetGameObject().GetComponent<engine::Image>());
    return button;
}

// The booster's ball on the button: a glowing disc in the kind's colour (set when the row is made) with a shine.
engine::Image* Icon(const std::string& name, engine::GameObject* parent, float size) {
    // White, so that a colour set later appears unchanged.
    engine::GameObject* disc = Panel(name, parent, CENTER, {size, size}, {0, 6}, glm::vec4(1.0f), size / 2);
    NoRaycast(disc);
    // A child of the disc, so it moves with it. At size 72 the shine is 32.4 wide and sits 8.64
    // left of and above the centre.
    engine::GameObject* shine = Panel(name + "Shine", disc, CENTER, {size * 0.45f, size * 0.45f},
                                      {-size * 0.12f, size * 0.12f}, {1.0f, 1.0f, 1.0f, 0.55f}, size * 0.22f);
    NoRaycast(shine);
    return disc->GetComponent<engine::Image>();
}

BoosterButton* BuildButton(int index, engine::GameObject* row, const HudConfig& c, engine::Transform*& destination) {
    // The slot's height is shared equally: button 0 starts at the top and button 1 one height
    // lower, at -height.
    const float height = HudLayout::BOOSTERS.y / kButtons;
    engine::GameObject* root = engine::CreateUiObject("BoosterButton" + std::to_string(index + 1), row);
    root->GetComponent<engine::RectTransform>()->Place(UiWidgets::TOP, {HudLayout::BOOSTERS.x, height},
                                                       {0, -height * static_cast<float>(index)});
    auto* button = root->AddComponent<BoosterButton>();

    // Load: the icon and, in a badge, how many are owned.
    auto* load = RoundButton<UiPackage::UiButton>("Load", root, c.levelBadgeColor);
    button->_boosterButton = load;
    engine::Image* icon = Icon("Icon", &load->GetGameObject(), 72.0f);
    button->_image = icon;
    // The load icon stays the landing point even while another face is showing.
    destination = &icon->GetTransform();
    engine::GameObject* badge = Panel("AmountBadge", &load->GetGameObject(), {1.0f, 0.0f}, {50, 50}, {6, -2},
                                      c.coinColor, 25);
    NoRaycast(badge);
    // The zero is a placeholder until Init shows the wallet's amount.
    button->_text = Label("Amount", badge, "0", CENTER, {50, 46}, {0, 2}, 34, c.textColor, c.outlineColor, 3);

    // None left: a video gives more.
    auto* video = RoundButton<UiPackage::RvButton>("Video", root, {0.28f, 0.78f, 0.42f, 1.0f});
    button->_rvbutton = video;
    engine::Image* videoIcon = Icon("VideoIcon", &video->GetGameObject(), 56.0f);
    // Half-transparent white, not the kind's colour: _image refers to the load icon alone.
    videoIcon->SetColor({1.0f, 1.0f, 1.0f, 0.5f});
    engine::Text* free = Label("VideoLabel", &video->GetGameObject(), Strings::Get("booster.video"),
                               UiWidgets::BOTTOM, {kFace + 20, 40}, {0, -4}, 30, c.textColor, c.outlineColor, 3);
    LocalizedText::Bind(free, "booster.video");

    // Loaded: a cancel button in its place.
    engine::GameObject* closePanel = engine::CreateUiObject("ClosePanel", root);
    // Filling the whole button area gives the panel the same centre as the root, so the close
    // button lands exactly where the load button is.
    closePanel->GetComponent<engine::RectTransform>()->FillParent();
    button->_closePanel = closePanel;
    auto* close = RoundButton<UiPackage::UiButton>("Close", closePanel, {0.86f, 0.3f, 0.34f, 1.0f});
    button->_closeButton = close;
    engine::Text* cancel = Label("CloseLabel", &close->GetGameObject(), Strings::Get("booster.cancel"), CENTER,
                                 {kFace, 50}, {0, 6}, 30, c.textColor, c.outlineColor, 3);
    LocalizedText::Bind(cancel, "booster.cancel");
    // The faces overlap, so the close and video faces start hidden and leave the load face alone
    // in view.
    closePanel->SetActive(false);
    video->GetGameObject().SetActive(false);
    return button;
}

}  // namespace

BoosterRowParts BuildBoosterRow(engine::GameObject* slot, const HudConfig& config) {
    BoosterRowParts parts;
    auto* ui = slot->AddComponent<BoosterUi>();
    parts.boosterUi = ui;
    engine::Transform* destinations[kButtons] = {};
    // The order matters: CreateBoosters matches _boosterButtons[i] with entry i of the boosters'
    // data.
    for (int i = 0; i < kButtons; ++i) ui->_boosterButtons.emplace_back(BuildButton(i, slot, config, destinations[i]));
    // Both fixed entries are read, so kButtons must not drop below 2; a third button's icon would
    // need its own field in BoosterRowParts.
    parts.booster1Destination = destinations[0];
    parts.booster2Destination = destinations[1];
    return parts;
}

}  // namespace Tierfall
