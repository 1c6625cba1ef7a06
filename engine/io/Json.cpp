#include "engine/io/Json.h"

#include <charconv>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace json_detail {

void WarnWrongType(const std::string& path, const std::string& expected, const Json& found) {
    Debug::LogWarning("JSON member " + path + " has the wrong type (expected " + expected + ", found " +
                      found.type_name() + "); keeping its current value");
}

void LogNotObject(std::string_view source, const Json& found) {
    std::string what = source.empty() ? std::string("JSON text") : std::string(source);
    Debug::LogError(what + " is not a JSON object (found " + found.type_name() + ")");
}

std::string Join(const std::string& path, const char* name) {
    if (path.empty() || path.back() == ':') return path + name;
    return path + "." + name;
}

std::string Index(const std::string& path, size_t index) { return path + "[" + std::to_string(index) + "]"; }

double ShortestFloat(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    char buffer[64];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double shortest = static_cast<double>(value);
    if (written.ec == std::errc()) std::from_chars(buffer, written.ptr, shortest);
    return shortest;
}

}  // namespace json_detail

std::string DumpJson(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::optional<Json> ParseJson(std::string_view text, std::string_view source) {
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
