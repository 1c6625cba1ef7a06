// How the request service reads an answer's text: as plain JSON, or as the server's envelope
// {"code": 0, "data": ...} in which a non-zero code is a refusal. Outside text: never throws.
#pragma once

#include <string>
#include <string_view>

#include "engine/io/Json.h"
#include "game/platform/net/NetworkTypes.h"

namespace Tierfall {

struct HttpAnswer {
    bool ok = false;        // false: the text is not what was expected (`problem` says why)
    engine::Json json;      // the parsed value (null for an empty body)
    std::string problem;
};

// JSON text; an empty body reads as null, anything else that is not JSON is a problem.
HttpAnswer ReadJsonAnswer(std::string_view text);

struct HttpEnvelope {
    HttpMessage message = HttpMessage::err;  // succeed, defeated (non-zero code) or err (no envelope)
    engine::Json json;                       // succeed: "data" (null when absent); otherwise the whole text's value
    std::string problem;
};

HttpEnvelope ReadEnvelope(std::string_view text);

// The text of "error"."message" in a value, empty when there is none.
std::string ErrorHintOf(const engine::Json& json);

}  // namespace Tierfall
