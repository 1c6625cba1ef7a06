#include "game/board/render/PieceRenderData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <utility>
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

// CIE L*a*b* (D65 white) of an sRGB colour.
glm::vec3 Lab(const glm::vec4& srgb) {
    auto linear = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    const glm::vec3 rgb(linear(srgb.r), linear(srgb.g), linear(srgb.b));
    const glm::vec3 xyz(glm::dot(rgb, glm::vec3(0.4124564f, 0.3575761f, 0.1804375f)) / 0.95047f,
                        glm::dot(rgb, glm::vec3(0.2126729f, 0.7151522f, 0.0721750f)),
                        glm::dot(rgb, glm::vec3(0.0193339f, 0.1191920f, 0.9503041f)) / 1.08883f);
    auto f = [](float t) { return t > 216.0f / 24389.0f ? std::cbrt(t) : (24389.0f / 27.0f * t + 16.0f) / 116.0f; };
    return {116.0f * f(xyz.y) - 16.0f, 500.0f * (f(xyz.x) - f(xyz.y)), 200.0f * (f(xyz.y) - f(xyz.z))};
}

int LoopCount(const std::vector<PieceRenderData>& list) {
    const auto loops = std::count_if(list.begin(), list.end(), [](const PieceRenderData& d) { return d.Loop(); });
    return std::max(1, static_cast<int>(loops));
}

// Past both lists' first pass the looks repeat: a scale (ten tiers) moves the ordinary values' position on by
// nine and the 2048s' by one, so the pattern comes back every lcm(loop counts) scales. One whole period after the
// first pass, and a window more, stands for every tier the game can reach.
int TiersToCheck(const Tierfall::PiecesRenderData& data) {
    const int firstPass = std::max(static_cast<int>(data._2048RendersData.size()),
                                   static_cast<int>(data._rendersData.size()) / 9 + 1) + 1;
    return 10 * (firstPass + std::lcm(LoopCount(data._rendersData), LoopCount(data._2048RendersData)) + 2);
}

// A board shows balls from its start tier up, never more than twelve tiers at once: within any twelve
// consecutive tiers, every two values' ball colours are clearly apart (CIE76 Delta E), in every skin.
TEST(PieceSkin, AnyTwoValuesWithinTwelveTiersHaveClearlyDifferentColoursInEverySkin) {
    constexpr int kWindow = 12;
    constexpr float kMinDeltaE = 30.0f;
    engine::LogCapture log;
    std::vector<std::pair<std::string, std::shared_ptr<Tierfall::PieceSkin>>> skins;
    for (const std::string& path : Tierfall::PieceSkin::ShippedSkins())
        skins.emplace_back(path, Tierfall::PieceSkin::Load(path));
    skins.emplace_back("built-in", Tierfall::PieceSkin::Builtin());
    for (const auto& [source, skin] : skins) {
        SCOPED_TRACE(source);
        ASSERT_TRUE(skin);
        EXPECT_EQ(skin->tiers.size(), 11u);
        const int tiers = TiersToCheck(skin->renderData);
        std::vector<glm::vec3> lab;
        for (int tier = 1; tier <= tiers; ++tier) {
            const PieceRenderData* d = skin->renderData.GetRenderData(PieceValue::CreatePieceValueFromGlobalTier(tier));
            ASSERT_NE(d, nullptr) << "tier " << tier;
            ASSERT_TRUE(d->Material());
            lab.push_back(Lab(d->Material()->Color()));
        }
        float worst = 1e9f;
        int worstTier = 0, worstOther = 0;
        for (int i = 0; i < tiers; ++i)
            for (int j = i + 1; j < std::min(i + kWindow, tiers); ++j)
                if (const float deltaE = glm::distance(lab[static_cast<size_t>(i)], lab[static_cast<size_t>(j)]);
                    deltaE < worst) {
                    worst = deltaE;
                    worstTier = i + 1;
                    worstOther = j + 1;
                }
        EXPECT_GE(worst, kMinDeltaE) << PieceValue::CreatePieceValueFromGlobalTier(worstTier) << " and "
                                     << PieceValue::CreatePieceValueFromGlobalTier(worstOther) << " look alike";
    }
    EXPECT_EQ(log.CountAtLevel(engine::LogLevel::Warning) + log.CountAtLevel(engine::LogLevel::Error), 0)
        << "the shipped skin files are clean";
}

TEST(PieceSkin, BrokenFilesAndFieldsFallBackWithALogLine) {
    engine::LogCapture log;
    auto missing = Tierfall::PieceSkin::Load("pieces/no_such_skin.json");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->renderData._rendersData.size(), 12u);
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
