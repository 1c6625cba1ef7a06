/*
 * Runs the three compliance panels and builds their object tree. A commit passes a local check,
 * then the identity service; on success the identity is stored, the form closes and the callback
 * given to Show runs. The notice likewise keeps one callback for its button, while the age-rating
 * panel only opens and closes. Each component sits on an object that stays active and toggles a
 * child container, so hiding a panel does not switch off the component behind it.
 */
#include "game/screens/ComplianceScreens.h"

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/data/Strings.h"
#include "game/platform/compliance/AntiAddictionData.h"
#include "game/platform/compliance/IdentityVerify.h"
#include "game/platform/net/HttpTask.h"
#include "game/screens/AntiAddictionBehaviour.h"
#include "game/screens/ScreensConfig.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/UiWidgets.h"

namespace Tierfall {

namespace {
// The container's active flag is the only record of whether a panel is up; a missing container
// counts as hidden.
bool ContainerShown(const engine::ObjRef<engine::GameObject>& container) {
    const engine::GameObject* go = container.Get();
    return go && go->ActiveSelf();
}
void ShowContainer(const engine::ObjRef<engine::GameObject>& container, bool shown) {
    if (engine::GameObject* go = container.Get()) go->SetActive(shown);
}
}  // namespace

// The form.

void UserInfoUI::Start() {
    // The handlers hold a reference that is looked up at each tap, not a raw pointer, so a tap
    // after the form is gone does nothing.
    engine::ObjRef<UserInfoUI> self(this);
    if (UiPackage::UiButton* commit = btn_commit.Get()) commit->Init([self] {
            if (UserInfoUI* form = self.Get()) form->Commit();
        }, true);
    if (UiPackage::UiButton* tips = Age_appropriateTipsBtn.Get()) tips->Init([self] {
            // Read at the moment of the tap, so the event may be assigned or replaced after Start
            // has run.
            if (UserInfoUI* form = self.Get())
                if (form->Age_appropriateBtnClickEvent) form->Age_appropriateBtnClickEvent();
        }, true);
}

// Replaces any callback still waiting. Neither this nor Close touches a running check: its answer
// still arrives, and a success runs whichever callback is kept by then.
void UserInfoUI::Show(std::function<void()> commitBtnCallBack) {
    SetHint(IdentityVerify::Endpoint().Configured() ? "" : Strings::Get("compliance.not_configured"));
    CommitBtnCallBack = std::move(commitBtnCallBack);
    ShowContainer(container, true);
}

void UserInfoUI::Close() { ShowContainer(container, false); }

bool UserInfoUI::IsShown() const { return ContainerShown(container); }

std::string UserInfoUI::HintText() const {
    const engine::Text* hint = hintText.Get();
    return hint ? hint->GetText() : std::string();
}

void UserInfoUI::SetHint(const std::string& text) {
    if (engine::Text* hint = hintText.Get()) hint->SetText(text);
}

// A local failure changes only the hint, so the player can correct the entries and commit again.
// After a local pass, _checking stays up until one of the two answers clears it.
void UserInfoUI::Commit() {
    if (_checking) return;  // one check at a time: the answer of the first is on its way
    // A missing name field reads as an empty name and so fails the local check below.
    const std::string id = userId.Get() ? userId.Get()->GetText() : std::string();
    const std::string name = userName.Get() ? userName.Get()->GetText() : std::string();
    if (name.empty() || !IdentityVerify::CheckChinaIDCardNumberFormat(id)) {
        engine::Debug::Log("UserInfoUI: the entries fail the local check");
        SetHint(Strings::Get("compliance.invalid_input"));
        return;
    }
    // Raised before the request starts, because the answer lowers it; raised afterwards, it could
    // overwrite an early answer and block every later commit.
    _checking = true;
    SetHint(Strings::Get("compliance.checking"));
    engine::ObjRef<UserInfoUI> self(this);
    // The success handler captures id and name by value, so what gets stored is the pair that was
    // checked, even if the player edits the fields meanwhile. _request keeps the task until an
    // answer comes.
    _request = IdentityVerify::Idenauthen(
        id, name,
        [self, id, name] {
            if (UserInfoUI* form = self.Get()) form->Passed(id, name);
        },
        [self](const std::string& message) {
            UserInfoUI* form = self.Get();
            if (!form) return;
            // A failed check leaves the form open and its callback in place, so another commit can
            // still finish the job.
            form->_checking = false;
            form->_request.reset();
            form->SetHint(message);
        });
}

// The identity is written before the callback runs, so that whatever the callback starts already
// finds the player verified.
void UserInfoUI::Passed(const std::string& id, const std::string& name) {
    _checking = false;
    _request.reset();
    // Stored as the service accepted it.
    AntiAddictionData::SetUserIdentity(id);
    AntiAddictionData::SetUserName(name);
    AntiAddictionData::SetIsAuthentication(true);
    SetHint("");
    // Moved out before the call, so it runs at most once, and a callback that shows the form again
    // can set a new one without losing it.
    auto callback = std::move(CommitBtnCallBack);
    // A moved-from std::function may still hold something, so it is emptied explicitly.
    CommitBtnCallBack = nullptr;
    Close();
    if (callback) callback();
}

// The minors' notice.

void AntiAddictionHint::Start() {
    engine::ObjRef<AntiAddictionHint> self(this);
    if (UiPackage::UiButton* confirm = confirmBtn.Get()) confirm->Init([self] {
            if (AntiAddictionHint* hint = self.Get()) hint->Confirm();
        }, true);
}

// The two texts occupy the same place on the card, so exactly one may be active. A callback still
// waiting from an earlier Show is replaced.
void AntiAddictionHint::Show(std::function<void()> clickCallback) {
    if (engine::Text* picture = imgText.Get()) picture->GetGameObject().SetActive(true);
    if (engine::Text* text = context.Get()) text->GetGameObject().SetActive(false);
    ConfirmClickCllback = std::move(clickCallback);
    ShowContainer(container, true);
}

void AntiAddictionHint::Close() { ShowContainer(container, false); }

bool AntiAddictionHint::IsShown() const { return ContainerShown(container); }

// The panel closes first, and the callback is taken out before it is called, as in
// UserInfoUI::Passed. The callback has to return for the verification to be cleared below; with no
// callback kept, it is cleared all the same.
void AntiAddictionHint::Confirm() {
    Close();
    auto callback = std::move(ConfirmClickCllback);
    ConfirmClickCllback = nullptr;
    if (callback) callback();
    // The next start asks for the identity again.
    AntiAddictionData::SetIsAuthentication(false);
}

// The age-rating notice.

void AgeAppropriateTips::Start() {
    engine::ObjRef<AgeAppropriateTips> self(this);
    if (UiPackage::UiButton* close = btnClose.Get()) close->Init([self] {
            if (AgeAppropriateTips* tips = self.Get()) tips->Close();
        }, true);
}

// Opening or closing this panel touches nothing but its own container, so the form beneath keeps
// its entries, hint and callback.
void AgeAppropriateTips::Open() { ShowContainer(container, true); }
void AgeAppropriateTips::Close() { ShowContainer(container, false); }
bool AgeAppropriateTips::IsShown() const { return ContainerShown(container); }

// The builder.

namespace {

using UiWidgets::BOTTOM;
using UiWidgets::CENTER;
using UiWidgets::Label;
using UiWidgets::Panel;
using UiWidgets::TOP;

// The outline is derived from the fill, so a caller chooses one colour and the two cannot drift
// apart.
UiWidgets::ButtonLook PanelLook(const glm::vec4& color, float fontSize) {
    UiWidgets::ButtonLook look;
    look.color = color;
    look.outline = UiWidgets::Shade(color, 0.5f);
    look.fontSize = fontSize;
    return look;
}

UiPackage::UiButton* PanelButton(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 size,
                            glm::vec2 pos, const std::string& key, const UiWidgets::ButtonLook& look) {
    // Built with an empty label, because the text belongs to the string key bound on the next
    // line.
    auto* button = UiWidgets::PillButton<UiPackage::UiButton>(name, parent, anchor, size, pos, "", look);
    LocalizedText::Bind(button->_textLbl.Get(), key);
    return button;
}

// A full-screen container: a dim that keeps every tap off the game, and a card with a header and title.
engine::GameObject* PanelContainer(const std::string& name, engine::GameObject* parent, glm::vec2 size,
                              const std::string& titleKey, const glm::vec4& header, const ScreensConfig& c,
                              engine::GameObject** card) {
    engine::GameObject* go = engine::CreateUiObject(name, parent);
    go->GetComponent<engine::RectTransform>()->FillParent();
    // Takes only red, green and blue from the configured dim; the alpha is fixed at 0.85 here, so
    // changing the configured alpha has no effect on these panels.
    go->AddComponent<engine::Image>()->SetColor({c.dimColor.r, c.dimColor.g, c.dimColor.b, 0.85f});
    *card = Panel(name + "Card", go, CENTER, size, {0, 0}, c.panelColor, 60);
    // The header has rounded corners of 60 on all sides. The square strip below, 70 high, covers
    // the lower two, so the header meets the card in a straight edge; a strip lower than 60 would
    // let the curves show.
    engine::GameObject* top = Panel(name + "Header", *card, TOP, {size.x, 190}, {0, 0}, header, 60);
    Panel(name + "HeaderBase", top, BOTTOM, {size.x, 70}, {0, 0}, header, 0);
    Localize(Label(name + "Title", top, "", CENTER, {size.x - 60, 140}, {0, 4}, 86, glm::vec4(1.0f),
                   UiWidgets::Shade(header, 0.55f), 5), titleKey);
    return go;
}

// y is the middle of the box. The box is 120 high and reaches 60 above it; the caption, 70 high
// and centred 95 above, starts at 95 - 35 = 60, so the two touch without overlapping. Moving one
// means moving the other.
engine::InputField* PanelField(const std::string& name, engine::GameObject* card, float y, const std::string& captionKey,
                          int limit, const ScreensConfig& c) {
    engine::Text* caption = Localize(Label(name + "Caption", card, "", CENTER, {760, 70}, {0, y + 95}, 50,
                                           c.inkColor), captionKey);
    caption->SetAlignment(engine::TextAnchor::MiddleLeft);
    engine::GameObject* box = Panel(name, card, CENTER, {760, 120}, {0, y}, {1.0f, 1.0f, 1.0f, 1.0f}, 30);
    auto* field = box->AddComponent<engine::InputField>();
    engine::Text* text = Label(name + "Text", box, "", CENTER, {700, 100}, {0, 0}, 58, c.inkColor);
    text->SetAlignment(engine::TextAnchor::MiddleLeft);
    field->SetTextComponent(text);
    field->SetCharacterLimit(limit);
    return field;
}

}  // namespace

AntiAddictionBehaviour* BuildAntiAddiction(const ScreensConfig& c) {
    engine::GameObject* root = engine::GameObject::Create("AntiAddiction");
    // Kept inactive while the tree is built, so that the components come to life only at the end,
    // with their references set.
    root->SetActive(false);
    auto* canvas = root->AddComponent<engine::Canvas>();
    // Over every screen of the game.
    canvas->SetSortingOrder(100);

    // The form.
    engine::GameObject* formObject = engine::CreateUiObject("UserInfoUI", root);
    formObject->GetComponent<engine::RectTransform>()->FillParent();
    auto* form = formObject->AddComponent<UserInfoUI>();
    // Shared by all three panels: each PanelContainer call overwrites it, so everything belonging
    // on one card must be added before the next container is made.
    engine::GameObject* card = nullptr;
    engine::GameObject* formPanel = PanelContainer("UserInfoPanel", formObject, {900, 1180}, "compliance.form_title",
                                              c.headerColor, c, &card);
    engine::Text* intro = Localize(Label("UserInfoIntro", card, "", CENTER, {780, 170}, {0, 320}, 46, c.inkColor),
                                   "compliance.form_intro");
    intro->SetWrap(true);
    form->container = formPanel;
    // The fields sit at 110 and -110. The upper box ends at 50 and the lower caption begins at 20,
    // which leaves a gap of 30. The ID field stops at 18 characters, the length of a Chinese
    // ID-card number.
    form->userName = PanelField("UserName", card, 110, "compliance.name", 30, c);
    form->userId = PanelField("UserId", card, -110, "compliance.id_number", 18, c);
    engine::Text* hint = Label("UserInfoHint", card, "", CENTER, {780, 110}, {0, -250}, 46, c.redColor);
    hint->SetWrap(true);
    form->hintText = hint;
    // The two buttons share a row: the commit button spans -410 to 110 and the tips button 130 to
    // 370, leaving 20 between them inside a card that ends at 450.
    form->btn_commit = PanelButton("CommitButton", card, BOTTOM, {520, 140}, {-150, 70}, "compliance.commit",
                              PanelLook(c.greenColor, 66));
    form->Age_appropriateTipsBtn = PanelButton("AgeTipsButton", card, BOTTOM, {240, 140}, {250, 70},
                                          "compliance.age_tips_button", PanelLook(c.blueColor, 52));
    // Only the panel is hidden; the object carrying the component stays active, so the form's
    // Start can run before it is first shown.
    formPanel->SetActive(false);

    // The minors' notice.
    engine::GameObject* hintObject = engine::CreateUiObject("AntiAddictionHint", root);
    hintObject->GetComponent<engine::RectTransform>()->FillParent();
    auto* notice = hintObject->AddComponent<AntiAddictionHint>();
    engine::GameObject* noticePanel = PanelContainer("AntiAddictionHintPanel", hintObject, {900, 900},
                                                "compliance.notice_title", c.redColor, c, &card);
    notice->container = noticePanel;
    engine::Text* picture = Localize(Label("NoticePicture", card, "", CENTER, {780, 420}, {0, 40}, 54, c.inkColor),
                                     "compliance.minor_notice");
    picture->SetWrap(true);
    notice->imgText = picture;
    // Has the same rectangle as the picture text and gets no string here; AntiAddictionHint::Show
    // switches it off.
    engine::Text* context = Label("NoticeContext", card, "", CENTER, {780, 420}, {0, 40}, 50, c.inkColor);
    context->SetWrap(true);
    notice->context = context;
    notice->confirmBtn = PanelButton("ConfirmButton", card, BOTTOM, {520, 140}, {0, 70}, "compliance.quit",
                                PanelLook(c.redColor, 66));
    noticePanel->SetActive(false);

    // The age-rating notice, over the form.
    engine::GameObject* tipsObject = engine::CreateUiObject("AgeAppropriateTips", root);
    tipsObject->GetComponent<engine::RectTransform>()->FillParent();
    auto* tips = tipsObject->AddComponent<AgeAppropriateTips>();
    engine::GameObject* tipsPanel = PanelContainer("AgeAppropriateTipsPanel", tipsObject, {900, 1240},
                                              "compliance.age_tips_title", c.blueColor, c, &card);
    tips->container = tipsPanel;
    engine::Text* rating = Localize(Label("AgeTipsText", card, "", TOP, {790, 860}, {0, -230}, 44, c.inkColor),
                                    "compliance.age_tips_text");
    rating->SetWrap(true);
    rating->SetAlignment(engine::TextAnchor::UpperLeft);
    tips->btnClose = PanelButton("CloseButton", card, BOTTOM, {440, 130}, {0, 60}, "compliance.close",
                            PanelLook(c.greenColor, 62));
    tipsPanel->SetActive(false);

    // Added last, as it needs all three panels, and still before the root is switched on.
    auto* behaviour = root->AddComponent<AntiAddictionBehaviour>();
    behaviour->userInfoUI = form;
    behaviour->antiAddictionHint = notice;
    behaviour->ageAppropriateTips = tips;
    root->SetActive(true);
    return behaviour;
}

}  // namespace Tierfall
