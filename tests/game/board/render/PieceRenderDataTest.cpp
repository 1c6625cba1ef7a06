#include "game/board/render/PieceRenderData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "game/board/render/PieceSkin.h"

namespace {

using Tierfall::PieceRenderData;
using Tierfall::PiecesRenderData;
using Tierfall::PieceValue;

// Looks told apart by their particle colour's red channel: entry i has red = i.
std::vector<PieceRenderData> Looks(int count, const std::vector<bool>& loop = {}) {
    std::vector<PieceRenderData> list;
    for (int i = 0; i < count; ++i) {
        PieceRenderData d;
        d._particlesColor = glm::vec4(static_cast<float>(i), 0, 0, 1);
        d._loop = loop.empty() ? true : loop[static_cast<size_t>(i)];
        list.push_back(d);
    }
    return list;
}

int IndexOf(const PieceRenderData* d) { return d ? static_cast<int>(d->ParticlesColor().r) : -1; }

TEST(PiecesRenderData, LookupNumbersValuesWithAndWithoutThe2048List) {
    PiecesRenderData plain;
    plain._rendersData = Looks(30);
    PiecesRenderData split = plain;
    split._2048RendersData = Looks(3);
    for (auto& d : split._2048RendersData) d._particlesColor.g = 1.0f;  // mark the 2048 list

    struct Case {
        PieceValue value;
        int plainIndex;  // index in the ordinary list without the 2048 list
        int splitIndex;  // with it; 2048s index the 2048 list
        bool splitFrom2048;
    };
    const Case cases[] = {
        {PieceValue(2, 1), 0, 0, false},      {PieceValue(1024, 1), 9, 9, false},
        {PieceValue(2048, 1), 10, 0, true},   {PieceValue(4, 2), 10, 10, false},
        {PieceValue(1024, 2), 18, 18, false}, {PieceValue(2048, 2), 19, 1, true},
        {PieceValue(4, 3), 19, 19, false},    {PieceValue(2048, 3), 28, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.PieceValueString());
        EXPECT_EQ(IndexOf(plain.GetRenderData(c.value)), c.plainIndex);
        const PieceRenderData* d = split.GetRenderData(c.value);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(IndexOf(d), c.splitIndex);
        EXPECT_EQ(d->ParticlesColor().g == 1.0f, c.splitFrom2048);
    }
    // Without the 2048 list, 2048 takes position 11, the one 4K takes with it.
    EXPECT_EQ(plain.GetRenderData(PieceValue(2048, 1)), &plain._rendersData[10]);
    EXPECT_EQ(split.GetRenderData(PieceValue(4, 2)), &split._rendersData[10]);
}

TEST(PiecesRenderData, PastTheEndTheLoopEntriesCycleFromTheSecond) {
    // Five entries, three of which loop (indices 1, 3, 4).
    const auto list = Looks(5, {false, true, false, true, true});
    const int expected[] = {3, 4, 1, 3, 4, 1, 3};  // positions 6, 7, 8 ...: loop entries 1, 2, 0, 1, 2, 0, 1
    for (int i = 0; i < 7; ++i) EXPECT_EQ(IndexOf(PiecesRenderData::GetLoopRenderData(list, 6 + i)), expected[i]);
    // One loop entry repeats itself.
    const auto single = Looks(2, {false, true});
    EXPECT_EQ(IndexOf(PiecesRenderData::GetLoopRenderData(single, 3)), 1);
    EXPECT_EQ(IndexOf(PiecesRenderData::GetLoopRenderData(single, 9)), 1);
}

TEST(PiecesRenderData, ListsThatCannotAnswerFallBackSafely) {
    engine::LogCapture log;
    EXPECT_EQ(PiecesRenderData::GetLoopRenderData({}, 1), nullptr);
    // No loop entry: past the end the last look stands in instead of dividing by zero.
    const auto noLoop = Looks(3, {false, false, false});
    EXPECT_EQ(IndexOf(PiecesRenderData::GetLoopRenderData(noLoop, 7)), 2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no look is marked to loop"));
    // The empty value's position (below 1) takes the first look.
    EXPECT_EQ(IndexOf(PiecesRenderData::GetLoopRenderData(noLoop, -1)), 0);
}

// The shipped skins: every value from 2 to 2048 has its own colour, and the values past the list go on
// cycling through the looks.
TEST(PieceSkin, ShippedSkinsGiveDistinctColoursAndKeepCycling) {
    engine::LogCapture log;
    for (const std::string& path : Tierfall::PieceSkin::ShippedSkins()) {
        SCOPED_TRACE(path);
        auto skin = Tierfall::PieceSkin::Load(path);
        ASSERT_TRUE(skin);
        EXPECT_EQ(skin->tiers.size(), 11u);
        std::vector<glm::vec4> colours;
        for (int tier = 1; tier <= 11; ++tier) {
            const PieceRenderData* d = skin->renderData.GetRenderData(PieceValue::CreatePieceValueFromGlobalTier(tier));
            ASSERT_NE(d, nullptr);
            ASSERT_TRUE(d->Material());
            colours.push_back(d->Material()->Color());
        }
        for (size_t i = 0; i < colours.size(); ++i)
            for (size_t j = i + 1; j < colours.size(); ++j)
                EXPECT_GT(glm::distance(glm::vec3(colours[i]), glm::vec3(colours[j])), 0.12f)
                    << "tiers " << i + 1 << " and " << j + 1 << " look alike";
        // Past the list: 4K has a look, the cycle goes on at the second loop entry.
        const PieceRenderData* fourK = skin->renderData.GetRenderData(PieceValue(4, 2));
        ASSERT_NE(fourK, nullptr);
        EXPECT_EQ(fourK, &skin->renderData._rendersData[1]);
        for (int tier = 12; tier < 60; ++tier)
            EXPECT_NE(skin->renderData.GetRenderData(PieceValue::CreatePieceValueFromGlobalTier(tier)), nullptr);
    }
    EXPECT_EQ(log.CountAtLevel(engine::LogLevel::Warning) + log.CountAtLevel(engine::LogLevel::Error), 0)
        << "the shipped skin files are clean";
}

TEST(PieceSkin, BrokenFilesAndFieldsFallBackWithALogLine) {
    engine::LogCapture log;
    auto missing = Tierfall::PieceSkin::Load("pieces/no_such_skin.json");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->renderData._rendersData.size(), 11u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the built-in skin is used"));

    auto partial = Tierfall::PieceSkin::FromJson(
        engine::Json::parse(R"({"shape": "torus", "tiers": [1.0, -2, "x"],
                                "looks": [{"color": "#12345"}, {"color": [0, 1, 0]}, 7]})"),
        "test");
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->shape, Tierfall::PieceShape::Sphere);
    EXPECT_EQ(partial->tiers.size(), 1u);
    ASSERT_EQ(partial->renderData._rendersData.size(), 3u);
    EXPECT_EQ(partial->renderData._rendersData[1].Material()->Color(), glm::vec4(0, 1, 0, 1));
    EXPECT_TRUE(log.Contains("unknown \"shape\""));
    EXPECT_TRUE(log.Contains("is not a colour"));
}

}  // namespace
