// The next ball beside the shooter: a small ball in the colour of the value the shooter loads next, with its
// number, set each time the shooter has loaded a ball (the shooter draws its bag one ball ahead). Hidden while
// the next value is not known: before the first load, and from a won or given-up board until the shooter of the
// board in play loads.
#pragma once

#include <optional>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/base/Events.h"
#include "game/base/PieceValue.h"

namespace Ostrel {
class MessengerSystem;
}

namespace Tierfall {

class LevelsManager;

class NextBallPreview : public engine::Component {
public:
    static constexpr const char* CAPTION_KEY = "hud.next";

    // Set in the scene (before creation).
    engine::ObjRef<engine::GameObject> _content;  // the caption and the ball, shown while a value is known
    engine::ObjRef<engine::Text> _captionLbl;
    engine::ObjRef<engine::Image> _ballFace;
    engine::ObjRef<engine::Image> _ballRim;
    engine::ObjRef<engine::Text> _valueLbl;
    float _valueFontSize = 40.0f;                // for one or two characters; longer numbers get smaller
    glm::vec4 _fallbackColor{0.52f, 0.36f, 0.86f, 1.0f};  // when no ball skin says the value's colour

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Hides what the board in play's shooter no longer promises (a board started over has drawn nothing yet).
    void LateUpdate() override;

    void Show(const PieceValue& value);
    void Hide();
    const std::optional<PieceValue>& ShownValue() const { return _shown; }

    void OnShooterPieceLoaded(Ostrel::ShooterPieceLoaded e);
    void OnLevelFinished(Ostrel::LevelFinished e);

private:
    void ShowCaption();

    std::optional<PieceValue> _shown;
    int _languageListener = 0;
    engine::ObjRef<LevelsManager> _levelsManager;
    bool _levelsManagerSearched = false;
    engine::ObjRef<Ostrel::MessengerSystem> _messengerSystem;
};

}  // namespace Tierfall
