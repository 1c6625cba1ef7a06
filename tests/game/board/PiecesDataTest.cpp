/*
 * Compares the two ways to look up a ball template: an index past the end stays at the last
 * template, while the tier of a value wraps round to the first.
 */
#include "game/board/PiecesData.h"

#include "PiecesFixture.h"

namespace {

using Tierfall::PieceValue;

class PiecesDataTest : public board_test::PiecesFixture {};

TEST_F(PiecesDataTest, TemplatesByIndexStopAtTheLastAndByValueRepeatCyclically) {
    Tierfall::PiecesData& data = *manager->GetPiecesData();
    const auto& all = data.AllPieces();
    ASSERT_GE(all.size(), 2u);
    const int count = static_cast<int>(all.size());
    EXPECT_EQ(data.GetPieceTemplateByIndex(0), all.front().Get());
    EXPECT_EQ(data.GetPieceTemplateByIndex(count - 1), all.back().Get());
    EXPECT_EQ(data.GetPieceTemplateByIndex(count + 5), all.back().Get());

    EXPECT_EQ(data.GetPieceTemplateByPieceValue(PieceValue::CreatePieceValueFromGlobalTier(1)), all[0].Get());
    EXPECT_EQ(data.GetPieceTemplateByPieceValue(PieceValue::CreatePieceValueFromGlobalTier(count)), all.back().Get());
    // Tiers start at 1 and indexes at 0. With 3 templates, tier 3 gives index 2 and tier 4 comes
    // round to index 0.
    EXPECT_EQ(data.GetPieceTemplateByPieceValue(PieceValue::CreatePieceValueFromGlobalTier(count + 1)), all[0].Get());
    EXPECT_EQ(data.GetPieceTemplateByPieceValue(PieceValue::CreatePieceValueFromGlobalTier(count + 2)), all[1].Get());
    // The empty value of a booster ball still names a template.
    EXPECT_NE(data.GetPieceTemplateByPieceValue(PieceValue(-1, -1)), nullptr);
}

TEST(PiecesData, AnEmptySkinGivesNoTemplate) {
    engine::LogCapture log;
    Tierfall::PiecesData empty;
    EXPECT_EQ(empty.GetPieceTemplateByIndex(0), nullptr);
    // With no templates there is nothing to wrap round, so this lookup has to give null instead of
    // taking a remainder by zero.
    EXPECT_EQ(empty.GetPieceTemplateByPieceValue(PieceValue()), nullptr);
}

}  // namespace
