/*
 * Pins down a value stored as a number within a scale plus the index of that scale, and its link
 * to one running global tier. Scale 1 holds tiers 1 to 11 (2 to 2048) and each later scale holds
 * ten tiers (4 to 2048), because 2 of a new scale would repeat 2048 of the one before. A table
 * ties tier, stored pair and printed text together, and the other tests build on that link for
 * stepping, adding and comparing. The last ones feed in extreme numbers and visit the stored
 * fields.
 */
#include "game/base/PieceValue.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

using Tierfall::PieceValue;

namespace {

// One worked example, read in both directions: from the tier to the pair and its text, and from
// the pair back to the tier.
struct Row {
    int globalTier;
    int valueInScale;
    int scale;
    const char* printed;
};

// Many rows sit on the two sides of a scale edge, such as tier 11 (2048) and tier 12 (4K). For a
// tier from 12 on, the scale is 2 + (tier - 12) / 10 and the value is 4 doubled (tier - 12) % 10
// times: tier 372 gives 360 / 10 = 36, so scale 38 and value 4.
const Row kRows[] = {
    {1, 2, 1, "2"},       {2, 4, 1, "4"},        {11, 2048, 1, "2048"}, {12, 4, 2, "4K"},
    {13, 8, 2, "8K"},     {21, 2048, 2, "2048K"}, {22, 4, 3, "4M"},     {32, 4, 4, "4B"},
    {42, 4, 5, "4T"},     {52, 4, 6, "4Q"},      {62, 4, 7, "4Qt"},     {72, 4, 8, "4S"},
    {82, 4, 9, "4Sp"},    {92, 4, 10, "4O"},     {102, 4, 11, "4N"},    {112, 4, 12, "4D"},
    {121, 2048, 12, "2048D"}, {122, 4, 13, "4AA"}, {132, 4, 14, "4AB"}, {372, 4, 38, "4AZ"},
    {382, 4, 39, "4BA"},
};

}  // namespace

TEST(PieceValue, WorkedExamplesConvertBothWaysAndPrint) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.printed);
        const PieceValue fromTier = PieceValue::CreatePieceValueFromGlobalTier(row.globalTier);
        EXPECT_EQ(fromTier.PieceValueInScale(), row.valueInScale);
        EXPECT_EQ(fromTier.PieceScale(), row.scale);
        EXPECT_EQ(fromTier.PieceValueString(), row.printed);
        EXPECT_EQ(PieceValue(row.valueInScale, row.scale).GetTierGlobal(), row.globalTier);
    }
}

TEST(PieceValue, GlobalTierRoundTripsForEveryRealValue) {
    for (int tier = 1; tier <= 2000; ++tier) {
        const PieceValue value = PieceValue::CreatePieceValueFromGlobalTier(tier);
        ASSERT_EQ(value.GetTierGlobal(), tier);
        const PieceValue next = PieceValue::GetNext(value);
        // Stepping and converting are separate ways to the same value and have to agree at the
        // scale edges too. The check after it ties the order of values to the order of tiers.
        ASSERT_EQ(next, PieceValue::CreatePieceValueFromGlobalTier(tier + 1)) << value;
        ASSERT_TRUE(next > value) << value;
    }
}

TEST(PieceValue, AlphabetSuffixesAreBijectiveBase26) {
    // Scale 12 + n carries alphabet number n.
    EXPECT_EQ(PieceValue(4, 12 + 26).PieceValueString(), "4AZ");
    // Two letters give 26 * 26 = 676 suffixes, with AA as number 1, AZ as 26, BA as 27 and ZZ as
    // 676. Number 677 therefore needs a third letter.
    EXPECT_EQ(PieceValue(4, 12 + 27).PieceValueString(), "4BA");
    EXPECT_EQ(PieceValue(4, 12 + 676).PieceValueString(), "4ZZ");
    EXPECT_EQ(PieceValue(4, 12 + 677).PieceValueString(), "4AAA");
}

TEST(PieceValue, GetNextCrossesScales) {
    EXPECT_EQ(PieceValue::GetNext(PieceValue(1024, 1)), PieceValue(2048, 1));
    // Doubling 2048 gives 4096, which is written as 4 in the next scale and not as 2.
    EXPECT_EQ(PieceValue::GetNext(PieceValue(2048, 1)).PieceValueString(), "4K");
    EXPECT_EQ(PieceValue::GetNext(PieceValue(1024, 2)).PieceValueString(), "2048K");
    EXPECT_EQ(PieceValue::GetNext(PieceValue(2048, 2)).PieceValueString(), "4M");
    EXPECT_EQ(PieceValue::GetNext(PieceValue(2048, 12)).PieceValueString(), "4AA");
}

TEST(PieceValue, DefaultIsTwoInScaleOne) {
    const PieceValue value;
    EXPECT_EQ(value.PieceValueInScale(), 2);
    EXPECT_EQ(value.PieceScale(), 1);
    EXPECT_EQ(value.PieceValueString(), "2");
    EXPECT_EQ(value.GetTierGlobal(), 1);
}

TEST(PieceValue, EmptyValueIsBelowEveryRealValue) {
    const PieceValue empty(-1, -1);
    EXPECT_EQ(empty.GetTierGlobal(), -1);
    EXPECT_TRUE(empty < PieceValue());
    // Tier 0 is the pair (1, 1), so the empty value has to lie below that as well. Tier 130
    // reaches scale 13, past the first lettered suffix.
    for (int tier = 0; tier <= 130; ++tier) {
        const PieceValue real = PieceValue::CreatePieceValueFromGlobalTier(tier);
        EXPECT_FALSE(empty >= real) << real;
        EXPECT_TRUE(real > empty) << real;
    }
}

TEST(PieceValue, ScalesZeroAndOneCountTheTierInScale) {
    // 8 is 2 to the power 3, hence tier 3 under both scales. The pairs still differ under ==,
    // which compares the stored numbers and not the tiers.
    EXPECT_EQ(PieceValue(8, 0).GetTierGlobal(), 3);
    EXPECT_EQ(PieceValue(8, 1).GetTierGlobal(), 3);
    EXPECT_EQ(PieceValue(8, 0).PieceValueString(), "8");
}

TEST(PieceValue, LowGlobalTiersStayInScaleOne) {
    const PieceValue zero = PieceValue::CreatePieceValueFromGlobalTier(0);
    EXPECT_EQ(zero, PieceValue(1, 1));
    EXPECT_EQ(zero.PieceValueString(), "1");
    EXPECT_EQ(PieceValue::CreatePieceValueFromGlobalTier(11), PieceValue(2048, 1));
    EXPECT_EQ(PieceValue::CreatePieceValueFromGlobalTier(12), PieceValue(4, 2));
}

TEST(PieceValue, ScaleDecidesBeforeValue) {
    const PieceValue fourK(4, 2);
    const PieceValue twoThousand(2048, 1);
    // As plain numbers 4 is less than 2048, so comparing the value before the scale would turn
    // this order round.
    EXPECT_TRUE(fourK > twoThousand);
    EXPECT_TRUE(twoThousand < fourK);
    EXPECT_TRUE(PieceValue(8, 2) > fourK);
}

TEST(PieceValue, ComparisonsAreConsistentForEveryPair) {
    // The list mixes the empty value, tier 0, a scale 0 value and both sides of a scale edge, and
    // the loops also pair each value with itself.
    std::vector<PieceValue> values = {PieceValue(-1, -1), PieceValue(1, 1), PieceValue(2, 0), PieceValue(4, 1),
                                      PieceValue(2048, 1), PieceValue(4, 2), PieceValue(2048, 2),
                                      PieceValue(4, 13)};
    for (const PieceValue& x : values) {
        for (const PieceValue& y : values) {
            SCOPED_TRACE(x.PieceValueString() + " vs " + y.PieceValueString());
            // Two booleans that must differ: exactly one of >= and < may hold, so the operators
            // cannot drift apart.
            EXPECT_NE(x >= y, x < y);
            EXPECT_NE(x <= y, x > y);
            EXPECT_NE(x == y, x != y);
            EXPECT_EQ(x == y, x.PieceValueInScale() == y.PieceValueInScale() && x.PieceScale() == y.PieceScale());
            EXPECT_EQ(x < y, y > x);
        }
    }
}

TEST(PieceValue, AdditionCountsTiers) {
    EXPECT_EQ(PieceValue() + 3, PieceValue(16, 1));
    EXPECT_EQ((PieceValue(2048, 1) + 1).PieceValueString(), "4K");
    EXPECT_EQ((PieceValue(4, 2) + -1).PieceValueString(), "2048");
    // 512 in scale 3 is tier 29. Ten more is tier 39, which is 512 again one scale up.
    EXPECT_EQ((PieceValue(512, 3) + 10).PieceValueString(), "512B");

    EXPECT_EQ(PieceValue(64, 4) + 0, PieceValue(64, 4));
}

TEST(PieceValue, OddStoredNumbersNeverOverflow) {
    // Values read back from a damaged save: no crash, no undefined behaviour.
    const int big = std::numeric_limits<int>::max();
    const int small = std::numeric_limits<int>::min();
    // The tier stops at the largest int instead of wrapping round to a negative number, which
    // would sort below real values.
    EXPECT_EQ(PieceValue(big, big).GetTierGlobal(), big);
    EXPECT_EQ(PieceValue(0, 1).GetTierGlobal(), 0);
    EXPECT_EQ(PieceValue(-8, 1).GetTierGlobal(), 0);
    // A scale below 2 adds no tiers of its own, so what remains is the tier of 4 within its scale,
    // 2.
    EXPECT_EQ(PieceValue(4, small).GetTierGlobal(), 2);
    EXPECT_FALSE(PieceValue(4, big).PieceValueString().empty());
    EXPECT_EQ(PieceValue::GetNext(PieceValue(2048, big)).PieceScale(), big);
    // Tier 12 plus the largest int does not fit in an int, so the sum is held at the largest tier.
    // Going far down ends at (0, 1), which counts as tier 0 but is not equal to the (1, 1) that
    // tier 0 converts to.
    EXPECT_EQ(PieceValue(4, 2) + big, PieceValue::CreatePieceValueFromGlobalTier(big));
    EXPECT_EQ(PieceValue(4, 2) + small, PieceValue(0, 1));
    EXPECT_EQ(PieceValue(-1, -1).PieceValueString(), "-1");
}

TEST(PieceValue, FieldsExposeThePersistedNamesInOrder) {
    PieceValue value(16, 3);
    std::vector<std::pair<std::string, int>> seen;
    auto read = [&](const char* name, const int& field) { seen.emplace_back(name, field); };
    // The const view makes the visitor receive read-only references; the call further down goes
    // through the writable ones.
    std::as_const(value).Fields(read);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (std::pair<std::string, int>{"_pieceValueInScale", 16}));
    EXPECT_EQ(seen[1], (std::pair<std::string, int>{"_pieceScale", 3}));

    // The visitor picks the number by field name, so this checks that each name is bound to the
    // right field.
    auto write = [](const char* name, int& field) { field = std::string(name) == "_pieceScale" ? 2 : 8; };
    value.Fields(write);
    EXPECT_EQ(value, PieceValue(8, 2));
}
