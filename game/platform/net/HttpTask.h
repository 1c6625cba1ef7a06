// A JSON GET or POST of the request service, with its callbacks and, once answered, its answer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/Json.h"
#include "engine/net/HttpRequest.h"
#include "game/platform/net/HttpForm.h"
#include "game/platform/net/NetworkTypes.h"

namespace Tierfall {

class HttpTask;
using HttpTaskCallback = std::function<void(HttpTask&)>;

class HttpTaskBask {
public:
    NetworkTaskType type = NetworkTaskType::get;
    std::shared_ptr<engine::HttpRequest> _www;  // the running request, kept once sent
    std::string url;
    HttpForm formData;
    int32_t timeout = 5;  // seconds
    HttpTaskCallback OnContinue;
    HttpTaskCallback OnFinish;
    HttpTaskCallback OnDefeated;
    engine::Json jsonData;  // the parsed answer, or part of it
    HttpMessage message = HttpMessage::err;
    // Why the task was defeated, in a few words (empty otherwise): the network error, or what was wrong with
    // the answer.
    std::string error;
    // A POST sends `body` as it stands, with this content type, instead of the form's JSON when this is set.
    std::string bodyContentType;
    std::string body;
    std::vector<std::pair<std::string, std::string>> requestHeaders;
    // The answer may hold personal data: the layer never writes its text to the log.
    bool quietAnswer = false;

    virtual ~HttpTaskBask() = default;

    // The answer's body; empty before it came.
    std::span<const uint8_t> datas() const;
    // The body as text (UTF-8 by the service's contract; not checked).
    std::string data() const;
};

class HttpTask : public HttpTaskBask, public INetworkTask {
public:
    float consumeTime = 0.0f;  // seconds waited so far, advanced every frame
    // The answer is the server's envelope {"code", "data"} and goes through HttpLayer::HttpMsg.
    bool useEnvelope = false;

    NetworkTaskType GetTaskType() const override { return type; }
    const std::string& GetUrl() const override { return url; }
    const HttpForm* GetFormData() const override { return &formData; }

    static std::shared_ptr<HttpTask> CreatePost(std::string _url, HttpForm _form, HttpTaskCallback _onContinue,
                                                HttpTaskCallback _onFinish, HttpTaskCallback _onDefeated,
                                                int32_t _timeout = 5);
    static std::shared_ptr<HttpTask> CreateGet(std::string _url, HttpTaskCallback _onContinue,
                                               HttpTaskCallback _onFinish, HttpTaskCallback _onDefeated,
                                               int32_t _timeout = 5);
};

}  // namespace Tierfall
