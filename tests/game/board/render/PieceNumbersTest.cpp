#include "game/board/render/PieceNumbersPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "game/board/render/NumberTextureGenerator.h"
#include "game/board/render/PieceNumbers.h"
#include "support/EngineFixture.h"

namespace {

using Tierfall::NumbersPieceData;
using Tierfall::PieceNumbersPool;
using Tierfall::PieceValue;

TEST(PieceNumbersPool, MarginFollowsTheNumbersAspect) {
    const NumbersPieceData defaults;
    struct Case {
        float w, h, margin;
    };
    const Case cases[] = {
        {1, 1, 0.2875f},  // square
        {0, 1, 0.35f},    // the narrow end of the range
        {2, 1, 0.225f},   // halfway
        {4, 1, 0.1f},     // the wide end
        {9, 1, 0.1f},     // clamped past it
        {1, 0, 0.1f},     // no height: counts as the wide end
    };
    for (const Case& c : cases)
        EXPECT_NEAR(PieceNumbersPool::TextureMargin(defaults, c.w, c.h), c.margin, 1e-5f) << c.w << " x " << c.h;
    NumbersPieceData flat;
    flat._numberAspectRatioInterval = {2.0f, 2.0f};  // no range at all
    EXPECT_NEAR(PieceNumbersPool::TextureMargin(flat, 1, 1), 0.1f, 1e-5f);
}

// The opaque box of a texture's pixels: (minX, minY, maxX, maxY).
glm::ivec4 OpaqueBox(const engine::Texture2D& t) {
    glm::ivec4 box(t.Width(), t.Height(), -1, -1);
    for (int y = 0; y < t.Height(); ++y)
        for (int x = 0; x < t.Width(); ++x)
            if (t.GetPixel32(x, y).a > 8) box = {std::min(box.x, x), std::min(box.y, y), std::max(box.z, x), std::max(box.w, y)};
    return box;
}

class PieceNumbersPoolTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        numbers = engine::GameObject::Create("Number")->AddComponent<Tierfall::PieceNumbers>();
        numbers->SetColor({1, 1, 1, 1});
        numbers->SetOutlineColor({0, 0, 0, 1});
    }
    Tierfall::PieceNumbers* numbers = nullptr;
    PieceNumbersPool pool{nullptr, NumbersPieceData{}};
};

TEST_F(PieceNumbersPoolTest, TexturesAreFramedOnTheTextWithItsMargin) {
    // The text's larger side spans 1 / (1 + 2 margin) of the texture, centred.
    for (const char* text : {"8", "2048", "16M"}) {
        SCOPED_TRACE(text);
        numbers->SetText(text);
        const glm::vec2 size = numbers->TextBounds();
        const float margin = PieceNumbersPool::TextureMargin(NumbersPieceData{}, size.x, size.y);
        auto texture = pool.GenerateTexture(PieceValue(2, 1), *numbers, text);
        ASSERT_TRUE(texture);
        const glm::ivec4 box = OpaqueBox(*texture);
        ASSERT_GE(box.z, box.x) << "something was drawn";
        const float spanX = static_cast<float>(box.z - box.x + 1), spanY = static_cast<float>(box.w - box.y + 1);
        const float expected = static_cast<float>(texture->Width()) / (1.0f + 2.0f * margin);
        EXPECT_NEAR(std::max(spanX, spanY), expected, expected * 0.12f);
        const float centreX = 0.5f * static_cast<float>(box.x + box.z);
        EXPECT_NEAR(centreX, 0.5f * static_cast<float>(texture->Width()), texture->Width() * 0.05f);
        // Nothing touches the border: the margin is clear on every side.
        EXPECT_GT(box.x, 0);
        EXPECT_LT(box.z, texture->Width() - 1);
    }
}

TEST_F(PieceNumbersPoolTest, CacheIsKeyedByGlobalTier) {
    EXPECT_EQ(pool.GetTexture(PieceValue(4, 2)), nullptr);
    auto fourK = pool.GenerateTexture(PieceValue(4, 2), *numbers, "4K");
    auto two = pool.GenerateTexture(PieceValue(2, 1), *numbers, "2");
    EXPECT_EQ(pool.GetTexture(PieceValue(4, 2)), fourK);
    EXPECT_EQ(pool.GetTexture(PieceValue::CreatePieceValueFromGlobalTier(12)), fourK);
    EXPECT_NE(fourK, two);
    EXPECT_EQ(pool.Count(), 2u);
    pool.RemoveTexture(PieceValue(4, 2));
    EXPECT_EQ(pool.GetTexture(PieceValue(4, 2)), nullptr);
    EXPECT_EQ(pool.GetTexture(PieceValue(2, 1)), two);
    pool.GenerateTexture(PieceValue(4, 2), *numbers, "4K");
    pool.RemoveTexturesBelow(12);  // 4K is tier 12: it stays, 2 goes
    EXPECT_EQ(pool.GetTexture(PieceValue(2, 1)), nullptr);
    EXPECT_NE(pool.GetTexture(PieceValue(4, 2)), nullptr);
    EXPECT_EQ(pool.Count(), 1u);
    pool.RemoveAllTextures();
    EXPECT_EQ(pool.Count(), 0u);
}

TEST_F(PieceNumbersPoolTest, EachSkinKeepsItsOwnTextureOfATier) {
    // Skins draw their numbers in their own colours: a tier cached for one skin is not the other's.
    auto first = pool.GenerateTexture(PieceValue(8, 1), *numbers, "8", 1);
    EXPECT_EQ(pool.GetTexture(PieceValue(8, 1), 2), nullptr);
    auto second = pool.GenerateTexture(PieceValue(8, 1), *numbers, "8", 2);
    EXPECT_NE(first, second);
    EXPECT_EQ(pool.GetTexture(PieceValue(8, 1), 1), first);
    EXPECT_EQ(pool.GetTexture(PieceValue(8, 1), 2), second);
    pool.GenerateTexture(PieceValue(16, 1), *numbers, "16", 2);
    pool.RemoveTexture(PieceValue(8, 1));  // in every skin
    EXPECT_EQ(pool.GetTexture(PieceValue(8, 1), 1), nullptr);
    EXPECT_EQ(pool.GetTexture(PieceValue(8, 1), 2), nullptr);
    EXPECT_NE(pool.GetTexture(PieceValue(16, 1), 2), nullptr);
    pool.GenerateTexture(PieceValue(8, 1), *numbers, "8", 7);
    pool.RemoveTexturesBelow(PieceValue(16, 1).GetTierGlobal());
    EXPECT_EQ(pool.Count(), 1u);
}

TEST_F(PieceNumbersPoolTest, AKeptMeasureServesOnlyTheSameTextFontAndSize) {
    // "8" is measured for the first skin; the second skin's "8" is drawn from the kept measure and must come out as
    // a fresh pool draws it. A size change must not reuse the old measure (it would frame the text too tightly).
    auto pixels = [](const std::shared_ptr<engine::Texture2D>& t) {
        return t ? t->Pixels32() : std::vector<glm::u8vec4>{};
    };
    auto kept = pool.GenerateTexture(PieceValue(8, 1), *numbers, "8", 1);
    auto again = pool.GenerateTexture(PieceValue(8, 1), *numbers, "8", 2);
    PieceNumbersPool fresh{nullptr, NumbersPieceData{}};
    EXPECT_EQ(pixels(again), pixels(fresh.GenerateTexture(PieceValue(8, 1), *numbers, "8")));
    EXPECT_EQ(pixels(again), pixels(kept));

    numbers->Number().pixelHeight = 64.0f;
    numbers->Number().outlineWidth = 20.0f;
    auto resized = pool.GenerateTexture(PieceValue(8, 1), *numbers, "8", 3);
    PieceNumbersPool freshResized{nullptr, NumbersPieceData{}};
    EXPECT_EQ(pixels(resized), pixels(freshResized.GenerateTexture(PieceValue(8, 1), *numbers, "8")));
    EXPECT_NE(pixels(resized), pixels(kept));
}

TEST_F(PieceNumbersPoolTest, BlankTexturesKeepTheSizeAndTheCacheButHoldNoText) {
    // The headless game's textures: nobody sees them, but they take the same memory and cache slots.
    PieceNumbersPool blank{std::make_shared<Tierfall::BlankNumberTextureGenerator>(), NumbersPieceData{}};
    auto drawn = pool.GenerateTexture(PieceValue(4, 2), *numbers, "4K", 1);
    auto empty = blank.GenerateTexture(PieceValue(4, 2), *numbers, "4K", 1);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->Width(), drawn->Width());
    EXPECT_EQ(empty->Height(), drawn->Height());
    EXPECT_EQ(empty->Pixels32().size(), drawn->Pixels32().size());
    EXPECT_LT(OpaqueBox(*empty).z, 0) << "nothing is drawn";
    EXPECT_EQ(numbers->GetText(), "4K");
    EXPECT_EQ(blank.GetTexture(PieceValue::CreatePieceValueFromGlobalTier(12), 1), empty);
    EXPECT_EQ(blank.GetTexture(PieceValue(4, 2), 2), nullptr);
}

TEST_F(PieceNumbersPoolTest, NumberInitPrintsTheValue) {
    numbers->Init(PieceValue(4, 13));
    EXPECT_EQ(numbers->GetText(), "4AA");
}

}  // namespace
