/*
 * Checks that labels bound to a string key follow the current language. A visible label is
 * rewritten by the language event, while a hidden one stops listening and refreshes when it is
 * shown again. The second test watches the event's listener count as labels are copied and
 * destroyed, since a listener left behind would be called on a dead component.
 */
#include "game/ui/LocalizedText.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/data/Strings.h"
#include "support/EngineFixture.h"
#include "support/ScopedLanguage.h"

using namespace Tierfall;

namespace {

class LocalizedTextTest : public testing_support::EngineFixture {
protected:
    engine::Text* MakeLabel(const char* name, engine::GameObject* parent = nullptr) {
        engine::GameObject* go = engine::GameObject::Create(name);
        if (parent) go->GetTransform().SetParent(&parent->GetTransform());
        return go->AddComponent<engine::Text>();
    }
    // Each test starts in English, which the first expected texts rely on.
    testsupport::ScopedLanguage restore{Strings::ENGLISH};
};

TEST_F(LocalizedTextTest, ShownLabelsFollowASwitchAndHiddenOnesCatchUpWhenShown) {
    engine::Text* shown = Localize(MakeLabel("Shown"), "settings.title");
    engine::GameObject* hiddenParent = engine::GameObject::Create("Hidden");
    engine::Text* hidden = Localize(MakeLabel("HiddenLabel", hiddenParent), "hud.best_score", {12345});
    // Hidden only after binding, so the label has its English text and must drop out of the event.
    hiddenParent->SetActive(false);
    EXPECT_EQ(shown->GetText(), "Settings");
    EXPECT_EQ(hidden->GetText(), "Best: 12,345") << "set at once, before the label is ever shown";

    Strings::SetLanguage(Strings::CHINESE);
    EXPECT_EQ(shown->GetText(), "设置");
    EXPECT_EQ(hidden->GetText(), "Best: 12,345") << "a hidden label does not listen";
    hiddenParent->SetActive(true);
    EXPECT_EQ(hidden->GetText(), "最高分:12,345");

    // Binding again changes the key or the arguments of the same component.
    LocalizedText::Bind(hidden, "hud.best_score", {7});
    std::vector<LocalizedText*> bound;
    hidden->GetGameObject().GetComponents(bound);
    // A second component would also listen and write its own text over the label.
    EXPECT_EQ(bound.size(), 1u);
    EXPECT_EQ(hidden->GetText(), "最高分:7");
}

TEST_F(LocalizedTextTest, CopiesListenForThemselvesAndDestroyedLabelsStopListening) {
    // A baseline, because other listeners may exist already; only the difference counts.
    const size_t listeners = Strings::LanguageChanged().Count();
    engine::Text* original = Localize(MakeLabel("Original"), "settings.close");
    engine::GameObject* copy = engine::Instantiate(original->GetGameObject());
    // One for the original and one for the copy, which must register itself although Localize was
    // never called on it.
    EXPECT_EQ(Strings::LanguageChanged().Count(), listeners + 2);

    Strings::SetLanguage(Strings::CHINESE);
    EXPECT_EQ(original->GetText(), "关闭");
    EXPECT_EQ(copy->GetComponent<engine::Text>()->GetText(), "关闭");

    engine::DestroyImmediate(copy);
    engine::DestroyImmediate(&original->GetGameObject());
    EXPECT_EQ(Strings::LanguageChanged().Count(), listeners);
    Strings::SetLanguage(Strings::ENGLISH);  // nothing left to call into
}

}  // namespace
