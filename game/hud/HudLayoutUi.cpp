/*
 * Carries a computed layout over to the scene's rectangles and the camera. A refresh reads the
 * display's size and the framed board, and stops early if both, and the camera, match the last
 * pass; otherwise it recomputes, places each slot and hands the camera its area. Enabling forces a
 * pass, while the per-frame update relies on the comparison.
 */
#include "game/hud/HudLayoutUi.h"

#include "engine/core/GameObject.h"
#include "game/hud/Hud.h"
#include "game/ui/UiWidgets.h"

namespace Tierfall {

namespace {

void Place(const engine::ObjRef<engine::RectTransform>& ref, const HudSlot& slot) {
    engine::RectTransform* rect = ref.Get();
    if (!rect) return;
    rect->SetAnchors(UiWidgets::TOP_LEFT, UiWidgets::TOP_LEFT);
    rect->SetPivot(UiWidgets::CENTER);
    rect->SetSizeDelta(slot.size);
    // Layout y runs down from the top-left corner and anchored y runs up, hence the minus: a
    // centre at (994, 104) becomes (994, -104).
    rect->SetAnchoredPosition({slot.center.x, -slot.center.y});
    rect->GetTransform().SetLocalScale({slot.scale, slot.scale, 1.0f});
}

}  // namespace

VirtualCameraController* HudLayoutUi::Camera() const {
    const Hud* hud = GetComponent<Hud>();
    return hud ? hud->CameraController() : nullptr;
}

void HudLayoutUi::Refresh(bool force) {
    const auto* rect = GetComponent<engine::RectTransform>();
    if (!rect) return;
    const glm::vec2 size = rect->Rect().Size();
    VirtualCameraController* camera = Camera();
    // Without a camera that frames the board, the shipped board's shape stands in.
    const BoardFrame frame = camera && camera->HasBoardFrame() ? camera->GetBoardFrame() : BoardFrame{};
    // The camera is compared too, because a newly found one has not been given its framing area
    // yet.
    if (!force && size == _laidOutSize && camera == _laidOutFor.Get() && frame == _laidOutFrame) return;
    _laidOutSize = size;
    _laidOutFor = camera;
    _laidOutFrame = frame;

    _layout = ComputeHudLayout(size, frame, camera ? camera->FramingFieldOfView() : 60.0f);
    Place(_coins, _layout.coins);
    Place(_coinsGain, _layout.coinsGain);
    Place(_boardNumber, _layout.boardNumber);
    Place(_progression, _layout.progression);
    Place(_score, _layout.score);
    Place(_settings, _layout.settings);
    Place(_combo, _layout.combo);
    Place(_nextBall, _layout.nextBall);
    Place(_boosters, _layout.boosters);
    Place(_spinningWheel, _layout.spinningWheel);
    Place(_shop, _layout.shop);
    if (camera) camera->SetFramingArea(_layout.boardArea, _layout.boardAlignY);
}

}  // namespace Tierfall
