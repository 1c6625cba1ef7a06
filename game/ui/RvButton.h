// A button that plays a rewarded video; a completed video may also fly a coin bonus to the coin counter.
#pragma once

#include <string>

#include "engine/core/ObjRef.h"
#include "engine/core/Transform.h"
#include "game/base/CallbackList.h"
#include "game/ui/UiButton.h"

namespace UiPackage {

class RvButton : public UiButton {
public:
    // Set in the scene (before creation).
    engine::ObjRef<engine::Transform> _coinsDestination;  // may be empty: no coins fly
    int _rvBonusValue = 0;

    // Whether the video completed.
    Ostrel::CallbackList<bool> OnRVCompleted;

    // Stores the bonus and sets the label to text followed by the value.
    void UpdateValue(int value, const std::string& text);
    void ShowRewardedVideo();
    int RvBonusValue() const { return _rvBonusValue; }

protected:
    void OnButtonClicked() override;

private:
    void OnVideoAnswered(bool complete);
    glm::vec3 FlyingStart() const;
};

}  // namespace UiPackage
