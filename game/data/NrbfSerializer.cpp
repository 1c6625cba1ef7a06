/*
 * Turns one stored value into a .NET binary-formatter message and back, covering what a single
 * primitive, a string or a flat class needs. Read caps the size and hands the bytes to a Reader,
 * whose cursor moves through the header, library records, one root record and the end marker; the
 * first failure stops it and becomes the error. Write lets a Writer append the same sequence to a
 * string. The layout holds no offsets, so a field read or written out of order shifts everything
 * after it.
 */
#include "game/data/NrbfSerializer.h"

#include <bit>
#include <cstring>
#include <map>

namespace Tierfall {

// Raw copies numbers straight between memory and the byte stream in both classes, so a big-endian
// build would swap their bytes; it must fail to compile instead.
static_assert(std::endian::native == std::endian::little, "the format is little-endian and read by copying bytes");

// Exact names are tried over all members before the suffix pass, so a class's own "id" wins over
// an inherited "Base+id" even when the inherited one comes first. The result points into Members
// and is valid only until that container changes; null means no match.
const BinaryMember* BinaryObject::Find(std::string_view name) const {
    for (const auto& [memberName, value] : Members)
        if (memberName == name) return &value;
    // A .NET formatter writes an inherited field as "BaseClass+field".
    for (const auto& [memberName, value] : Members) {
        // The last '+' splits the name, so "A+B+level" is found as "level"; a leading '+' has no
        // class before it and does not count.
        const size_t plus = memberName.rfind('+');
        if (plus != std::string::npos && plus > 0 && std::string_view(memberName).substr(plus + 1) == name)
            return &value;
    }
    return nullptr;
}

namespace Nrbf {
namespace {

enum RecordType : uint8_t {
    RECORD_HEADER = 0,
    RECORD_SYSTEM_CLASS_WITH_MEMBERS_AND_TYPES = 4,
    RECORD_CLASS_WITH_MEMBERS_AND_TYPES = 5,
    RECORD_OBJECT_STRING = 6,
    RECORD_MEMBER_PRIMITIVE_TYPED = 8,
    RECORD_MEMBER_REFERENCE = 9,
    RECORD_OBJECT_NULL = 10,
    RECORD_MESSAGE_END = 11,
    RECORD_LIBRARY = 12,
};

// How a class announces a member: a primitive is stored inline as bare bytes, while a string or
// object member is stored as a record with its own type byte.
enum BinaryType : uint8_t { BINARY_PRIMITIVE = 0, BINARY_STRING = 1, BINARY_OBJECT = 2 };

// No entry is zero, which lets PrimitiveOf use 0 for "not a primitive".
enum PrimitiveType : uint8_t {
    PRIMITIVE_BOOLEAN = 1,
    PRIMITIVE_DOUBLE = 6,
    PRIMITIVE_INT32 = 8,
    PRIMITIVE_INT64 = 9,
    PRIMITIVE_SINGLE = 11,
};

// A class of the store has a handful of members; this also bounds the strings a file can define.
constexpr int32_t MAX_MEMBERS = 256;
constexpr size_t MAX_LIBRARIES = 64;
// Ids that the Writer gives out; the Reader takes the root id from the header instead, so a file
// with another root id still loads.
constexpr int32_t ROOT_ID = 1;
constexpr int32_t LIBRARY_ID = 2;

// The boxed primitives: a system class with the single member "m_value".
struct SystemPrimitive {
    const char* className;
    PrimitiveType type;
};
constexpr SystemPrimitive SYSTEM_PRIMITIVES[] = {
    {"System.Int32", PRIMITIVE_INT32},   {"System.Int64", PRIMITIVE_INT64},     {"System.Single", PRIMITIVE_SINGLE},
    {"System.Double", PRIMITIVE_DOUBLE}, {"System.Boolean", PRIMITIVE_BOOLEAN},
};

bool IsSupportedPrimitive(uint8_t type) {
    return type == PRIMITIVE_BOOLEAN || type == PRIMITIVE_DOUBLE || type == PRIMITIVE_INT32 ||
           type == PRIMITIVE_INT64 || type == PRIMITIVE_SINGLE;
}

// Single-use cursor over a view, so the viewed bytes must outlive it. The helpers return false
// after recording an error through Fail, and their callers pass that false up without reading on.
class Reader {
public:
    explicit Reader(std::string_view bytes) : _bytes(bytes) {}

    ReadResult Run() {
        ReadResult result;
        std::optional<BinaryValue> root;
        if (ReadHeader()) {
            // Library records may stand before or after the root, but exactly one root must be
            // seen before the end marker. Each way out of the loop other than a complete message
            // has already recorded an error.
            while (true) {
                uint8_t record = 0;
                if (!Byte(record)) break;
                if (record == RECORD_MESSAGE_END) {
                    if (!root) Fail("the message ends before its object");
                    else if (_pos != _bytes.size())
                        Fail(std::to_string(_bytes.size() - _pos) + " bytes follow the end of the message");
                    break;
                }
                if (record == RECORD_LIBRARY) {
                    if (!ReadLibrary()) break;
                    continue;
                }
                if (root) {
                    Fail("a second object follows the stored one (record type " + std::to_string(record) + ")");
                    break;
                }
                root = ReadRoot(record);
                if (!root) break;
            }
        }
        // An error can come after the root was parsed, for example from trailing bytes, so the
        // root is handed out only when no error was recorded.
        if (_error.empty()) result.Value = std::move(root);
        else result.Error = _error;
        return result;
    }

private:
    // Keeps only the first reason and returns false so that callers can return it directly. The
    // position is the cursor's at that moment, so for a bad type byte it lies just past that byte.
    bool Fail(const std::string& why) {
        if (_error.empty()) _error = why + " (at byte " + std::to_string(_pos) + ")";
        return false;
    }
    size_t Left() const { return _bytes.size() - _pos; }

    // Compares n with what is left instead of adding it to _pos, so the check cannot overflow; a
    // short read leaves cursor and output untouched.
    bool Raw(void* out, size_t n) {
        if (Left() < n) return Fail("the file ends inside a value");
        std::memcpy(out, _bytes.data() + _pos, n);
        _pos += n;
        return true;
    }
    bool Byte(uint8_t& out) { return Raw(&out, 1); }
    bool Int32(int32_t& out) { return Raw(&out, 4); }

    // A length-prefixed string: its UTF-8 byte count in 7-bit groups, lowest first, at most five of them.
    bool String(std::string& out) {
        uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            uint8_t part = 0;
            if (!Byte(part)) return false;
            // The fifth group may add only bits 28 to 30, so lengths end at 2^31 - 1. A set
            // continuation bit also exceeds 0x07, which stops the loop at five bytes.
            if (shift == 28 && part > 0x07) return Fail("a string length is out of range");
            // Bytes AC 02: 0x2C gives 44, then 2 << 7 gives 256, so the length is 300.
            length |= static_cast<uint32_t>(part & 0x7F) << shift;
            if (!(part & 0x80)) break;
        }
        // Checked before the copy, so a false length causes neither a huge allocation nor a read
        // past the view.
        if (length > Left()) return Fail("a string of " + std::to_string(length) + " bytes runs past the end");
        out.assign(_bytes.data() + _pos, length);
        _pos += length;
        return true;
    }

    bool ReadHeader() {
        uint8_t record = 0;
        int32_t rootId = 0, headerId = 0, major = 0, minor = 0;
        if (!Byte(record)) return false;
        if (record != RECORD_HEADER) return Fail("the file does not start with a stream header");
        if (!Int32(rootId) || !Int32(headerId) || !Int32(major) || !Int32(minor)) return false;
        if (major != 1 || minor != 0)
            return Fail("format version " + std::to_string(major) + "." + std::to_string(minor) + " is not 1.0");
        _rootId = rootId;
        return true;
    }

    bool ReadLibrary() {
        int32_t id = 0;
        std::string name;
        if (!Int32(id) || !String(name)) return false;
        if (_libraries.size() >= MAX_LIBRARIES) return Fail("too many library records");
        if (!_libraries.emplace(id, std::move(name)).second)
            return Fail("library " + std::to_string(id) + " is defined twice");
        return true;
    }

    // The root's id is kept apart from the string ids, so both places are looked at. References
    // resolve through the string ids, and a repeated one would make them ambiguous.
    bool NewObjectId(int32_t id) {
        if (id == _rootId && _rootSeen) return Fail("object " + std::to_string(id) + " is defined twice");
        if (_strings.count(id)) return Fail("object " + std::to_string(id) + " is defined twice");
        return true;
    }

    // A string root is returned as it is, a class with a library becomes a BinaryObject, and a
    // system class is unwrapped: System.Int32 with an m_value of 7 comes back as the plain int32_t
    // 7.
    std::optional<BinaryValue> ReadRoot(uint8_t record) {
        int32_t objectId = 0;
        if (record == RECORD_OBJECT_STRING) {
            std::string text;
            if (!Int32(objectId) || !String(text) || !CheckRoot(objectId)) return std::nullopt;
            return BinaryValue(std::move(text));
        }
        if (record != RECORD_SYSTEM_CLASS_WITH_MEMBERS_AND_TYPES && record != RECORD_CLASS_WITH_MEMBERS_AND_TYPES) {
            Fail("record type " + std::to_string(record) + " is not supported");
            return std::nullopt;
        }
        BinaryObject object;
        if (!ReadClass(record == RECORD_CLASS_WITH_MEMBERS_AND_TYPES, object, objectId)) return std::nullopt;
        if (record == RECORD_CLASS_WITH_MEMBERS_AND_TYPES) return BinaryValue(std::move(object));
        for (const SystemPrimitive& boxed : SYSTEM_PRIMITIVES) {
            if (object.ClassName != boxed.className) continue;
            // A known class name with the wrong shape cannot match a later entry, so break goes
            // straight to the error below.
            if (object.Members.size() != 1 || object.Members[0].first != "m_value") break;
            const BinaryMember& value = object.Members[0].second;
            if (auto* v = std::get_if<int32_t>(&value)) return BinaryValue(*v);
            if (auto* v = std::get_if<int64_t>(&value)) return BinaryValue(*v);
            if (auto* v = std::get_if<float>(&value)) return BinaryValue(*v);
            if (auto* v = std::get_if<double>(&value)) return BinaryValue(*v);
            if (auto* v = std::get_if<bool>(&value)) return BinaryValue(*v);
            break;
        }
        Fail("the system class \"" + object.ClassName + "\" is not one of the stored kinds");
        return std::nullopt;
    }

    // ReadClass calls this before it reads member values, so _rootSeen is already set when
    // NewObjectId meets a member string that reuses the root's id.
    bool CheckRoot(int32_t objectId) {
        if (objectId != _rootId)
            return Fail("the object's id " + std::to_string(objectId) + " is not the root id " +
                        std::to_string(_rootId));
        _rootSeen = true;
        return true;
    }

    // The layout runs in columns: all names, all binary types, the primitive types, the library id
    // if there is one, then all values. The types are therefore collected in arrays first, and the
    // last pass matches values to them by index.
    bool ReadClass(bool withLibrary, BinaryObject& object, int32_t& objectId) {
        int32_t count = 0;
        if (!Int32(objectId) || !String(object.ClassName) || !Int32(count)) return false;
        if (!CheckRoot(objectId)) return false;
        // Every member takes at least a name length and a type byte.
        if (count < 0 || count > MAX_MEMBERS || static_cast<size_t>(count) * 2 > Left())
            return Fail("a class with " + std::to_string(count) + " members");
        object.Members.resize(static_cast<size_t>(count));
        for (auto& member : object.Members)
            if (!String(member.first)) return false;
        std::vector<uint8_t> binaryTypes(static_cast<size_t>(count));
        std::vector<uint8_t> primitiveTypes(static_cast<size_t>(count), 0);
        for (uint8_t& type : binaryTypes)
            if (!Byte(type)) return false;
        // Only a primitive member has an extra type byte here, so strings and objects must not
        // consume one. For binary types 0, 1, 0 two bytes follow, and they belong to members 0 and
        // 2.
        for (size_t i = 0; i < binaryTypes.size(); ++i) {
            const uint8_t type = binaryTypes[i];
            if (type == BINARY_PRIMITIVE) {
                if (!Byte(primitiveTypes[i])) return false;
                if (!IsSupportedPrimitive(primitiveTypes[i]))
                    return Fail("member \"" + object.Members[i].first + "\" has primitive type " +
                                std::to_string(primitiveTypes[i]) + ", which is not supported");
            } else if (type != BINARY_STRING && type != BINARY_OBJECT) {
                return Fail("member \"" + object.Members[i].first + "\" is a nested object (binary type " +
                            std::to_string(type) + "), which is not supported");
            }
        }
        if (withLibrary) {
            int32_t libraryId = 0;
            if (!Int32(libraryId)) return false;
            auto it = _libraries.find(libraryId);
            if (it == _libraries.end()) return Fail("library " + std::to_string(libraryId) + " is not defined");
            object.LibraryName = it->second;
        }
        for (size_t i = 0; i < binaryTypes.size(); ++i) {
            BinaryMember& value = object.Members[i].second;
            if (binaryTypes[i] == BINARY_PRIMITIVE) {
                if (!Primitive(primitiveTypes[i], value)) return false;
            } else if (!MemberRecord(binaryTypes[i] == BINARY_OBJECT, object.Members[i].first, value)) {
                return false;
            }
        }
        return true;
    }

    // Reads into a local of the exact type, because the type assigned decides which alternative
    // out holds. Any nonzero byte reads as true.
    bool Primitive(uint8_t type, BinaryMember& out) {
        switch (type) {
            case PRIMITIVE_BOOLEAN: {
                uint8_t v = 0;
                if (!Byte(v)) return false;
                out = v != 0;
                return true;
            }
            case PRIMITIVE_INT32: {
                int32_t v = 0;
                if (!Int32(v)) return false;
                out = v;
                return true;
            }
            case PRIMITIVE_INT64: {
                int64_t v = 0;
                if (!Raw(&v, 8)) return false;
                out = v;
                return true;
            }
            case PRIMITIVE_SINGLE: {
                float v = 0;
                if (!Raw(&v, 4)) return false;
                out = v;
                return true;
            }
            case PRIMITIVE_DOUBLE: {
                double v = 0;
                if (!Raw(&v, 8)) return false;
                out = v;
                return true;
            }
            default: return Fail("primitive type " + std::to_string(type) + " is not supported");
        }
    }

    // The value of a member typed String or Object: a record of its own.
    bool MemberRecord(bool anyObject, const std::string& name, BinaryMember& out) {
        uint8_t record = 0;
        if (!Byte(record)) return false;
        switch (record) {
            // The monostate keeps null distinct from an empty string.
            case RECORD_OBJECT_NULL: out = std::monostate{}; return true;
            case RECORD_OBJECT_STRING: {
                int32_t id = 0;
                std::string text;
                if (!Int32(id) || !String(text) || !NewObjectId(id)) return false;
                // The text is copied into the table before it is moved into out; in the other
                // order later references would find a moved-from string.
                _strings.emplace(id, text);
                out = std::move(text);
                return true;
            }
            case RECORD_MEMBER_REFERENCE: {
                int32_t id = 0;
                if (!Int32(id)) return false;
                // Only a string already read can be shared; a reference forward would be a nested object.
                auto it = _strings.find(id);
                if (it == _strings.end())
                    return Fail("member \"" + name + "\" refers to object " + std::to_string(id) +
                                ", which is not a string read before");
                out = it->second;
                return true;
            }
            case RECORD_MEMBER_PRIMITIVE_TYPED: {
                // A member announced as a string may not hold a boxed primitive; break leads to
                // the error after the switch.
                if (!anyObject) break;
                uint8_t type = 0;
                if (!Byte(type)) return false;
                return Primitive(type, out);
            }
            default: break;
        }
        return Fail("member \"" + name + "\" holds record type " + std::to_string(record) + ", which is not supported");
    }

    std::string_view _bytes;
    // Never exceeds _bytes.size(), which the unsigned subtraction in Left relies on.
    size_t _pos = 0;
    std::string _error;
    int32_t _rootId = 0;
    bool _rootSeen = false;
    std::map<int32_t, std::string> _libraries;
    std::map<int32_t, std::string> _strings;
};

// Appends everything to one string, which Run moves out at the end, so a Writer serves for one
// value.
class Writer {
public:
    std::string Run(const BinaryValue& value) {
        Byte(RECORD_HEADER);
        Int32(ROOT_ID);
        Int32(-1);
        Int32(1);
        Int32(0);
        std::visit([this](const auto& v) { Root(v); }, value);
        Byte(RECORD_MESSAGE_END);
        return std::move(_out);
    }

private:
    void Byte(uint8_t v) { _out.push_back(static_cast<char>(v)); }
    template <class T>
    void Raw(const T& v) {
        char bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof(T));
        _out.append(bytes, sizeof(T));
    }
    void Int32(int32_t v) { Raw(v); }
    void String(const std::string& text) {
        // The store's strings stay far below the 2 GiB that the length can say.
        uint32_t length = static_cast<uint32_t>(text.size());
        // A length of 300 is written as AC 02: the cast keeps the low byte of 300 | 0x80, and 300
        // >> 7 leaves 2. A length of 0 skips the loop and writes one zero byte.
        while (length >= 0x80) {
            Byte(static_cast<uint8_t>(length | 0x80));
            length >>= 7;
        }
        Byte(static_cast<uint8_t>(length));
        _out += text;
    }

    // Writes everything of a boxed primitive except its value, which the caller must append next.
    // A system class carries no library id, so no library record precedes it.
    void Boxed(const char* className, PrimitiveType type) {
        Byte(RECORD_SYSTEM_CLASS_WITH_MEMBERS_AND_TYPES);
        Int32(ROOT_ID);
        String(className);
        Int32(1);
        String("m_value");
        Byte(BINARY_PRIMITIVE);
        Byte(type);
    }
    void Root(int32_t v) {
        Boxed("System.Int32", PRIMITIVE_INT32);
        Raw(v);
    }
    void Root(int64_t v) {
        Boxed("System.Int64", PRIMITIVE_INT64);
        Raw(v);
    }
    void Root(float v) {
        Boxed("System.Single", PRIMITIVE_SINGLE);
        Raw(v);
    }
    void Root(double v) {
        Boxed("System.Double", PRIMITIVE_DOUBLE);
        Raw(v);
    }
    void Root(bool v) {
        Boxed("System.Boolean", PRIMITIVE_BOOLEAN);
        Byte(v ? 1 : 0);
    }
    void Root(const std::string& text) {
        Byte(RECORD_OBJECT_STRING);
        Int32(ROOT_ID);
        String(text);
    }

    // Zero stands for strings and nulls alike; Root uses it as false to tell inline values from
    // records.
    static uint8_t PrimitiveOf(const BinaryMember& member) {
        if (std::holds_alternative<int32_t>(member)) return PRIMITIVE_INT32;
        if (std::holds_alternative<int64_t>(member)) return PRIMITIVE_INT64;
        if (std::holds_alternative<float>(member)) return PRIMITIVE_SINGLE;
        if (std::holds_alternative<double>(member)) return PRIMITIVE_DOUBLE;
        if (std::holds_alternative<bool>(member)) return PRIMITIVE_BOOLEAN;
        return 0;
    }

    // Writes the columns in the order ReadClass takes them, walking Members once for each. The
    // library record comes first because the reader looks its id up while reading the class.
    void Root(const BinaryObject& object) {
        Byte(RECORD_LIBRARY);
        Int32(LIBRARY_ID);
        String(object.LibraryName.empty() ? DEFAULT_LIBRARY : object.LibraryName);
        Byte(RECORD_CLASS_WITH_MEMBERS_AND_TYPES);
        Int32(ROOT_ID);
        String(object.ClassName);
        Int32(static_cast<int32_t>(object.Members.size()));
        for (const auto& member : object.Members) String(member.first);
        // A null member is written as a string field: the only kind of reference the store's classes hold.
        for (const auto& member : object.Members) Byte(PrimitiveOf(member.second) ? BINARY_PRIMITIVE : BINARY_STRING);
        for (const auto& member : object.Members)
            if (uint8_t type = PrimitiveOf(member.second)) Byte(type);
        Int32(LIBRARY_ID);
        // The root and the library hold ids 1 and 2, so strings count from 3, and a null takes no
        // id. Equal strings are each written in full, not shared by reference.
        int32_t nextId = LIBRARY_ID + 1;
        for (const auto& member : object.Members) {
            const BinaryMember& value = member.second;
            if (auto* v = std::get_if<int32_t>(&value)) Raw(*v);
            else if (auto* v = std::get_if<int64_t>(&value)) Raw(*v);
            else if (auto* v = std::get_if<float>(&value)) Raw(*v);
            else if (auto* v = std::get_if<double>(&value)) Raw(*v);
            else if (auto* v = std::get_if<bool>(&value)) Byte(*v ? 1 : 0);
            else if (auto* v = std::get_if<std::string>(&value)) {
                Byte(RECORD_OBJECT_STRING);
                Int32(nextId++);
                String(*v);
            } else {
                Byte(RECORD_OBJECT_NULL);
            }
        }
    }

    std::string _out;
};

}  // namespace

ReadResult Read(std::string_view bytes) {
    // Refused before any parsing, so the limit also bounds the Reader's work.
    if (bytes.size() > MAX_BYTES) {
        ReadResult result;
        result.Error = "the file has " + std::to_string(bytes.size()) + " bytes, more than the " +
                       std::to_string(MAX_BYTES) + " a stored value may have";
        return result;
    }
    return Reader(bytes).Run();
}

std::string Write(const BinaryValue& value) { return Writer().Run(value); }

// The case numbers are positions of the alternatives in BinaryValue, so reordering those would
// give wrong names without a compile error. An object is named by its stored class.
std::string KindName(const BinaryValue& value) {
    switch (value.index()) {
        case 0: return "Int32";
        case 1: return "Int64";
        case 2: return "Single";
        case 3: return "Double";
        case 4: return "Boolean";
        case 5: return "String";
        default: return std::get<BinaryObject>(value).ClassName;
    }
}

}  // namespace Nrbf

}  // namespace Tierfall
