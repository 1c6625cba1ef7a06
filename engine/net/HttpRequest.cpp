/*
 * Holds one request's settings and outcome, and turns them into what a caller reads back. Abort
 * goes through Finish, which sets the Done state, error kind and error text together, so a
 * finished request has all three. ErrorText combines that outcome with the status in the response
 * head, while ResponseBytes and Text are views into the default buffer and copy nothing.
 */
#include "engine/net/HttpRequest.h"

namespace engine {

bool DownloadHandlerBuffer::ReceiveData(std::span<const uint8_t> chunk) {
    _data.insert(_data.end(), chunk.begin(), chunk.end());
    return true;
}

// _handler is declared before _buffer, so it is built first and the cast sees a live object. Both
// then point at the same buffer.
HttpRequest::HttpRequest(HttpMethod method, std::string url)
    : _method(method),
      _url(std::move(url)),
      _handler(std::make_shared<DownloadHandlerBuffer>()),
      _buffer(std::static_pointer_cast<DownloadHandlerBuffer>(_handler)) {}

void HttpRequest::SetRequestHeader(std::string name, std::string value) {
    _requestHeaders.emplace_back(std::move(name), std::move(value));
}

void HttpRequest::SetBody(std::string body, std::string contentType) {
    _body = std::move(body);
    SetRequestHeader("Content-Type", std::move(contentType));
}

void HttpRequest::Abort(HttpErrorKind kind) {
    // The first outcome stands: a late Abort would otherwise turn a finished success into an
    // error.
    if (_state == State::Done) return;
    Finish(kind == HttpErrorKind::None ? HttpErrorKind::Aborted : kind, ErrorKindText(kind));
}

void HttpRequest::Finish(HttpErrorKind kind, std::string errorText) {
    _state = State::Done;
    _errorKind = kind;
    _errorText = std::move(errorText);
}

std::string HttpRequest::ErrorText() const {
    // A network error outranks the status: a 404 whose body then timed out reads "Request
    // timeout", not "HTTP/1.1 404".
    if (_errorKind != HttpErrorKind::None) return _errorText;
    if (IsHttpError()) return "HTTP/1.1 " + std::to_string(_head.Status());
    return {};
}

std::span<const uint8_t> HttpRequest::ResponseBytes() const {
    // SetDownloadHandler replaces only _handler, so _buffer still points at the unused default;
    // comparing the two pointers detects that.
    if (!_buffer || _handler != _buffer) return {};
    return _buffer->Data();
}

std::string_view HttpRequest::Text() const {
    // The bytes are not decoded or checked, and the view holds only until the buffer grows or goes
    // away.
    auto bytes = ResponseBytes();
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

const char* HttpRequest::ErrorKindText(HttpErrorKind kind) {
    switch (kind) {
        case HttpErrorKind::None: return "";
        case HttpErrorKind::Timeout: return "Request timeout";
        case HttpErrorKind::CouldNotResolve: return "Cannot resolve destination host";
        case HttpErrorKind::CouldNotConnect: return "Cannot connect to destination host";
        case HttpErrorKind::Tls: return "Unable to complete SSL connection";
        case HttpErrorKind::Refused: return "Received data refused";
        case HttpErrorKind::Aborted: return "Request aborted";
        case HttpErrorKind::Other: return "Unknown network error";
    }
    // Reached only by a value outside the enumerators.
    return "Unknown network error";
}

}  // namespace engine
