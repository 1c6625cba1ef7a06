// Reads and writes one value in the .NET binary serialisation format (MS-NRBF): the six primitive kinds of the
// binary store, a string, or a flat record of a serialisable class.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Tierfall {

// A member of a class record: null or one primitive kind.
using BinaryMember = std::variant<std::monostate, int32_t, int64_t, float, double, bool, std::string>;

// A record of a serialisable class with its members in file order. Nested objects are not part of the format
// we read: the store's classes hold primitives only.
struct BinaryObject {
    std::string ClassName;
    std::string LibraryName;
    std::vector<std::pair<std::string, BinaryMember>> Members;

    // The member of that name, also when it is written with its declaring class in front ("SavedItem+id").
    const BinaryMember* Find(std::string_view name) const;
};

// One stored value.
using BinaryValue = std::variant<int32_t, int64_t, float, double, bool, std::string, BinaryObject>;

namespace Nrbf {

// The largest file we read; one value of the store is a few hundred bytes.
constexpr size_t MAX_BYTES = 1 << 20;
// The library the earlier game's classes were written from; our writer names it for a record without one.
constexpr const char* DEFAULT_LIBRARY = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

struct ReadResult {
    std::optional<BinaryValue> Value;
    std::string Error;  // why there is no value
};

// Never throws and never allocates more than the bytes could hold; anything outside the kinds above is an error.
ReadResult Read(std::string_view bytes);
// The bytes a .NET binary formatter writes for the value.
std::string Write(const BinaryValue& value);

// "Int32", "String", "SavedSkin" ...: for log lines.
std::string KindName(const BinaryValue& value);

}  // namespace Nrbf

}  // namespace Tierfall
