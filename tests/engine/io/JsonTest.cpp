/*
 * Checks the JSON text that records turn into and how a record is filled back from such text. A
 * record passes its members by name to a visitor in Fields, and that one method serves both ToJson
 * and FromJson. Filled returns a record with no member at its default, so comparing with a fresh
 * Filled shows whether a read touched more than it should. A member of the wrong type is only
 * logged while FromJson still returns true, which is why the tests set up a LogCapture before the
 * read and look at its lines afterwards.
 */
#include "engine/io/Json.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "engine/core/Log.h"

using namespace engine;

namespace {

// Gold's number, 7, differs from its position in the list, 2, so the expected text shows which of
// the two is written.
enum class Kind { Plain = 0, Boost = 1, Gold = 7 };

// The defaults are not zero, so a member missing from the text can be told apart from one that was
// cleared.
struct Point {
    int _a = 1;
    float _b = 2.0f;
    template <class V>
    void Fields(V& v) {
        v("_a", _a);
        v("_b", _b);
    }
    bool operator==(const Point&) const = default;
};

// A new member needs a line in Fields and a non-default value in Filled. The defaulted operator==
// compares it either way, so one forgotten in Fields then fails the round trip. The member count
// in the shape test has to follow.
struct Everything {
    bool _flag = false;
    int _level = 0;
    std::int64_t _big = 0;
    float _ratio = 0.0f;
    double _precise = 0.0;
    std::string _name;
    Kind _kind = Kind::Plain;
    glm::vec2 _v2{0.0f};
    glm::vec3 _pos{0.0f};
    glm::vec4 _color{0.0f};
    glm::quat _rot{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<int> _ints;
    std::vector<Point> _points;
    std::map<std::string, int> _counts;
    std::unordered_map<int, std::string> _names;
    std::map<Kind, std::vector<float>> _byKind;
    Point _nested;
    // std::vector<bool> hands out proxy objects instead of bool references, so reading its
    // elements cannot work quite like reading those of other vectors.
    std::vector<std::vector<bool>> _grid;

    // The order of these calls is the order of the members in the text.
    template <class V>
    void Fields(V& v) {
        v("_flag", _flag);
        v("_level", _level);
        v("_big", _big);
        v("_ratio", _ratio);
        v("_precise", _precise);
        v("_name", _name);
        v("_kind", _kind);
        v("_v2", _v2);
        v("_pos", _pos);
        v("_color", _color);
        v("_rot", _rot);
        v("_ints", _ints);
        v("_points", _points);
        v("_counts", _counts);
        v("_names", _names);
        v("_byKind", _byKind);
        v("_nested", _nested);
        v("_grid", _grid);
    }
    bool operator==(const Everything&) const = default;
};

Everything Filled() {
    Everything e;
    e._flag = true;
    e._level = -42;
    // No double holds this value exactly, so passing it through floating point on the way would
    // change it.
    e._big = std::numeric_limits<std::int64_t>::max();
    e._ratio = 0.1f;
    e._precise = 1.0 / 3.0;
    // Holds a two-byte UTF-8 character along with quotes and a newline, which JSON text must
    // escape.
    e._name = "caf\xc3\xa9 \"quoted\"\n";
    e._kind = Kind::Gold;
    e._v2 = {1.5f, -2.0f};
    e._pos = {1.0f, 2.5f, -3.25f};
    e._color = {0.1f, 0.2f, 0.3f, 1.0f};
    // The glm constructor takes w first: w 0.5, x 0.5, y -0.5, z 0.5. The text lists w last.
    e._rot = glm::quat(0.5f, 0.5f, -0.5f, 0.5f);
    e._ints = {3, 1, 2};
    e._points = {{5, 0.5f}, {6, 1e-7f}};
    e._counts = {{"b", 2}, {"a", 1}};
    e._names = {{7, "seven"}};
    e._byKind = {{Kind::Boost, {1.0f, 2.0f}}, {Kind::Gold, {}}};
    e._nested = {9, 3.0f};
    e._grid = {{true, false}, {}};
    return e;
}

}  // namespace

TEST(Json, RoundTripKeepsEveryKindOfField) {
    Everything original = Filled();
    std::string text = ToJson(original);
    Everything read;
    LogCapture log;
    ASSERT_TRUE(FromJson(text, read));
    EXPECT_TRUE(read == original) << text;
    EXPECT_TRUE(log.Lines().empty());
    // Writing the record again must give the same text, which also catches differences that
    // operator== cannot see, such as the sign of a zero.
    EXPECT_EQ(ToJson(read), text);
}

// The exact text of each kind of value, written in declaration order and compact.
TEST(Json, WritesTheAgreedShapes) {
    Everything e = Filled();
    Json j = Json::parse(ToJson(e));
    struct Case {
        const char* member;
        const char* text;
    } cases[] = {
        {"_flag", "true"},
        {"_level", "-42"},
        {"_big", "9223372036854775807"},
        {"_ratio", "0.1"},
        {"_kind", "7"},
        {"_v2", R"({"x":1.5,"y":-2.0})"},
        {"_pos", R"({"x":1.0,"y":2.5,"z":-3.25})"},
        {"_rot", R"({"x":0.5,"y":-0.5,"z":0.5,"w":0.5})"},
        {"_ints", "[3,1,2]"},
        {"_points", R"([{"_a":5,"_b":0.5},{"_a":6,"_b":1e-07}])"},
        {"_counts", R"({"keys":["a","b"],"values":[1,2]})"},
        {"_byKind", R"({"keys":[1,7],"values":[[1.0,2.0],[]]})"},
        {"_nested", R"({"_a":9,"_b":3.0})"},
    };
    // Dumps each member on its own. _counts was filled with b before a, but std::map sorts its
    // keys, so the lists read a, b and 1, 2. _ratio must give 0.1, not the digits of the float
    // widened to a double, 0.10000000149011612.
    for (const Case& c : cases) EXPECT_EQ(DumpJson(j[c.member]), c.text) << c.member;

    std::vector<std::string> order;
    // Sorted keys would begin with _big, so _flag in front shows that declaration order survives
    // parsing as well.
    for (const auto& [key, value] : j.items()) order.push_back(key);
    EXPECT_EQ(order.front(), "_flag");
    EXPECT_EQ(order.back(), "_grid");
    EXPECT_EQ(order.size(), 18u);
    EXPECT_EQ(ToJson(Point{}), R"({"_a":1,"_b":2.0})");
}

TEST(Json, ReadOverwritesOnlyWhatIsPresentAndIgnoresUnknownMembers) {
    Everything e = Filled();
    LogCapture log;
    // Nested records are merged too: _pos keeps x and z, and _nested keeps _a. The whole number 9
    // is accepted for a float.
    ASSERT_TRUE(FromJson(R"({"_level":5,"_pos":{"y":9},"_nested":{"_b":0.25},"_unknown":[1,2],"x":{}})", e));
    Everything expected = Filled();
    expected._level = 5;
    expected._pos.y = 9.0f;
    expected._nested._b = 0.25f;
    EXPECT_TRUE(e == expected);
    EXPECT_TRUE(log.Lines().empty());
}

// The numbers are chosen to be out of range: 4294967296 is 2^32 and would become 0 if cut to 32
// bits, 18446744073709551615 is above the signed 64-bit maximum, and 1e300 is above the largest
// float. A bad element rejects its whole list or map, and the warning names that member without an
// index, while a nested record gives a dotted path such as _pos.x.
TEST(Json, MemberOfTheWrongTypeKeepsItsValueAndWarns) {
    struct Case {
        const char* text;
        const char* path;
    } cases[] = {
        {R"({"_level":"5"})", "_level"},
        {R"({"_level":2.5})", "_level"},
        {R"({"_level":4294967296})", "_level"},
        {R"({"_big":18446744073709551615})", "_big"},
        {R"({"_flag":1})", "_flag"},
        {R"({"_ratio":true})", "_ratio"},
        {R"({"_ratio":1e300})", "_ratio"},
        {R"({"_name":null})", "_name"},
        {R"({"_kind":"Gold"})", "_kind"},
        {R"({"_pos":[1,2,3]})", "_pos"},
        {R"({"_pos":{"x":"1"}})", "_pos.x"},
        {R"({"_ints":[1,"two",3]})", "_ints"},
        {R"({"_ints":{}})", "_ints"},
        {R"({"_points":[{"_a":1},7]})", "_points"},
        {R"({"_counts":{"keys":["a"]}})", "_counts"},
        {R"({"_counts":{"keys":["a"],"values":["x"]}})", "_counts"},
        {R"({"_nested":{"_a":false}})", "_nested._a"},
        {R"({"_nested":3})", "_nested"},
    };
    for (const Case& c : cases) {
        Everything e = Filled();
        LogCapture log;
        ASSERT_TRUE(FromJson(c.text, e)) << c.text;
        EXPECT_TRUE(e == Filled()) << c.text;
        EXPECT_EQ(log.CountAtLevel(LogLevel::Warning), 1) << c.text;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("JSON member ") + c.path + " has the wrong type"))
            << c.text;
    }
}

// The old element {100, 100.0f} must not show through: the first new one gets _a 3 from the text
// and _b 2.0 from Point's default.
TEST(Json, ElementsOfARecordInAListStartFromDefaults) {
    Everything e;
    e._points = {{100, 100.0f}};
    ASSERT_TRUE(FromJson(R"({"_points":[{"_a":3},{"_b":0.5}]})", e));
    ASSERT_EQ(e._points.size(), 2u);
    EXPECT_EQ(e._points[0], (Point{3, 2.0f}));
    EXPECT_EQ(e._points[1], (Point{1, 0.5f}));
}

// The key c has no partner in the three values and is dropped. The key a is set to 1 and then to
// 3.
TEST(Json, MapsPairUpToTheShorterListAndTheLastRepeatWins) {
    Everything e;
    ASSERT_TRUE(FromJson(R"({"_counts":{"keys":["a","b","a","c"],"values":[1,2,3]}})", e));
    EXPECT_EQ(e._counts, (std::map<std::string, int>{{"a", 3}, {"b", 2}}));
}

TEST(Json, TextThatIsNotAnObjectLeavesTheRecordUnchanged) {
    // The first four are not valid JSON. The rest are valid but hold something other than an
    // object, and must fail in the same way.
    const char* texts[] = {"", "{", "{\"_level\":1,}", "nonsense", "[1,2]", "42", "\"text\"", "null"};
    for (const char* text : texts) {
        Everything e = Filled();
        LogCapture log;
        EXPECT_FALSE(FromJson(text, e, "board_data.json")) << text;
        EXPECT_TRUE(e == Filled()) << text;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "board_data.json")) << text;
    }
}

TEST(Json, WarningsNameTheSource) {
    Point p;
    LogCapture log;
    ASSERT_TRUE(FromJson(R"({"_a":"x"})", p, "settings.json"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "JSON member settings.json:_a has the wrong type"));
}

TEST(Json, FloatsUseTheShortestTextThatReadsBack) {
    // Includes a negative zero, the largest float, the smallest normal one and a subnormal.
    for (float f : {0.1f, 1.0f / 3.0f, 123456.789f, -0.0f, 3.4028235e38f, 1.17549435e-38f, 5e-45f}) {
        Point p{0, f};
        Point q{0, 0.0f};
        ASSERT_TRUE(FromJson(ToJson(p), q));
        // Compares bits because -0.0f == 0.0f is true: q starts at +0.0, so a lost sign would pass
        // an ordinary comparison.
        EXPECT_EQ(std::memcmp(&p._b, &q._b, sizeof(float)), 0) << ToJson(p);
    }
    EXPECT_EQ(ToJson(Point{0, 0.3f}), R"({"_a":0,"_b":0.3})");
}

TEST(Json, InvalidUtf8IsWrittenWithoutThrowing) {
    Everything e;
    // The bytes 0xff and 0xfe never occur in UTF-8. Only the readable start of the name is
    // required to come back.
    e._name = "bad \xff\xfe byte";
    std::string text = ToJson(e);
    Everything read;
    EXPECT_TRUE(FromJson(text, read));
    EXPECT_NE(read._name.find("bad "), std::string::npos);
}

namespace {
// A record whose text keeps a derived form: a sorted list written from a set-like member.
struct Hooked {
    std::vector<int> _items;
    int _sum = 0;
    template <class V>
    void Fields(V& v) {
        v("_items", _items);
        // Runs after _items has been filled, so the order of these two steps matters. The sum
        // starts again from 0, so a second read does not add to the first. When Reading is false
        // the block is not compiled in, and _sum never reaches the text because it is not passed
        // to v.
        if constexpr (V::Reading) {
            _sum = 0;
            for (int i : _items) _sum += i;
        }
    }
};
}  // namespace

TEST(Json, FieldsCanRunCodeAfterARead) {
    Hooked h;
    ASSERT_TRUE(FromJson(R"({"_items":[1,2,3]})", h));
    EXPECT_EQ(h._sum, 6);
    EXPECT_EQ(ToJson(h), R"({"_items":[1,2,3]})");
}

// The library copies and frees a value one stack frame per level: text nested past the limit is refused whole,
// before anything of it is built (a million levels overflowed the stack).
TEST(Json, TextNestedPastTheLimitIsRefusedWhole) {
    // The object counts as the first level, so depth - 1 arrays go inside it: 64 means one object
    // and 63 arrays. The depth must be at least 1, or the unsigned subtraction wraps.
    auto nested = [](size_t depth) {
        return "{\"a\":" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + ",\"b\":1}";
    };
    EXPECT_TRUE(ParseJson(nested(MAX_JSON_DEPTH)).has_value());
    LogCapture log;
    EXPECT_EQ(ParseJson(nested(MAX_JSON_DEPTH + 1), "deep.json"), std::nullopt);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "deep.json nests arrays or objects deeper than 64"));
    EXPECT_EQ(ParseJson(nested(1000000)), std::nullopt);
    // Brackets in strings, escaped quotes included, are only text.
    const std::string brackets = R"({"a":"\")" + std::string(1000, '[') + R"(\"{{"})";
    ASSERT_TRUE(ParseJson(brackets).has_value());
    // One quote, 1000 brackets, another quote and two braces make 1004 characters once the
    // backslashes are gone.
    EXPECT_EQ(ParseJson(brackets)->at("a").get<std::string>().size(), 1004u);
}
