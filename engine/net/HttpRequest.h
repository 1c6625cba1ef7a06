// One HTTP request and, once it has run, its answer. HttpClient runs it; nothing here blocks.
//
//   auto request = std::make_shared<HttpRequest>(HttpMethod::Get, "https://example.org/a.json");
//   request->SetTimeout(5);
//   HttpClient::Current().Send(request);
//   ... every frame: if (request->IsDone()) use request->Text() or request->ErrorText()
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/net/HttpHeaders.h"

namespace engine {

enum class HttpMethod { Get, Post };

// Why a request ended without a whole answer.
enum class HttpErrorKind {
    None,
    Timeout,          // its time-out passed ("Request timeout")
    CouldNotResolve,  // the host name has no address
    CouldNotConnect,  // refused or unreachable
    Tls,              // the certificate or the TLS handshake failed
    Refused,          // the download handler refused the answer
    Aborted,          // cancelled by the caller
    Other,
};

// Receives the body of an answer in chunks as it arrives. The client calls it on the main thread while it polls.
class DownloadHandler {
public:
    virtual ~DownloadHandler() = default;
    // The final answer's status and headers, before any of its body. False refuses the body and ends the transfer.
    virtual bool ReceiveResponse(const HttpResponseHead& /*head*/) { return true; }
    // One chunk of the body; false ends the transfer (the request then reads as refused).
    virtual bool ReceiveData(std::span<const uint8_t> chunk) = 0;
    // The whole body has arrived; not called after an error.
    virtual void CompleteContent() {}
};

// Keeps the whole body in memory: the handler of a request that sets none.
class DownloadHandlerBuffer final : public DownloadHandler {
public:
    bool ReceiveData(std::span<const uint8_t> chunk) override;
    const std::vector<uint8_t>& Data() const { return _data; }

private:
    std::vector<uint8_t> _data;
};

class HttpRequest {
public:
    enum class State { Unsent, Running, Done };

    HttpRequest(HttpMethod method, std::string url);

    // Before Send.
    void SetRequestHeader(std::string name, std::string value);
    void SetBody(std::string body, std::string contentType);
    // Whole seconds for the whole request; 0 waits for ever.
    void SetTimeout(int seconds) { _timeoutSeconds = seconds < 0 ? 0 : seconds; }
    void SetDownloadHandler(std::shared_ptr<DownloadHandler> handler) { _handler = std::move(handler); }

    HttpMethod Method() const { return _method; }
    const std::string& Url() const { return _url; }
    int Timeout() const { return _timeoutSeconds; }
    const std::vector<std::pair<std::string, std::string>>& RequestHeaders() const { return _requestHeaders; }
    const std::string& Body() const { return _body; }
    DownloadHandler& Handler() { return *_handler; }

    State GetState() const { return _state; }
    bool IsDone() const { return _state == State::Done; }
    // Ends a running request now with that kind (Timeout gives the text "Request timeout"); no-op once done.
    void Abort(HttpErrorKind kind = HttpErrorKind::Aborted);

    // Once done: no whole answer arrived (connection, time-out, TLS, refused body).
    bool IsNetworkError() const { return _errorKind != HttpErrorKind::None; }
    // Once done: an answer came with a status of 400 or more.
    bool IsHttpError() const { return _head.Status() >= 400; }
    HttpErrorKind ErrorKind() const { return _errorKind; }
    // Why it failed: the network error's text, or the HTTP status ("HTTP/1.1 404"); empty on success.
    std::string ErrorText() const;
    int ResponseCode() const { return _head.Status(); }
    const HttpResponseHead& ResponseHead() const { return _head; }
    // The body kept by the default handler (empty with any other handler).
    std::span<const uint8_t> ResponseBytes() const;
    std::string_view Text() const;

    static const char* ErrorKindText(HttpErrorKind kind);

private:
    friend class HttpClient;
    void MarkRunning() { _state = State::Running; }
    void Finish(HttpErrorKind kind, std::string errorText);

    HttpMethod _method;
    std::string _url;
    std::vector<std::pair<std::string, std::string>> _requestHeaders;
    std::string _body;
    int _timeoutSeconds = 0;
    std::shared_ptr<DownloadHandler> _handler;
    std::shared_ptr<DownloadHandlerBuffer> _buffer;  // the default handler, when no other was set

    State _state = State::Unsent;
    HttpErrorKind _errorKind = HttpErrorKind::None;
    std::string _errorText;
    HttpResponseHead _head;
    bool _headDelivered = false;
};

}  // namespace engine
