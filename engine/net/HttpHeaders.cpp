/*
 * Turns raw response header lines into a status and a list of headers, and parses the numeric
 * ones. AddLine is fed one line at a time; a status line drops what was gathered before, so after
 * a redirect only the last answer remains. The parsers answer nullopt for malformed text instead
 * of a partial result, and all their numbers go through ParseDigits.
 */
#include "engine/net/HttpHeaders.h"

#include <charconv>

namespace engine {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    // Line ends are cut only at the back, since a raw header line ends in "\r\n". The result is a
    // view into the caller's text.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Decimal digits only, the whole text, within 64 bits.
std::optional<uint64_t> ParseDigits(std::string_view s) {
    if (s.empty()) return std::nullopt;
    for (char c : s)
        if (c < '0' || c > '9') return std::nullopt;
    uint64_t value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Catches overflow: 18446744073709551616 is one past the 64-bit range and gives nullopt.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<int> ParseStatusLine(std::string_view line) {
    line = Trim(line);
    if (line.substr(0, 5) != "HTTP/") return std::nullopt;
    size_t space = line.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    std::string_view rest = line.substr(space + 1);
    // "HTTP/1.1 206 Partial Content" gives "206". Without a reason text, as in "HTTP/2 200", find
    // answers npos and substr takes the rest.
    std::string_view code = rest.substr(0, rest.find(' '));
    if (code.size() != 3) return std::nullopt;
    auto value = ParseDigits(code);
    if (!value || *value < 100) return std::nullopt;
    return static_cast<int>(*value);
}

std::optional<uint64_t> ParseContentLength(std::string_view value) { return ParseDigits(Trim(value)); }

// "bytes 0-499/1234" gives first 0, last 499 and total 1234. Both ends are inclusive, so the total
// must be greater than last; a total of "*" stays nullopt.
std::optional<ContentRange> ParseContentRange(std::string_view value) {
    value = Trim(value);
    if (value.size() < 6 || !EqualsNoCase(value.substr(0, 6), "bytes ")) return std::nullopt;
    value = Trim(value.substr(6));
    size_t dash = value.find('-');
    size_t slash = value.find('/');
    // A dash after the slash would make the length slash - dash - 1 below wrap around.
    if (dash == std::string_view::npos || slash == std::string_view::npos || dash > slash) return std::nullopt;
    auto first = ParseDigits(value.substr(0, dash));
    auto last = ParseDigits(value.substr(dash + 1, slash - dash - 1));
    if (!first || !last || *last < *first) return std::nullopt;
    ContentRange range{*first, *last, std::nullopt};
    std::string_view total = value.substr(slash + 1);
    if (total != "*") {
        auto t = ParseDigits(total);
        if (!t || *t <= *last) return std::nullopt;
        range.total = *t;
    }
    return range;
}

std::optional<uint64_t> ParseUnsatisfiedRange(std::string_view value) {
    value = Trim(value);
    if (value.size() < 6 || !EqualsNoCase(value.substr(0, 6), "bytes ")) return std::nullopt;
    value = Trim(value.substr(6));
    if (value.substr(0, 2) != "*/") return std::nullopt;
    return ParseDigits(value.substr(2));
}

void HttpResponseHead::AddLine(std::string_view line) {
    if (auto status = ParseStatusLine(line)) {
        _status = *status;
        _headers.clear();
        return;
    }
    line = Trim(line);
    size_t colon = line.find(':');
    // Skips the blank line that ends a head and lines without a name. The split is at the first
    // colon, so a value may contain more of them.
    if (line.empty() || colon == std::string_view::npos || colon == 0) return;
    _headers.emplace_back(std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1))));
}

// The first match wins when a header is repeated. The view points into the stored headers and must
// not be kept across an AddLine. An absent header and an empty one look alike here; HasHeader
// tells them apart.
std::string_view HttpResponseHead::Header(std::string_view name) const {
    for (const auto& [key, value] : _headers)
        if (EqualsNoCase(key, name)) return value;
    return {};
}

bool HttpResponseHead::HasHeader(std::string_view name) const {
    for (const auto& header : _headers)
        if (EqualsNoCase(header.first, name)) return true;
    return false;
}

std::optional<uint64_t> HttpResponseHead::ContentLength() const {
    if (!HasHeader("Content-Length")) return std::nullopt;
    return ParseContentLength(Header("Content-Length"));
}

}  // namespace engine
