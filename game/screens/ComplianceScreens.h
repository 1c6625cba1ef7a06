// The panels of the real-name check: the form for name and ID-card number, the minors' play-time notice and the
// age-rating notice. Each shows and hides its own container; AntiAddictionBehaviour drives them.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjRef.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/ui/UiButton.h"

namespace Tierfall {

class HttpTask;

class UserInfoUI : public engine::Component {
public:
    // Set in the scene (before creation).
    engine::ObjRef<engine::GameObject> container;
    engine::ObjRef<UiPackage::UiButton> btn_commit;
    engine::ObjRef<engine::InputField> userName;
    engine::ObjRef<engine::InputField> userId;
    engine::ObjRef<engine::Text> hintText;
    engine::ObjRef<UiPackage::UiButton> Age_appropriateTipsBtn;
    std::function<void()> Age_appropriateBtnClickEvent;

    void Start() override;

    // Empties the hint (or says that the service is not configured), keeps the callback, shows the panel.
    void Show(std::function<void()> commitBtnCallBack);
    void Close();
    // Checks the entries, then asks the service; a commit while a check runs is ignored.
    void Commit();

    bool IsShown() const;
    bool IsChecking() const { return _checking; }
    std::string HintText() const;

private:
    void SetHint(const std::string& text);
    void Passed(const std::string& id, const std::string& name);

    std::function<void()> CommitBtnCallBack;
    bool _checking = false;
    std::shared_ptr<HttpTask> _request;
};

class AntiAddictionHint : public engine::Component {
public:
    engine::ObjRef<engine::GameObject> container;
    engine::ObjRef<UiPackage::UiButton> confirmBtn;
    engine::ObjRef<engine::Text> imgText;
    engine::ObjRef<engine::Text> context;

    void Start() override;

    // Shows the notice's text, hides the context text, shows the panel; the confirm button runs the callback once.
    void Show(std::function<void()> clickCallback);
    void Close();
    void Confirm();
    bool IsShown() const;

private:
    std::function<void()> ConfirmClickCllback;
};

class AgeAppropriateTips : public engine::Component {
public:
    engine::ObjRef<UiPackage::UiButton> btnClose;
    engine::ObjRef<engine::GameObject> container;

    void Start() override;
    void Open();
    void Close();
    bool IsShown() const;
};

// Switches its own object on when created: what only the Chinese distribution shows.
class HideInChina : public engine::Component {
public:
    void Awake() override { GetGameObject().SetActive(true); }
};

struct ScreensConfig;
class AntiAddictionBehaviour;

// The check's own canvas over every screen, its three panels and the behaviour, on an object that outlives
// scene loads. The panels start hidden.
AntiAddictionBehaviour* BuildAntiAddiction(const ScreensConfig& config);

}  // namespace Tierfall
