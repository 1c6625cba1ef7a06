/*
 * Feeds scripted mouse, touch, key and text input to the interface and checks how the widgets
 * react. Each test builds its widgets under the fixture's canvas, queues input through Script(),
 * Tap or Events(), and then looks at widget state or at what the listeners recorded. Input that is
 * queued directly takes effect only when frames run, so a Frames call stands between it and the
 * checks. Positions are written in layout units around the centre of the canvas, y upwards, and Px
 * converts them for the pointer.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "UiFixture.h"

using namespace engine;

namespace {

class UiInput : public testing_support::UiFixture {
protected:
    // A 400x200 button at `center`, counting its clicks.
    Button* MakeButton(GameObject* parent, glm::vec2 center, int& clicks) {
        GameObject* go = Box("Button", parent, {400.0f, 200.0f}, center);
        auto* b = go->AddComponent<Button>();
        // The listener holds a reference to the caller's counter, so the counter must live as long
        // as the button can still be clicked.
        b->OnClick().AddListener([&clicks] { ++clicks; });
        return b;
    }
};

}  // namespace

TEST_F(UiInput, PointerIsOverTheInterfaceOnlyOverABlockingWidget) {
    // The three widgets are 200 high and centred at y = 400, -400 and 0, so they don't overlap and
    // each case hits one at most.
    Box("Blocker", canvasObject, {400.0f, 200.0f}, {0.0f, 400.0f});
    GameObject* passive = Box("Passive", canvasObject, {400.0f, 200.0f}, {0.0f, -400.0f});
    passive->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    GameObject* deco = Box("Decoration", canvasObject, {400.0f, 200.0f}, {0.0f, 0.0f});
    deco->GetComponent<Image>()->SetRaycastTarget(false);

    struct Case {
        const char* where;
        glm::vec2 at;
        bool over;
    };
    const Case cases[] = {{"blocking image", Px({0, 400}), true},
                          {"image in a group that lets rays through", Px({0, -400}), false},
                          {"image that is no raycast target", Px({0, 0}), false},
                          {"empty screen", Px({450, 800}), false}};
    for (const Case& c : cases) {
        // The mouse pointer, and the first touch while a finger is down there.
        Script().MouseMove(c.at);
        Script().Press(c.at, 7);
        Frames(1);
        EXPECT_EQ(Events().IsPointerOverGameObject(), c.over) << c.where << " (mouse)";
        ASSERT_GT(Input::TouchCount(), 0);
        // The finger id is read back from Input, as it need not be the 7 given to the script.
        EXPECT_EQ(Events().IsPointerOverGameObject(Input::GetTouch(0).fingerId), c.over) << c.where << " (touch)";
        // The finger is lifted before the next case so that GetTouch(0) there is that case's own
        // touch.
        Script().Release(c.at, 7);
        Frames(2);
    }
    EXPECT_FALSE(Events().IsPointerOverGameObject(42)) << "no such touch";
    canvas->SetEnabled(false);
    // The first case found the pointer blocked at this very spot, so only the disabled canvas can
    // account for the change.
    Script().MouseMove(Px({0, 400}));
    Frames(1);
    EXPECT_FALSE(Events().IsPointerOverGameObject()) << "a disabled canvas is not there";
}

TEST_F(UiInput, ClickFiresOnReleaseOverTheSameButton) {
    int clicks = 0;
    MakeButton(canvasObject, {0, 0}, clicks);
    int other = 0;
    // The buttons cover y from -100 to 100 and from 400 to 600, which leaves y = -700 over
    // neither.
    MakeButton(canvasObject, {0, 500}, other);

    Tap(Px({0, 0}));
    EXPECT_EQ(clicks, 1) << "press and release on the button";
    Tap(Px({0, 0}), Px({0, 50}));
    EXPECT_EQ(clicks, 2) << "moving within the button still clicks";
    Tap(Px({0, 0}), Px({0, -700}));
    EXPECT_EQ(clicks, 2) << "released off the button";
    Tap(Px({0, 0}), Px({0, 500}));
    EXPECT_EQ(clicks, 2) << "released over another button";
    EXPECT_EQ(other, 0) << "a button that was not pressed first never clicks";
    Tap(Px({0, -700}), Px({0, 0}));
    EXPECT_EQ(clicks, 2) << "pressed elsewhere, released on the button";
}

TEST_F(UiInput, ButtonThatIsNotInteractableIgnoresClicks) {
    int clicks = 0;
    Button* plain = MakeButton(canvasObject, {0, 300}, clicks);
    plain->SetInteractable(false);
    Tap(Px({0, 300}));
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(Events().IsPointerOverGameObject()) << "it still keeps the pointer from the game";
    plain->SetInteractable(true);
    Tap(Px({0, 300}));
    EXPECT_EQ(clicks, 1);

    int grouped = 0;
    // The group sits two levels above the button, so the button has to look up the whole parent
    // chain and not just at its direct parent.
    GameObject* panel = CreateUiObject("Panel", canvasObject);
    panel->GetComponent<RectTransform>()->FillParent();
    GameObject* inner = CreateUiObject("Inner", panel);
    inner->GetComponent<RectTransform>()->FillParent();
    auto* group = panel->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    Button* nested = MakeButton(inner, {0, -300}, grouped);
    Tap(Px({0, -300}));
    EXPECT_EQ(grouped, 0) << "inside a group that is not interactable";
    EXPECT_FALSE(nested->IsInteractable());
    // The colour is read after one more frame, which gives the button an update in which to take
    // it on.
    Frames(1);
    EXPECT_EQ(nested->TargetGraphic()->Tint(), nested->Colors().disabled) << "shown in the disabled colour";
    // Only the group is switched back; the button's own flag was never touched.
    group->SetInteractable(true);
    Tap(Px({0, -300}));
    EXPECT_EQ(grouped, 1);
}

TEST_F(UiInput, SliderDragSetsTheValue) {
    GameObject* go = Box("Slider", canvasObject, {800.0f, 80.0f});
    auto* slider = go->AddComponent<Slider>();
    slider->SetRange(0.0f, 10.0f);
    GameObject* fill = CreateUiObject("Fill", go);
    slider->SetFillRect(fill->GetComponent<RectTransform>());
    std::vector<float> seen;
    slider->OnValueChanged().AddListener([&](float v) { seen.push_back(v); });

    // The track spans layout x -400..400: pressing at -200 is a quarter, dragging to +400 the end.
    Script().Press(Px({-200, 0}));
    Frames(1);
    // (-200 + 400) / 800 = 0.25 of the track, and a range of 0 to 10 makes that 2.5.
    EXPECT_NEAR(slider->Value(), 2.5f, 1e-3f) << "a press sets the value at once";
    // The pointer also moves 30 units up, which must not matter to a horizontal slider: (200 +
    // 400) / 800 * 10 = 7.5.
    Script().MoveTo(Px({200, 30}));
    Frames(1);
    EXPECT_NEAR(slider->Value(), 7.5f, 1e-3f);
    // x = 900 is far off the slider, but a drag that began on it keeps hold of it until the
    // release.
    Script().MoveTo(Px({900, 0}));
    Frames(1);
    EXPECT_NEAR(slider->Value(), 10.0f, 1e-3f) << "clamped at the end";
    Script().Release(Px({900, 0}));
    Frames(2);
    // The fill is sized by its anchor, whose maximum x is the value as a fraction of the range: 10
    // of 10 gives 1.
    EXPECT_NEAR(fill->GetComponent<RectTransform>()->AnchorMax().x, 1.0f, 1e-5f) << "the fill follows";
    ASSERT_FALSE(seen.empty());
    EXPECT_NEAR(seen.back(), 10.0f, 1e-3f);

    slider->SetWholeNumbers(true);
    slider->SetDirection(SliderDirection::RightToLeft);
    // From the left this is 140 / 800 = 0.175; counted from the right it is 0.825, so 8.25, which
    // rounds to 8.
    Tap(Px({-260, 0}));
    EXPECT_EQ(slider->Value(), 8.0f) << "right to left, rounded to a whole number";
}

TEST_F(UiInput, ToggleFlipsOnClick) {
    GameObject* go = Box("Toggle", canvasObject, {200.0f, 200.0f});
    auto* toggle = go->AddComponent<Toggle>();
    GameObject* check = Box("Check", go, {100.0f, 100.0f});
    toggle->SetCheckGraphic(check->GetComponent<Image>());
    std::vector<bool> seen;
    toggle->OnValueChanged().AddListener([&](bool on) { seen.push_back(on); });

    // Nothing has set the state yet: a new toggle starts out on.
    ASSERT_TRUE(toggle->IsOn());
    Tap(Px({0, 0}));
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(check->GetComponent<Image>()->Enabled()) << "the check hides while off";
    Tap(Px({30, 30}));  // on the check mark, which belongs to the toggle
    EXPECT_TRUE(toggle->IsOn());
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(UiInput, ToggleGroupKeepsOneOnAndSwitchesTheOldOneOffFirst) {
    ToggleGroup* group = canvasObject->AddComponent<ToggleGroup>();
    std::vector<std::string> seen;
    Toggle* toggles[3] = {};
    for (int i = 0; i < 3; ++i) {
        GameObject* go = Box("Toggle" + std::to_string(i), canvasObject, {150.0f, 150.0f}, {-300.0f + 300.0f * i, 0.0f});
        toggles[i] = go->AddComponent<Toggle>();
        // New toggles start on, so all but the first are turned off before they join the group.
        // The listener is attached last, so nothing from the setup ends up in the record.
        toggles[i]->SetIsOnWithoutNotify(i == 0);
        toggles[i]->SetGroup(group);
        toggles[i]->OnValueChanged().AddListener([&seen, i](bool on) { seen.push_back(std::to_string(i) + (on ? "+" : "-")); });
    }
    EXPECT_EQ(group->ActiveToggle(), toggles[0]);
    Tap(Px({300.0f, 0.0f}));
    EXPECT_EQ(seen, (std::vector<std::string>{"0-", "2+"})) << "the old one leaves before the new one is told";
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_TRUE(toggles[2]->IsOn());
    Tap(Px({300.0f, 0.0f}));
    EXPECT_TRUE(toggles[2]->IsOn()) << "a click on the one that is on leaves it on";
    EXPECT_EQ(seen.size(), 2u);
    // With switching off allowed, the same tap that had no effect just before now leaves the group
    // with none on.
    group->SetAllowSwitchOff(true);
    Tap(Px({300.0f, 0.0f}));
    EXPECT_FALSE(group->AnyTogglesOn());
    // A toggle that leaves the group is no longer switched off by it.
    toggles[1]->SetGroup(nullptr);
    toggles[1]->SetIsOn(true);
    // Turning on toggle 0 would switch off any other member, so toggle 1 stays on only because it
    // has left.
    toggles[0]->SetIsOn(true);
    EXPECT_TRUE(toggles[1]->IsOn());
    EXPECT_EQ(group->Count(), 2);
}

TEST_F(UiInput, ScrollViewClampsItsContent) {
    // A 600x400 viewport with 1200 units of content anchored at its top.
    GameObject* view = Box("Scroll", canvasObject, {600.0f, 400.0f});
    view->AddComponent<RectMask>();
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = CreateUiObject("Content", view);
    auto* crt = content->GetComponent<RectTransform>();
    // Stretched across the view's width and pinned to its top edge by anchors and pivot, the
    // content has an anchored y equal to the distance scrolled: 0 at the top, 800 at the bottom.
    crt->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    crt->SetPivot({0.5f, 1.0f});
    crt->SetSizeDelta({0.0f, 1200.0f});
    crt->SetAnchoredPosition({0.0f, 0.0f});
    content->AddComponent<Image>();
    scroll->SetContent(crt);
    int clicks = 0;
    // Place overrides the size and centre from MakeButton. The view's top is at y = 200, so the
    // unscrolled button covers y from 100 to 200.
    MakeButton(content, {0.0f, 0.0f}, clicks)->GetComponent<RectTransform>()->Place({0.5f, 1.0f}, {300, 100}, {0, -50});
    Frames(1);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-4f) << "starts at the top";

    // Dragging up by 300 units moves the content up 300.
    Script().Press(Px({0, -100}));
    Frames(1);
    Script().MoveTo(Px({0, 200}));
    Frames(1);
    EXPECT_NEAR(crt->AnchoredPosition().y, 300.0f, 1e-2f);
    // Far past the end: the content's bottom stops at the viewport's bottom (1200 - 400 = 800 of travel).
    Script().MoveTo(Px({0, 2000}));
    Frames(1);
    EXPECT_NEAR(crt->AnchoredPosition().y, 800.0f, 1e-2f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-4f);
    Script().Release(Px({0, 2000}));
    Frames(2);
    // And back past the top.
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(crt->AnchoredPosition().y, 400.0f, 1e-2f);
    // Writing to the rectangle directly bypasses the scroll view, which pulls the content back
    // only when a frame runs.
    crt->SetAnchoredPosition({0.0f, -250.0f});
    Frames(1);
    EXPECT_NEAR(crt->AnchoredPosition().y, 0.0f, 1e-2f) << "clamped again after the frame";
    EXPECT_FALSE(scroll->Horizontal());
    EXPECT_NEAR(crt->AnchoredPosition().x, 0.0f, 1e-4f);

    // A press on the button inside that turns into a scroll is no click; a clean tap is.
    Tap(Px({0, 150}), Px({0, 100}));
    EXPECT_EQ(clicks, 0);
    // Brings the button back under y = 150 for the clean tap.
    scroll->SetVerticalNormalizedPosition(1.0f);
    Tap(Px({0, 150}));
    EXPECT_EQ(clicks, 1);
    // Content scrolled out of the viewport is clipped away from the pointer too.
    crt->SetAnchoredPosition({0.0f, 800.0f});
    Frames(1);
    Script().MouseMove(Px({0, 250}));
    Frames(1);
    EXPECT_FALSE(Events().IsPointerOverGameObject()) << "above the viewport";
}

TEST_F(UiInput, TextInputTakesUtf8AndBackspaceRemovesWholeCodePoints) {
    GameObject* go = Box("Field", canvasObject, {600.0f, 120.0f});
    auto* field = go->AddComponent<InputField>();
    GameObject* label = CreateUiObject("Text", go);
    field->SetTextComponent(label->AddComponent<Text>());
    // The limit counts code points and not bytes; the Chinese characters below take three bytes
    // each.
    field->SetCharacterLimit(6);
    std::string ended;
    field->OnEndEdit().AddListener([&](const std::string& s) { ended = s; });

    Events().SubmitText("ignored");  // nothing is focused yet
    Frames(1);
    EXPECT_EQ(field->GetText(), "");

    Tap(Px({0, 0}));
    ASSERT_TRUE(field->IsFocused());
    // Typed text arrives as SDL text events; composition from an input method is not text yet.
    SDL_Event editing{};
    editing.type = SDL_TEXTEDITING;
    std::strcpy(editing.edit.text, "zui");
    Events().FeedSdlEvent(editing);
    Frames(1);
    EXPECT_EQ(field->GetText(), "");
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    std::strcpy(typed.text.text, "最高分");
    Events().FeedSdlEvent(typed);
    // Goes in during the same frame as the SDL event, so this also checks that text from both
    // routes is added in the order it was sent.
    Events().SubmitText("A\xC3\xA9");  // "Aé"
    Frames(1);
    EXPECT_EQ(field->GetText(), "最高分Aé");
    EXPECT_TRUE(Events().Composition().empty()) << "committing ends the composition";

    Script().KeyPress(KeyCode::Backspace);
    Frames(2);
    EXPECT_EQ(field->GetText(), "最高分A") << "the two bytes of é go together";
    // Moves the caret to before the A, so the next backspace takes the character on its left and
    // the A survives.
    Script().KeyPress(KeyCode::LeftArrow);
    Frames(2);
    Script().KeyPress(KeyCode::Backspace);
    Frames(2);
    EXPECT_EQ(field->GetText(), "最高A") << "the three bytes of 分 go together";

    Events().SubmitText("\xE6\x9C");  // a cut-off sequence is refused
    Events().SubmitText("1234567");
    Frames(1);
    // The field held three code points and the limit is six, so only the first three of the seven
    // digits fit. They land before the A because the caret is still there.
    EXPECT_EQ(field->GetText(), "最高123A") << "inserted at the caret, up to six code points";

    // Return ends the edit: the field loses focus and passes its final text to the listener.
    Script().KeyPress(KeyCode::Return);
    Frames(2);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, "最高123A");
}
