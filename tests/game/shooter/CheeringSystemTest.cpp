#include "game/shooter/CheeringSystem.h"

#include <vector>

#include "../board/PiecesFixture.h"
#include "engine/io/Json.h"
#include "game/data/CheeringData.h"

namespace {

using Tierfall::CheeringData;
using Tierfall::CheeringEventTrigger;
using CheerType = Tierfall::ParticlesManager::ECheeringType;

class RecordingCombo : public Tierfall::IComboCounterUi {
public:
    std::vector<std::pair<int, glm::vec3>> shown;
    void ShowComboCounter(int index, const glm::vec3& levelPos) override { shown.emplace_back(index, levelPos); }
};

class Gameplay : public Tierfall::IGameplayStateSource {
public:
    bool inGameplay = true;
    bool IsInGameplayState() const override { return inGameplay; }
};

class CheeringSystemTest : public testing_support::EngineFixture {
protected:
    CheeringSystemTest() {
        level = engine::GameObject::Create("Board")->AddComponent<board_test::RecordingLevel>();
        level->GetTransform().SetPosition({0.0f, -30.0f, 0.0f});
        levels = engine::GameObject::Create("Levels")->AddComponent<board_test::RecordingLevels>();
        levels->levels = {level};
        combo = engine::GameObject::Create("Combo")->AddComponent<RecordingCombo>();
        gameplay = engine::GameObject::Create("Gameplay")->AddComponent<Gameplay>();
        cheering = engine::GameObject::Create("Cheering")->AddComponent<Tierfall::CheeringSystem>();
        cheering->SetComboCounterUi(combo);
        cheering->SetLevelsManager(levels);
        cheering->SetIncrementalGameplay(gameplay);
    }
    board_test::RecordingLevel* level = nullptr;
    board_test::RecordingLevels* levels = nullptr;
    RecordingCombo* combo = nullptr;
    Gameplay* gameplay = nullptr;
    Tierfall::CheeringSystem* cheering = nullptr;
};

TEST_F(CheeringSystemTest, OnlyAChainOfMoreThanOneStepShowsTheComboOverTheCurrentBoard) {
    for (int step : {-1, 0, 1}) EXPECT_FALSE(cheering->SetChainReactionFinished(step));
    cheering->SetChainReaction(3);
    EXPECT_TRUE(combo->shown.empty());
    EXPECT_FALSE(cheering->SetChainReactionFinished(2));
    EXPECT_FALSE(cheering->SetChainReactionFinished(7));
    ASSERT_EQ(combo->shown.size(), 2u);
    EXPECT_EQ(combo->shown[0].first, 2);
    EXPECT_EQ(combo->shown[0].second, glm::vec3(0.0f, -30.0f, 0.0f));
    EXPECT_EQ(combo->shown[1].first, 7);
}

TEST_F(CheeringSystemTest, ACheeringEffectIsSwitchedOffOutsidePlay) {
    engine::GameObject* effect = engine::GameObject::Create("Cheer");
    cheering->SetLastCheering(effect);
    Frames(2);
    EXPECT_TRUE(effect->ActiveSelf());
    gameplay->inGameplay = false;
    Frames(1);
    EXPECT_FALSE(effect->ActiveSelf());
}

TEST(CheeringData, TheFirstEntryWhoseInclusiveRangeHoldsTheCountApplies) {
    CheeringData data;
    ASSERT_TRUE(engine::FromJson(R"({"_cheeringDataEntries":[
        {"trigger":0,"nunEventsRange":{"x":2,"y":4},"cheeringTypes":[1,2]},
        {"trigger":0,"nunEventsRange":{"x":3,"y":9},"cheeringTypes":[6]},
        {"trigger":5,"nunEventsRange":{"x":0,"y":99},"cheeringTypes":[0]}]})",
                                 data, "test"));
    struct Case {
        int events;
        int entry;  // -1: none
    };
    for (const Case c : {Case{1, -1}, Case{2, 0}, Case{3, 0}, Case{4, 0}, Case{5, 1}, Case{9, 1}, Case{10, -1}}) {
        SCOPED_TRACE(c.events);
        const CheeringData::CheeringDataEntry* entry = data.GetCheeringData(CheeringEventTrigger::CHAIN_REACTION, c.events);
        if (c.entry < 0) EXPECT_EQ(entry, nullptr);
        else EXPECT_EQ(entry, &data._cheeringDataEntries[static_cast<size_t>(c.entry)]);
    }
    for (int i = 0; i < 20; ++i) {
        const auto type = data._cheeringDataEntries[0].GetRandomCheeringType();
        ASSERT_TRUE(type.has_value());
        EXPECT_TRUE(*type == CheerType::CHEERING_2 || *type == CheerType::CHEERING_3);
    }
}

TEST(CheeringData, UnknownEffectNumbersAreDroppedAndAnEmptyListDrawsNothing) {
    CheeringData data;
    ASSERT_TRUE(engine::FromJson(
        R"({"_cheeringDataEntries":[{"trigger":0,"nunEventsRange":{"x":2,"y":2},"cheeringTypes":[7,-1,3]}, {}]})",
        data, "test"));
    EXPECT_EQ(data._cheeringDataEntries[0].cheeringTypes, (std::vector<CheerType>{CheerType::CHEERING_4}));
    EXPECT_FALSE(data._cheeringDataEntries[1].GetRandomCheeringType().has_value());
}

}  // namespace
