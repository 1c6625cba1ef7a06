/*
 * Parses and prints JSON text, and supplies the record readers with member paths, warnings and a
 * process-wide count of members kept. ParseJson measures the nesting before the library sees the
 * text; member types are checked later, as the readers walk the parsed value.
 */
#include "engine/io/Json.h"

#include <charconv>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

size_t g_membersKept = 0;

// Counted outside strings, before the library builds anything of the text.
bool NestsDeeperThan(std::string_view text, size_t limit) {
    // Brackets inside strings do not count: with a limit of 1, {"a":"[["} passes, while {"a":[]}
    // reaches depth 2 and is refused.
    size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            // A backslash covers just the next character, so an escaped quote does not end the
            // string.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

}  // namespace

namespace json_detail {

void WarnWrongType(const std::string& path, const std::string& expected, const Json& found) {
    ++g_membersKept;
    Debug::LogWarning("JSON member " + path + " has the wrong type (expected " + expected + ", found " +
                      found.type_name() + "); keeping its current value");
}

void LogNotObject(std::string_view source, const Json& found) {
    std::string what = source.empty() ? std::string("JSON text") : std::string(source);
    Debug::LogError(what + " is not a JSON object (found " + found.type_name() + ")");
}

std::string Join(const std::string& path, const char* name) {
    // A trailing colon marks the source prefix: "save:" and "_pos" give "save:_pos", and adding
    // "x" to that gives "save:_pos.x".
    if (path.empty() || path.back() == ':') return path + name;
    return path + "." + name;
}

std::string Index(const std::string& path, size_t index) { return path + "[" + std::to_string(index) + "]"; }

// Prints the float in its shortest form and reads that text back as a double, so 0.3f becomes the
// double nearest 0.3. Infinities and NaN are passed on unchanged.
double ShortestFloat(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    char buffer[64];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    // The plain widened value stands if the conversion to text fails.
    double shortest = static_cast<double>(value);
    if (written.ec == std::errc()) std::from_chars(buffer, written.ptr, shortest);
    return shortest;
}

}  // namespace json_detail

std::string DumpJson(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

size_t JsonMembersKept() { return g_membersKept; }

std::optional<Json> ParseJson(std::string_view text, std::string_view source) {
    if (NestsDeeperThan(text, MAX_JSON_DEPTH)) {
        std::string what = source.empty() ? std::string("JSON text") : std::string(source);
        Debug::LogError(what + " nests arrays or objects deeper than " + std::to_string(MAX_JSON_DEPTH) +
                        " levels; it is not read");
        return std::nullopt;
    }
    Json parsed;
    try {
        parsed = Json::parse(text.begin(), text.end(), nullptr, false);
    } catch (const Json::exception&) {
        // The non-throwing parse reports through is_discarded; this only guards the library's own corners.
        parsed = Json(Json::value_t::discarded);
    }
    if (parsed.is_discarded()) {
        std::string what = source.empty() ? std::string("JSON text") : std::string(source);
        Debug::LogError(what + " could not be parsed as JSON");
        return std::nullopt;
    }
    return parsed;
}

}  // namespace engine
