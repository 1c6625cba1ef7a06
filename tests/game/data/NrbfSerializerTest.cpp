/*
 * Holds Nrbf::Read and Nrbf::Write to the exact bytes of a .NET binary formatter, and checks that
 * malformed streams are refused with a fitting reason. Values are compared as text made by the
 * Describe overloads, which keeps bit patterns that == would blur. The byte helpers build a
 * header, a library record and a class record by hand, and their ids must agree: the root object
 * is 1 and the library is 2. A ReadResult carries its outcome in two parts, a Value on success and
 * an Error text on refusal.
 */
#include "game/data/NrbfSerializer.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "game/data/SavedItem.h"
#include "support/TempFolder.h"

using namespace Tierfall;
using testsupport::ReadFile;

namespace {

const std::string NRBF_VALUES = std::string(TIERFALL_FIXTURES_DIR) + "/kesusave/values/";

// Values compare by their bytes: a NaN equals itself and negative zero differs from zero.
template <class T>
std::string BitsOf(const T& v) {
    return std::string(reinterpret_cast<const char*>(&v), sizeof(T));
}
// Renders a member as text for comparison. Numbers and bools appear as their raw bytes, so the
// result may hold unprintable characters in a failure message.
std::string Describe(const BinaryMember& m) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            // Null and strings must be picked off before BitsOf: the bytes of a std::string object
            // are its internals, such as a pointer, and not its characters.
            if constexpr (std::is_same_v<T, std::monostate>) return "null";
            else if constexpr (std::is_same_v<T, std::string>) return "\"" + v + "\"";
            else return BitsOf(v);
        },
        m);
}
std::string Describe(const BinaryValue& value) {
    if (const auto* object = std::get_if<BinaryObject>(&value)) {
        // Members are joined in their stored order, so two objects with the same members in a
        // different order do not compare equal.
        std::string text = object->ClassName + "@" + object->LibraryName + "{";
        for (const auto& [name, member] : object->Members) text += name + "=" + Describe(member) + ";";
        return text + "}";
    }
    // The variant index goes in front because bytes alone do not tell types apart: an int32 0 and
    // a float 0.0 are both four zero bytes.
    return std::to_string(value.index()) + ":" +
           std::visit([](const auto& v) -> std::string {
               using T = std::decay_t<decltype(v)>;
               // Objects have already returned above. The branch is still needed because
               // std::visit instantiates the lambda for every alternative, and an object is not a
               // member value.
               if constexpr (std::is_same_v<T, BinaryObject>) return "";
               else return Describe(BinaryMember(v));
           }, value);
}

// Takes the host's byte order, while the format is little-endian, so the hand-built streams
// presume a little-endian machine.
std::string Int32Bytes(int32_t v) { return BitsOf(v); }
// Writes the length as a single byte, which is a valid prefix up to 127 bytes; a longer text would
// need a second 7-bit group. Lps("C") gives the byte 1 followed by C.
std::string Lps(const std::string& text) { return std::string(1, static_cast<char>(text.size())) + text; }
// A stream header with root id 1, then the records.
std::string Stream(const std::string& records) {
    // The four numbers are the root id, the header id, and the major and minor version. The
    // leading zero byte is made with the count constructor because a "\0" literal would convert to
    // an empty string.
    return std::string(1, '\0') + Int32Bytes(1) + Int32Bytes(-1) + Int32Bytes(1) + Int32Bytes(0) + records;
}
// Record type 12 defines library id 2, the id that OneMemberClass refers to at the end of its
// member description.
std::string Library() { return "\x0c" + Int32Bytes(2) + Lps(Nrbf::DEFAULT_LIBRARY); }
// A one-member class record of the library, member "v" with the binary type and extra type bytes given.
std::string OneMemberClass(const std::string& typeBytes, const std::string& value) {
    // Record type 5, then object id 1 to match the root id in Stream, the class name, a member
    // count of 1, the member name, its type bytes, the library id and last the value. Reordering
    // these would make the malformed cases fail for the wrong reason.
    return Library() + "\x05" + Int32Bytes(1) + Lps("C") + Int32Bytes(1) + Lps("v") + typeBytes + Int32Bytes(2) +
           value;
}

}  // namespace

// The files a .NET binary formatter wrote read to their values, and our writer gives back exactly its bytes.
TEST(NrbfSerializer, DotNetFilesReadToTheirValuesAndWriteBackByteForByte) {
    // Members must be given in the order the fixture stores them, since both the description and
    // the written bytes depend on it. A SavedCurrency, for example, has value before id.
    const auto object = [](const char* name, std::vector<std::pair<std::string, BinaryMember>> members) {
        BinaryObject o;
        o.ClassName = name;
        o.LibraryName = Nrbf::DEFAULT_LIBRARY;
        o.Members = std::move(members);
        return BinaryValue(o);
    };
    // The NaN that .NET writes has its sign bit set; its bits must survive.
    const float floatNaN = std::bit_cast<float>(0xFFC00000u);
    const double doubleNaN = std::bit_cast<double>(0xFFF8000000000000ull);
    // The strings cover the length prefix, which counts UTF-8 bytes. The five Chinese characters
    // take 15 bytes and one prefix byte. string_long has 300 + 3 = 303 bytes, and 303 = 2 * 128 +
    // 47, so its prefix is two bytes: 47 with the continuation bit set, then 2.
    const std::vector<std::pair<std::string, BinaryValue>> cases = {
        {"int_zero", int32_t{0}},
        {"int_minus_one", int32_t{-1}},
        {"int_min", std::numeric_limits<int32_t>::min()},
        {"int_max", std::numeric_limits<int32_t>::max()},
        {"long_small", int64_t{42}},
        {"long_beyond_int", int64_t{5000000000}},
        {"long_min", std::numeric_limits<int64_t>::min()},
        {"long_max", std::numeric_limits<int64_t>::max()},
        {"float_half", 0.5f},
        {"float_nan", floatNaN},
        {"float_negative_zero", -0.0f},
        {"float_max", std::numeric_limits<float>::max()},
        {"double_third", 1.0 / 3.0},
        {"double_nan", doubleNaN},
        {"double_negative_zero", -0.0},
        {"double_infinity", std::numeric_limits<double>::infinity()},
        {"double_min", std::numeric_limits<double>::lowest()},
        {"bool_true", true},
        {"bool_false", false},
        {"string_empty", std::string()},
        {"string_plain", std::string("GameVersion 1.4")},
        {"string_chinese", std::string("合并球游戏")},
        {"string_long", std::string(300, 'x') + "end"},
        {"saved_item", object("SavedItem", {{"id", int32_t{7}}})},
        {"saved_currency", object("SavedCurrency", {{"value", 250.5}, {"id", int32_t{1000}}})},
        {"saved_currency_nan",
         object("SavedCurrency", {{"value", doubleNaN}, {"id", int32_t{1001}}})},
        {"saved_skin", object("SavedSkin", {{"isCollected", true}, {"isUsed", false}, {"id", int32_t{111}}})},
    };
    for (const auto& [name, expected] : cases) {
        const std::string bytes = ReadFile(NRBF_VALUES + name + ".kesusave");
        ASSERT_FALSE(bytes.empty()) << name;
        const Nrbf::ReadResult read = Nrbf::Read(bytes);
        ASSERT_TRUE(read.Value) << name << ": " << read.Error;
        EXPECT_EQ(Describe(*read.Value), Describe(expected)) << name;
        // Writes the expected value and not the one just read, so a mistake in the reader cannot
        // be cancelled out by a matching one in the writer.
        EXPECT_EQ(Nrbf::Write(expected), bytes) << name;
    }
}

TEST(NrbfSerializer, RecordsOfTheStoreClassesRoundTrip) {
    // Negative zero equals 0.0 under ==, so the sign is checked with signbit after the round trip.
    const SavedCurrency currency(1002, -0.0);
    const auto readCurrency = SavedCurrency::FromBinary(
        std::get<BinaryObject>(*Nrbf::Read(Nrbf::Write(currency.ToBinary())).Value));
    ASSERT_TRUE(readCurrency);
    EXPECT_EQ(readCurrency->id, 1002);
    EXPECT_TRUE(std::signbit(readCurrency->value));

    // Strings and nulls in members, and a member named with its declaring class in front as .NET writes an
    // inherited field.
    BinaryObject object;
    object.ClassName = "SavedSkin";
    object.LibraryName = "Other, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
    // 1 << 40 does not fit in 32 bits, so a score cut to an int32 on the way would show. The
    // members a skin does not know, such as label and note, must not keep FromBinary from
    // accepting the object.
    object.Members = {{"isCollected", true}, {"isUsed", true}, {"SavedItem+id", int32_t{-4}},
                      {"label", std::string("球")}, {"note", std::monostate{}}, {"score", int64_t{1} << 40},
                      {"scale", 1.5f}};
    const Nrbf::ReadResult read = Nrbf::Read(Nrbf::Write(object));
    ASSERT_TRUE(read.Value) << read.Error;
    const auto& back = std::get<BinaryObject>(*read.Value);
    EXPECT_EQ(Describe(*read.Value), Describe(BinaryValue(object)));
    const auto skin = SavedSkin::FromBinary(back);
    ASSERT_TRUE(skin);
    // The id was stored under "SavedItem+id", so this shows that the prefixed name is matched to
    // the plain field.
    EXPECT_EQ(skin->id, -4);
    EXPECT_TRUE(skin->isCollected && skin->isUsed);
    // A record of another class, or one missing a field, is not a skin.
    EXPECT_FALSE(SavedCurrency::FromBinary(back));
    EXPECT_FALSE(SavedSkin::FromBinary(SavedItem(3).ToBinary()));
    // The class name need not be SavedItem: a skin's record also carries the id, which is all an
    // item needs.
    EXPECT_TRUE(SavedItem::FromBinary(back));
}

// Every cut of a real file is refused with a reason, never read past its end.
TEST(NrbfSerializer, EveryTruncationOfARealFileIsAClearError) {
    // An object, a text and a number, so that cuts fall inside different kinds of records.
    for (const char* name : {"saved_skin", "string_chinese", "long_max"}) {
        const std::string bytes = ReadFile(NRBF_VALUES + name + ".kesusave");
        // Runs from the empty prefix to one byte short of the whole file; the complete file would
        // be read successfully.
        for (size_t cut = 0; cut < bytes.size(); ++cut) {
            const Nrbf::ReadResult read = Nrbf::Read(std::string_view(bytes).substr(0, cut));
            EXPECT_FALSE(read.Value) << name << " cut at " << cut;
            EXPECT_FALSE(read.Error.empty()) << name << " cut at " << cut;
        }
    }
}

TEST(NrbfSerializer, HostileStreamsAreRefusedWithTheirReason) {
    const std::string end = "\x0b";
    // The explicit length 2 is needed because the first byte is zero and would otherwise end the
    // literal.
    const std::string int32Member = std::string("\x00\x08", 2);
    // Each reason is a fragment expected in the error. In the 2 GiB case the bytes ff ff ff ff 07
    // are five 7-bit groups: 28 one-bits plus 7 << 28 make 2147483647, while three characters
    // follow. The member counts of a million and of -1 are followed by no member data at all, so
    // the count itself has to be refused.
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"an empty file", "", "ends inside"},
        {"another format", "{\"json\":1}", "stream header"},
        {"version 2.0", std::string(1, '\0') + Int32Bytes(1) + Int32Bytes(-1) + Int32Bytes(2) + Int32Bytes(0), "1.0"},
        {"no object", Stream(end), "before its object"},
        {"a string claiming 2 GiB", Stream("\x06" + Int32Bytes(1) + "\xff\xff\xff\xff\x07" + "abc"), "runs past"},
        {"a length of six 7-bit groups", Stream("\x06" + Int32Bytes(1) + "\xff\xff\xff\xff\xff\x01"), "out of range"},
        {"a million members", Stream(Library() + "\x05" + Int32Bytes(1) + Lps("C") + Int32Bytes(1000000)), "members"},
        {"a negative member count", Stream(Library() + "\x05" + Int32Bytes(1) + Lps("C") + Int32Bytes(-1)), "members"},
        {"a nested class member", Stream(OneMemberClass("\x04" + Lps("D") + Int32Bytes(2), "") + end), "nested"},
        {"an array member", Stream(OneMemberClass("\x07\x08", "") + end), "nested"},
        {"a decimal member", Stream(OneMemberClass(std::string("\x00\x05", 2), "") + end), "primitive type 5"},
        {"an undefined library", Stream("\x05" + Int32Bytes(1) + Lps("C") + Int32Bytes(0) + Int32Bytes(9) + end),
         "library 9"},
        {"a library twice", Stream(Library() + Library()), "twice"},
        {"a reference forward", Stream(OneMemberClass("\x01", "\x09" + Int32Bytes(5)) + end), "not a string read"},
        {"a string id taken by the root", Stream(OneMemberClass("\x01", "\x06" + Int32Bytes(1) + Lps("x")) + end),
         "twice"},
        {"a typed primitive in a string member",
         Stream(OneMemberClass("\x01", "\x08\x08" + Int32Bytes(1)) + end), "record type 8"},
        {"an array as the value", Stream("\x10" + Int32Bytes(1) + Int32Bytes(3)), "record type 16"},
        {"a wrong root id", Stream("\x06" + Int32Bytes(7) + Lps("x") + end), "root id"},
        {"two objects", Stream("\x06" + Int32Bytes(1) + Lps("x") + "\x06" + Int32Bytes(1) + Lps("y") + end), "second"},
        {"bytes after the end", Stream("\x06" + Int32Bytes(1) + Lps("x") + end + "zz"), "follow the end"},
        {"a boxed decimal",
         Stream("\x04" + Int32Bytes(1) + Lps("System.Decimal") + Int32Bytes(1) + Lps("m_value") + int32Member +
                Int32Bytes(3) + end),
         "System.Decimal"},
        {"more than a value may have", std::string(Nrbf::MAX_BYTES + 1, '\0'), "more than"},
    };
    for (const auto& c : cases) {
        const Nrbf::ReadResult read = Nrbf::Read(c.bytes);
        EXPECT_FALSE(read.Value) << c.what;
        // Checking the fragment and not just the refusal shows that the stream got as far as the
        // intended defect and was not turned down earlier for something else.
        EXPECT_NE(read.Error.find(c.reason), std::string::npos) << c.what << ": " << read.Error;
    }
}
