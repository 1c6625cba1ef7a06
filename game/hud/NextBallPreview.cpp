/*
 * Shows the value the shooter will load next, driven by messages and checked once a frame. A
 * loaded-ball message shows or hides the preview, a finished level hides it, and LateUpdate
 * withdraws it when the current level's shooter has no next value. The optional shown value is the
 * single state behind this: it is set and cleared together with the content's active flag.
 * Listeners live from enable to disable.
 */
#include "game/hud/NextBallPreview.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "game/board/IPieceSkins.h"
#include "game/board/PiecesData.h"
#include "game/board/render/PieceRenderData.h"
#include "game/data/Strings.h"
#include "game/frame/MessengerSystem.h"
#include "game/frame/ServiceLocator.h"
#include "game/level/Level.h"
#include "game/level/LevelsManager.h"
#include "game/shooter/Shooter.h"
#include "game/ui/UiWidgets.h"

namespace Tierfall {

namespace {

// The look of the value in the ball skin in use, as the pieces manager gives it to a new ball.
const PieceRenderData* LookOf(const PieceValue& value) {
    // Null when the skins service, its current pieces or a look for the value is absent; Show then
    // keeps its default colours.
    const IPieceSkins* skins = Ostrel::ServiceLocator::GetSystem<IPieceSkins>();
    const std::shared_ptr<PiecesData> pieces = skins ? skins->GetCurrentPiecesData() : nullptr;
    return pieces ? pieces->PiecesRenderData().GetRenderData(value) : nullptr;
}

}  // namespace

void NextBallPreview::Awake() { _messengerSystem = Ostrel::ServiceLocator::GetSystem<Ostrel::MessengerSystem>(); }

void NextBallPreview::OnEnable() {
    if (Ostrel::MessengerSystem* bus = _messengerSystem.Get()) {
        bus->AddListener<&NextBallPreview::OnShooterPieceLoaded>(this);
        bus->AddListener<&NextBallPreview::OnLevelFinished>(this);
    }
    // The callback holds an object reference and checks it at each call, so it does not depend on
    // a raw pointer staying valid.
    _languageListener = Strings::LanguageChanged().Add([self = engine::ObjRef<NextBallPreview>(this)] {
        if (NextBallPreview* preview = self.Get()) preview->ShowCaption();
    });
    // Each enable allows one fresh search for the levels manager.
    _levelsManagerSearched = false;
    ShowCaption();
    // Disabling leaves the shown value in place, so the content's visibility is restored from it
    // here.
    if (engine::GameObject* content = _content.Get()) content->SetActive(_shown.has_value());
}

void NextBallPreview::OnDisable() {
    if (Ostrel::MessengerSystem* bus = _messengerSystem.Get()) {
        bus->RemoveListener<&NextBallPreview::OnShooterPieceLoaded>(this);
        bus->RemoveListener<&NextBallPreview::OnLevelFinished>(this);
    }
    Strings::LanguageChanged().Remove(_languageListener);
    _languageListener = 0;
}

void NextBallPreview::LateUpdate() {
    if (!_shown) return;
    // Looked up once: the boards may be made after the display.
    if (!_levelsManagerSearched) {
        // Set before the search, so a search that finds nothing is not repeated each frame; the
        // preview is then left as the messages set it.
        _levelsManagerSearched = true;
        _levelsManager = engine::World::Current().FindObjectOfType<LevelsManager>();
    }
    const LevelsManager* levels = _levelsManager.Get();
    if (!levels) return;
    const Level* level = levels->GetCurrentLevel();
    const Shooter* shooter = level ? level->GetShooter() : nullptr;
    // A missing level or shooter counts as no next value. Hiding clears the shown value, so later
    // frames return at the top until the next Show.
    if (!shooter || !shooter->NextPieceValue()) Hide();
}

void NextBallPreview::OnShooterPieceLoaded(Ostrel::ShooterPieceLoaded e) {
    // A booster ball comes instead of a drawn one, never as the next: an unknown next hides the preview.
    if (e.Next.GetTierGlobal() < 1) Hide();
    else Show(e.Next);
}

void NextBallPreview::OnLevelFinished(Ostrel::LevelFinished) { Hide(); }

void NextBallPreview::Show(const PieceValue& value) {
    _shown = value;
    glm::vec4 face = _fallbackColor, number{1.0f}, outline{0.18f, 0.10f, 0.36f, 1.0f};
    if (const PieceRenderData* look = LookOf(value)) {
        if (look->Material()) face = look->Material()->Color();
        number = look->NumberColor();
        outline = look->OutlineNumberColor();
    }
    // Forced opaque whichever source the colour came from, and done before the rim's shade is
    // derived from it.
    face.a = 1.0f;
    if (engine::Image* image = _ballFace.Get()) image->SetColor(face);
    if (engine::Image* image = _ballRim.Get()) image->SetColor(UiWidgets::Shade(face, 0.72f));
    if (engine::Text* label = _valueLbl.Get()) {
        const std::string text = value.PieceValueString();
        label->SetText(text);
        // "2048" must fit the small ball as "2" does.
        const float length = static_cast<float>(std::max<size_t>(text.size(), 2));
        // Up to two characters keep the full size, as 2.6 / 2 is capped at 1. Four characters give
        // 2.6 / 4 = 0.65, so a base size of 40 becomes 26.
        label->SetFontSize(_valueFontSize * std::min(1.0f, 2.6f / length));
        label->SetColor({number.r, number.g, number.b, 1.0f});
        // The label's own outline width is passed back, so only the outline's colour changes.
        label->SetOutline(outline, label->OutlineWidth());
    }
    if (engine::GameObject* content = _content.Get()) content->SetActive(true);
}

void NextBallPreview::Hide() {
    _shown.reset();
    if (engine::GameObject* content = _content.Get()) content->SetActive(false);
}

void NextBallPreview::ShowCaption() {
    if (engine::Text* caption = _captionLbl.Get()) caption->SetText(Strings::Get(CAPTION_KEY));
}

}  // namespace Tierfall
