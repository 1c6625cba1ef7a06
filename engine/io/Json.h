// Field-name JSON for records: a record lists its persisted fields once, and the same list writes and reads.
//
//   struct Board {
//       int _level = 1;
//       glm::vec3 _pos{};
//       template <class V> void Fields(V& v) { v("_level", _level); v("_pos", _pos); }
//   };
//
// Writing puts the fields in declaration order, compact. Reading overwrites only the members present in the
// text; unknown members are ignored; a member of the wrong type keeps the current value and logs a warning.
// Fields() may test `V::Reading` to run code after a read or before a write. A type that cannot have a
// Fields() member gets a JsonCodec<T> specialisation instead.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::ordered_json;

// How one C++ type maps to a JSON value:
//   static void Write(Json& out, const T& value);
//   static bool Read(const Json& in, T& value, const std::string& path);  // false: wrong type, value untouched
//   static std::string Expected();                                         // for the warning text
template <class T>
struct JsonCodec;

namespace json_detail {
void WarnWrongType(const std::string& path, const std::string& expected, const Json& found);
void LogNotObject(std::string_view source, const Json& found);
std::string Join(const std::string& path, const char* name);
std::string Index(const std::string& path, size_t index);
// A float written with the fewest digits that read back to the same float (0.1f is 0.1, not 0.10000000149).
double ShortestFloat(float value);
}  // namespace json_detail

class JsonWriter {
public:
    static constexpr bool Reading = false;
    explicit JsonWriter(Json& object) : _object(object) {}
    template <class T>
    void operator()(const char* name, const T& value) {
        JsonCodec<T>::Write(_object[name], value);
    }

private:
    Json& _object;
};

class JsonReader {
public:
    static constexpr bool Reading = true;
    JsonReader(const Json& object, std::string path) : _object(object), _path(std::move(path)) {}
    template <class T>
    void operator()(const char* name, T& value) {
        auto it = _object.find(name);
        if (it == _object.end()) return;
        std::string path = json_detail::Join(_path, name);
        if (!JsonCodec<T>::Read(*it, value, path)) json_detail::WarnWrongType(path, JsonCodec<T>::Expected(), *it);
    }

private:
    const Json& _object;
    std::string _path;
};

template <class T>
concept JsonRecord = requires(T& record, JsonWriter& writer, JsonReader& reader) {
    record.Fields(writer);
    record.Fields(reader);
};

template <JsonRecord T>
struct JsonCodec<T> {
    static void Write(Json& out, const T& value) {
        out = Json::object();
        JsonWriter writer(out);
        // Fields() is one list for both directions; the writer only reads through it.
        const_cast<T&>(value).Fields(writer);
    }
    static bool Read(const Json& in, T& value, const std::string& path) {
        if (!in.is_object()) return false;
        JsonReader reader(in, path);
        value.Fields(reader);
        return true;
    }
    static std::string Expected() { return "object"; }
};

template <>
struct JsonCodec<bool> {
    static void Write(Json& out, const bool& value) { out = value; }
    static bool Read(const Json& in, bool& value, const std::string&) {
        if (!in.is_boolean()) return false;
        value = in.get<bool>();
        return true;
    }
    static std::string Expected() { return "boolean"; }
};

template <class T>
    requires(std::integral<T> && !std::same_as<T, bool>)
struct JsonCodec<T> {
    static void Write(Json& out, const T& value) {
        if constexpr (std::is_signed_v<T>) out = static_cast<std::int64_t>(value);
        else out = static_cast<std::uint64_t>(value);
    }
    static bool Read(const Json& in, T& value, const std::string&) {
        if (in.is_number_unsigned()) {
            auto number = in.get<std::uint64_t>();
            if (!std::in_range<T>(number)) return false;
            value = static_cast<T>(number);
            return true;
        }
        if (in.is_number_integer()) {
            auto number = in.get<std::int64_t>();
            if (!std::in_range<T>(number)) return false;
            value = static_cast<T>(number);
            return true;
        }
        return false;
    }
    static std::string Expected() { return "integer of " + std::to_string(sizeof(T) * 8) + " bits"; }
};

template <std::floating_point T>
struct JsonCodec<T> {
    static void Write(Json& out, const T& value) {
        if constexpr (std::same_as<T, float>) out = json_detail::ShortestFloat(value);
        else out = static_cast<double>(value);
    }
    static bool Read(const Json& in, T& value, const std::string&) {
        if (!in.is_number()) return false;
        double number = in.get<double>();
        // A double beyond the float range (past what rounds to the largest float) counts as the wrong type.
        if constexpr (std::same_as<T, float>) {
            constexpr double LIMIT = 3.4028235677973366e38;
            if (!(number > -LIMIT && number < LIMIT)) return false;
        }
        value = static_cast<T>(number);
        return true;
    }
    static std::string Expected() { return "number"; }
};

template <>
struct JsonCodec<std::string> {
    static void Write(Json& out, const std::string& value) { out = value; }
    static bool Read(const Json& in, std::string& value, const std::string&) {
        if (!in.is_string()) return false;
        value = in.get_ref<const std::string&>();
        return true;
    }
    static std::string Expected() { return "string"; }
};

// Enumerations are stored as their integer values.
template <class T>
    requires std::is_enum_v<T>
struct JsonCodec<T> {
    using Underlying = std::underlying_type_t<T>;
    static void Write(Json& out, const T& value) {
        JsonCodec<Underlying>::Write(out, static_cast<Underlying>(value));
    }
    static bool Read(const Json& in, T& value, const std::string& path) {
        Underlying number{};
        if (!JsonCodec<Underlying>::Read(in, number, path)) return false;
        value = static_cast<T>(number);
        return true;
    }
    static std::string Expected() { return "integer"; }
};

template <class E, class A>
struct JsonCodec<std::vector<E, A>> {
    static void Write(Json& out, const std::vector<E, A>& value) {
        out = Json::array();
        for (const E& element : value) {
            Json item;
            JsonCodec<E>::Write(item, element);
            out.push_back(std::move(item));
        }
    }
    // A list is replaced whole; one element of the wrong type keeps the whole current list.
    static bool Read(const Json& in, std::vector<E, A>& value, const std::string& path) {
        if (!in.is_array()) return false;
        std::vector<E, A> fresh;
        fresh.reserve(in.size());
        for (size_t i = 0; i < in.size(); ++i) {
            E element{};
            if (!JsonCodec<E>::Read(in[i], element, json_detail::Index(path, i))) return false;
            fresh.push_back(std::move(element));
        }
        value = std::move(fresh);
        return true;
    }
    static std::string Expected() { return "array of " + JsonCodec<E>::Expected(); }
};

namespace json_detail {
// Maps are two parallel lists {"keys":[...],"values":[...]}; pair i is taken while i is below both lengths,
// and a repeated key keeps the value of its last occurrence.
template <class MapT>
struct MapCodec {
    using K = typename MapT::key_type;
    using V = typename MapT::mapped_type;
    static void Write(Json& out, const MapT& value) {
        Json keys = Json::array();
        Json values = Json::array();
        for (const auto& [key, mapped] : value) {
            Json k, v;
            JsonCodec<K>::Write(k, key);
            JsonCodec<V>::Write(v, mapped);
            keys.push_back(std::move(k));
            values.push_back(std::move(v));
        }
        out = Json::object();
        out["keys"] = std::move(keys);
        out["values"] = std::move(values);
    }
    static bool Read(const Json& in, MapT& value, const std::string& path) {
        if (!in.is_object()) return false;
        auto keys = in.find("keys");
        auto values = in.find("values");
        if (keys == in.end() || values == in.end() || !keys->is_array() || !values->is_array()) return false;
        MapT fresh;
        size_t count = std::min(keys->size(), values->size());
        for (size_t i = 0; i < count; ++i) {
            K key{};
            V mapped{};
            if (!JsonCodec<K>::Read((*keys)[i], key, Index(path + ".keys", i))) return false;
            if (!JsonCodec<V>::Read((*values)[i], mapped, Index(path + ".values", i))) return false;
            fresh.insert_or_assign(std::move(key), std::move(mapped));
        }
        value = std::move(fresh);
        return true;
    }
    static std::string Expected() {
        return "object with \"keys\" (" + JsonCodec<K>::Expected() + ") and \"values\" (" +
               JsonCodec<V>::Expected() + ")";
    }
};
}  // namespace json_detail

template <class K, class V, class C, class A>
struct JsonCodec<std::map<K, V, C, A>> : json_detail::MapCodec<std::map<K, V, C, A>> {};
template <class K, class V, class H, class E, class A>
struct JsonCodec<std::unordered_map<K, V, H, E, A>> : json_detail::MapCodec<std::unordered_map<K, V, H, E, A>> {};

namespace json_detail {
// Vectors and quaternions read like records: each component present overwrites its own value.
template <class G, size_t N>
struct GlmCodec {
    static constexpr const char* NAMES[4] = {"x", "y", "z", "w"};
    static void Write(Json& out, const G& value) {
        out = Json::object();
        JsonWriter writer(out);
        for (size_t i = 0; i < N; ++i) writer(NAMES[i], Component(const_cast<G&>(value), i));
    }
    static bool Read(const Json& in, G& value, const std::string& path) {
        if (!in.is_object()) return false;
        JsonReader reader(in, path);
        for (size_t i = 0; i < N; ++i) reader(NAMES[i], Component(value, i));
        return true;
    }
    static std::string Expected() { return N == 2 ? "object {x,y}" : N == 3 ? "object {x,y,z}" : "object {x,y,z,w}"; }

private:
    // By name, not by index: a quaternion's storage order is w,x,y,z under some GLM settings.
    static float& Component(G& value, size_t i) {
        if constexpr (N >= 4) {
            if (i == 3) return value.w;
        }
        if constexpr (N >= 3) {
            if (i == 2) return value.z;
        }
        return i == 0 ? value.x : value.y;
    }
};
}  // namespace json_detail

template <>
struct JsonCodec<glm::vec2> : json_detail::GlmCodec<glm::vec2, 2> {};
template <>
struct JsonCodec<glm::vec3> : json_detail::GlmCodec<glm::vec3, 3> {};
template <>
struct JsonCodec<glm::vec4> : json_detail::GlmCodec<glm::vec4, 4> {};
template <>
struct JsonCodec<glm::quat> : json_detail::GlmCodec<glm::quat, 4> {};

// Compact text of any JSON value; text that is not valid UTF-8 is replaced rather than thrown on.
std::string DumpJson(const Json& value);
// The deepest nesting of arrays and objects that ParseJson accepts. The game's own files nest a few levels;
// the JSON library recurses once per level when it copies or frees a value, so far deeper text could exhaust
// the stack.
constexpr size_t MAX_JSON_DEPTH = 64;
// Parses outside text without exceptions; nothing (and a log line naming `source`) when it is not JSON or nests
// deeper than MAX_JSON_DEPTH.
std::optional<Json> ParseJson(std::string_view text, std::string_view source = {});
// How many members readers have kept at their current value for having the wrong type, since the process
// started: a caller that compares it before and after a read knows whether the text needs repairing.
size_t JsonMembersKept();

template <class T>
Json ToJsonValue(const T& value) {
    Json out;
    JsonCodec<T>::Write(out, value);
    return out;
}

template <JsonRecord T>
std::string ToJson(const T& record) {
    return DumpJson(ToJsonValue(record));
}

// Overwrites the record from an object (false, logged, record unchanged when `object` is not one).
template <JsonRecord T>
[[nodiscard]] bool FromJsonValue(const Json& object, T& record, std::string_view source = {}) {
    if (!object.is_object()) {
        json_detail::LogNotObject(source, object);
        return false;
    }
    JsonReader reader(object, source.empty() ? std::string() : std::string(source) + ":");
    record.Fields(reader);
    return true;
}

// Overwrites the record from JSON text; false (logged, record unchanged) for text that is not a JSON object.
template <JsonRecord T>
[[nodiscard]] bool FromJson(std::string_view text, T& record, std::string_view source = {}) {
    std::optional<Json> parsed = ParseJson(text, source);
    if (!parsed) return false;
    return FromJsonValue(*parsed, record, source);
}

}  // namespace engine
