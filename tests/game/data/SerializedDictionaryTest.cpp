/*
 * Pins down the JSON form of a dictionary that keeps its order: two parallel lists, keyData and
 * valueData, where the entries at the same index form a pair. The tests read uneven, repeated,
 * missing and mistyped lists, write after updates and removals, and send a dictionary of
 * dictionaries through a full round trip.
 */
#include "game/data/SerializedDictionary.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/io/Json.h"

using namespace Tierfall;

namespace {

// Gives the pairs as a vector, so the comparisons cover their order as well as their content.
std::vector<std::pair<std::string, std::string>> PairsOf(const ConfigSubDataSerialized& d) { return d.Pairs(); }

}  // namespace

// In the first case "a" is set to 1, "b" to 2, then "a" again to 3: the later value wins but "a"
// keeps its first place. Keys or values beyond the shorter list are dropped.
TEST(SerializedDictionary, ReadPairsUpToTheShorterListAndTheLastRepeatWins) {
    struct Case {
        const char* text;
        std::vector<std::pair<std::string, std::string>> pairs;
    } cases[] = {
        {R"({"keyData":["a","b","a"],"valueData":["1","2","3"]})", {{"a", "3"}, {"b", "2"}}},
        {R"({"keyData":["a","b"],"valueData":["1"]})", {{"a", "1"}}},
        {R"({"keyData":["a"],"valueData":["1","2"]})", {{"a", "1"}}},
        {R"({"keyData":[],"valueData":[]})", {}},
    };
    for (const Case& c : cases) {
        ConfigSubDataSerialized d;
        // A pair from before the read must be gone afterwards, even when both lists in the text
        // are empty.
        d.Set("old", "x");
        ASSERT_TRUE(engine::FromJson(c.text, d)) << c.text;
        EXPECT_EQ(PairsOf(d), c.pairs) << c.text;
    }
}

TEST(SerializedDictionary, WritesItsPairsInInsertionOrder) {
    ConfigSubDataSerialized d;
    d.Set("Type", "ShopData");
    d.Set("Json", R"({"enabled":true})");
    d.Set("Alpha", "1");
    // Setting an existing key replaces its value in place, so "Type" stays in front and is not
    // moved to the end.
    d.Set("Type", "Changed");
    EXPECT_EQ(engine::ToJson(d),
              R"({"keyData":["Type","Json","Alpha"],"valueData":["Changed","{\"enabled\":true}","1"]})");
    // The result tells whether the key was there, so a second removal gives false.
    EXPECT_TRUE(d.Remove("Json"));
    EXPECT_FALSE(d.Remove("Json"));
    EXPECT_EQ(engine::ToJson(d), R"({"keyData":["Type","Alpha"],"valueData":["Changed","1"]})");
}

TEST(SerializedDictionary, NestedDictionariesRoundTrip) {
    ConfigDataSerialized remote;
    // Indexing with an unknown key creates an empty inner dictionary, which Set then fills.
    remote["shop"].Set("Type", "ShopData");
    remote["shop"].Set("Json", "{}");
    remote["wheel"].Set("Type", "SpinningWheelData");
    std::string text = engine::ToJson(remote);
    EXPECT_EQ(text,
              R"({"keyData":["shop","wheel"],"valueData":[{"keyData":["Type","Json"],"valueData":["ShopData","{}"]},)"
              R"({"keyData":["Type"],"valueData":["SpinningWheelData"]}]})");
    ConfigDataSerialized read;
    ASSERT_TRUE(engine::FromJson(text, read));
    EXPECT_TRUE(read == remote);
    // Stops the test before the pointer is dereferenced below.
    ASSERT_NE(read.Find("shop"), nullptr);
    std::string type;
    EXPECT_TRUE(read.Find("shop")->TryGetValue("Type", type));
    EXPECT_EQ(type, "ShopData");
}

// A list that is absent or not a list leaves the current one standing, and the pairs are then
// rebuilt. In the third case the kept key "a" meets the new value "x".
TEST(SerializedDictionary, AMissingOrWrongTypedListKeepsThatListOfTheCurrentPairs) {
    struct Case {
        const char* text;
        std::vector<std::pair<std::string, std::string>> pairs;
    } cases[] = {
        {"{}", {{"a", "1"}}},
        {R"({"keyData":5})", {{"a", "1"}}},
        {R"({"valueData":["x"]})", {{"a", "x"}}},
    };
    for (const Case& c : cases) {
        ConfigSubDataSerialized d;
        d.Set("a", "1");
        engine::LogCapture log;
        // A member of the wrong type does not make the read fail; the result is still true.
        ASSERT_TRUE(engine::FromJson(c.text, d)) << c.text;
        EXPECT_EQ(PairsOf(d), c.pairs) << c.text;
    }
}
