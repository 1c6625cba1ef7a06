// The status and headers of an HTTP answer as the client sees them, and the few header values it reads.
// Every parser takes untrusted text and answers nothing rather than a guess when the text is malformed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// "bytes 300-999/1000"; total is empty for "/*".
struct ContentRange {
    uint64_t first = 0;
    uint64_t last = 0;
    std::optional<uint64_t> total;
};

// The status code of a status line such as "HTTP/1.1 206 Partial Content".
std::optional<int> ParseStatusLine(std::string_view line);
// A Content-Length value: decimal digits only, no sign, no overflow.
std::optional<uint64_t> ParseContentLength(std::string_view value);
// A Content-Range value of a partial answer; an unsatisfied range ("bytes */1000") is nothing.
std::optional<ContentRange> ParseContentRange(std::string_view value);
// The total of an unsatisfied range ("bytes */1000", sent with a 416).
std::optional<uint64_t> ParseUnsatisfiedRange(std::string_view value);

class HttpResponseHead {
public:
    // Feeds one raw header line as it came off the wire (with or without its CR LF). A status line starts a new
    // answer, as after a redirect or a "100 Continue".
    void AddLine(std::string_view line);

    int Status() const { return _status; }
    // The first header of that name (names compare without case); empty when absent.
    std::string_view Header(std::string_view name) const;
    bool HasHeader(std::string_view name) const;
    // Content-Length when it is present and well formed.
    std::optional<uint64_t> ContentLength() const;
    const std::vector<std::pair<std::string, std::string>>& Headers() const { return _headers; }

private:
    int _status = 0;
    std::vector<std::pair<std::string, std::string>> _headers;
};

}  // namespace engine
