/*
 * Turns answer text into a result struct, with problems reported in fields instead of exceptions.
 * Both readers go through Parse; ReadJsonAnswer accepts any JSON value, while ReadEnvelope goes on
 * to check the shape and then the code. ErrorHintOf works on a value that is already parsed.
 */
#include "game/platform/net/HttpAnswer.h"

namespace Tierfall {

namespace {

// The final `false` turns nlohmann's exceptions off, so bad text gives a discarded value. That is
// replaced with null so that callers hold an ordinary value.
engine::Json Parse(std::string_view text, bool& ok) {
    engine::Json value = engine::Json::parse(text.begin(), text.end(), nullptr, false);
    ok = !value.is_discarded();
    if (!ok) value = nullptr;
    return value;
}

}  // namespace

HttpAnswer ReadJsonAnswer(std::string_view text) {
    HttpAnswer answer;
    if (text.empty()) {
        answer.ok = true;
        return answer;
    }
    answer.json = Parse(text, answer.ok);
    if (!answer.ok) answer.problem = "the answer is not valid JSON";
    return answer;
}

HttpEnvelope ReadEnvelope(std::string_view text) {
    HttpEnvelope envelope;
    bool ok = false;
    // Unlike in ReadJsonAnswer, empty text is a problem here, since it cannot hold a code.
    engine::Json value = Parse(text, ok);
    if (!ok) {
        envelope.problem = "the answer is not valid JSON";
        return envelope;
    }
    // Stored before the checks so that a refusal or a non-object still carries the whole value.
    envelope.json = value;
    if (!value.is_object()) {
        envelope.problem = "the answer is not a JSON object";
        return envelope;
    }
    auto code = value.find("code");
    // The code must be a JSON integer: 0 passes, but 0.0 and "0" leave the message at err.
    if (code == value.end() || !code->is_number_integer()) {
        envelope.problem = "the answer has no integer \"code\"";
        return envelope;
    }
    if (code->get<int64_t>() != 0) {
        envelope.message = HttpMessage::defeated;
        envelope.problem = "the server answered code " + std::to_string(code->get<int64_t>());
        return envelope;
    }
    envelope.message = HttpMessage::succeed;
    auto payload = value.find("data");
    envelope.json = payload == value.end() ? engine::Json() : *payload;
    return envelope;
}

std::string ErrorHintOf(const engine::Json& json) {
    if (!json.is_object()) return {};
    auto error = json.find("error");
    if (error == json.end() || !error->is_object()) return {};
    auto message = error->find("message");
    if (message == error->end() || !message->is_string()) return {};
    return message->get<std::string>();
}

}  // namespace Tierfall
