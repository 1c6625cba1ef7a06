// The one file of the engine that speaks libcurl.
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <mutex>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Shared by every client and by SendBlocking. Prepare reads it for each transfer, so one already
// set up keeps the file it started with.
std::string g_extraCaFile;

// libcurl needs its global set-up before its other calls. Both the constructor and SendBlocking
// come through here, and call_once lets only the first do the work.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

// A refusal by the download handler comes back from curl as a write error and would land in Other,
// which is why Complete checks `refused` before it asks here.
HttpErrorKind KindOf(CURLcode code) {
    switch (code) {
        case CURLE_OK: return HttpErrorKind::None;
        case CURLE_OPERATION_TIMEDOUT: return HttpErrorKind::Timeout;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return HttpErrorKind::CouldNotResolve;
        case CURLE_COULDNT_CONNECT: return HttpErrorKind::CouldNotConnect;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS: return HttpErrorKind::Tls;
        default: return HttpErrorKind::Other;
    }
}

}  // namespace

// One request with its curl state. Its address goes to curl as callback data and curl writes into
// errorBuffer, so it must not move while the transfer lives: HttpClient holds it by unique_ptr,
// SendBlocking on its stack.
struct HttpClient::Transfer {
    std::shared_ptr<HttpRequest> request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    bool refused = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // curl does not copy the header list, so the easy handle that points to it goes first. A
    // handle added to the multi handle must be taken out before this runs, as Remove does.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }

    // Hands the final answer's head to the handler once, before its body; false when the handler refuses it.
    bool DeliverHead() {
        HttpRequest& r = *request;
        // Reached for each body chunk and again at the end. The flag keeps the handler's call
        // single; later calls only report whether the answer has been refused.
        if (r._headDelivered) return !refused;
        r._headDelivered = true;
        if (!r.Handler().ReceiveResponse(r._head)) refused = true;
        return !refused;
    }

    // curl passes one whole header line per call, those of redirect answers included. AddLine
    // starts afresh at each status line, so the head ends up as the last answer's. Returning any
    // other count would abort the transfer.
    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        t->request->_head.AddLine(std::string_view(data, size * count));
        return size * count;
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        // Taking fewer bytes than given makes curl stop with a write error; `refused` tells
        // Complete that the handler caused it.
        if (!t->DeliverHead()) return 0;
        std::span<const uint8_t> chunk(reinterpret_cast<const uint8_t*>(data), bytes);
        if (!t->request->Handler().ReceiveData(chunk)) {
            t->refused = true;
            return 0;
        }
        return bytes;
    }

    // Sets the easy handle up for the request; false (and the request done) when it cannot be sent.
    bool Prepare() {
        HttpRequest& r = *request;
        for (const auto& [name, value] : r.RequestHeaders()) {
            // A line break would end the header early and start another line. A colon in the name
            // would move the split: name "A:B" with value "c" would be read as A with the value
            // "B: c".
            if (name.empty() || HasLineBreak(name) || HasLineBreak(value) || name.find(':') != std::string::npos) {
                r.Finish(HttpErrorKind::Other, "Invalid request header");
                return false;
            }
        }
        easy = curl_easy_init();
        if (!easy) {
            r.Finish(HttpErrorKind::Other, "Cannot create a request");
            return false;
        }
        curl_easy_setopt(easy, CURLOPT_URL, r.Url().c_str());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        // A ninth redirect ends the transfer with an error, which KindOf turns into Other.
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 8L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!g_extraCaFile.empty()) {
            // With OpenSSL the CA file and the CA folder are both loaded: the folder keeps the system's store.
            char* systemFolder = nullptr;
            curl_easy_getinfo(easy, CURLINFO_CAPATH, &systemFolder);
            curl_easy_setopt(easy, CURLOPT_CAPATH, systemFolder ? systemFolder : "/etc/ssl/certs");
            curl_easy_setopt(easy, CURLOPT_CAINFO, g_extraCaFile.c_str());
        }
        // Seconds become milliseconds: 30 gives 30000. The limit spans the whole transfer,
        // redirects included; zero or less leaves curl's default of no limit.
        if (r.Timeout() > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(r.Timeout()) * 1000L);
        if (r.Method() == HttpMethod::Post) {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            // curl keeps only this pointer, so the body must stay in place and unchanged until the
            // transfer ends. The explicit size lets it contain zero bytes.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.Body().data());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.Body().size()));
        }
        for (const auto& [name, value] : r.RequestHeaders())
            headers = curl_slist_append(headers, (name + ": " + value).c_str());
        if (headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
        r.MarkRunning();
        return true;
    }

    // The transfer ended with `code`: finish the request.
    void Complete(CURLcode code) {
        HttpRequest& r = *request;
        if (r.IsDone()) return;
        if (code == CURLE_OK) {
            // An answer without a body, such as a 204, never reached OnBody, so the handler gets
            // its head only now and may still refuse it. CURLE_OK says nothing about the status: a
            // 404 comes this way too.
            if (!DeliverHead()) {
                FinishRefused();
                return;
            }
            r.Handler().CompleteContent();
            r.Finish(HttpErrorKind::None, {});
            return;
        }
        if (refused) {
            FinishRefused();
            return;
        }
        const HttpErrorKind kind = KindOf(code);
        std::string text = HttpRequest::ErrorKindText(kind);
        // The time-out keeps its bare text: callers compare it.
        if (kind != HttpErrorKind::Timeout) {
            const char* detail = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
            text += std::string(" (") + detail + ")";
        }
        r.Finish(kind, std::move(text));
    }

    // A refused answer with an error status is that HTTP error, not a network error.
    void FinishRefused() {
        HttpRequest& r = *request;
        if (r.IsHttpError())
            r.Finish(HttpErrorKind::None, {});
        else
            r.Finish(HttpErrorKind::Refused, HttpRequest::ErrorKindText(HttpErrorKind::Refused));
    }
};

HttpClient::HttpClient() {
    GlobalInit();
    _multi = curl_multi_init();
}

HttpClient::~HttpClient() {
    // Runs backwards because Remove shifts the later elements down.
    for (size_t i = _running.size(); i-- > 0;) {
        _running[i]->request->Abort();
        Remove(i);
    }
    if (_multi) curl_multi_cleanup(static_cast<CURLM*>(_multi));
}

HttpClient& HttpClient::Current() { return World::Current().GetOrAddModule<NetModule>().Client(); }

void HttpClient::Send(const std::shared_ptr<HttpRequest>& request) {
    if (!request || request->GetState() != HttpRequest::State::Unsent) {
        Debug::LogError("HttpClient: a request can be sent only once");
        return;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    if (!_multi) {
        request->Finish(HttpErrorKind::Other, "Cannot create a request");
        return;
    }
    if (!transfer->Prepare()) return;
    // This only registers the transfer; the network work is done by the Poll calls that follow. On
    // failure the local unique_ptr frees the handle.
    if (curl_multi_add_handle(static_cast<CURLM*>(_multi), transfer->easy) != CURLM_OK) {
        request->Finish(HttpErrorKind::Other, "Cannot start the request");
        return;
    }
    _running.push_back(std::move(transfer));
}

void HttpClient::Remove(size_t index) {
    // Detach first: erasing destroys the Transfer, which cleans up the easy handle, and curl
    // forbids that while the multi handle still holds it.
    curl_multi_remove_handle(static_cast<CURLM*>(_multi), _running[index]->easy);
    _running.erase(_running.begin() + static_cast<long>(index));
}

void HttpClient::Poll() {
    for (size_t i = _running.size(); i-- > 0;) {
        Transfer& t = *_running[i];
        // A count of one means that only this transfer still holds the request, so no caller is
        // left to read the answer.
        if (t.request.use_count() == 1) t.request->Abort();
        if (t.request->IsDone()) Remove(i);
    }
    if (_running.empty()) return;
    auto* multi = static_cast<CURLM*>(_multi);
    int stillRunning = 0;
    curl_multi_perform(multi, &stillRunning);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        for (size_t i = 0; i < _running.size(); ++i) {
            if (_running[i]->easy != message->easy_handle) continue;
            // Complete must come before Remove, which destroys the transfer and also invalidates
            // the message holding the result. The loop then stops, as the indices have shifted.
            _running[i]->Complete(message->data.result);
            Remove(i);
            break;
        }
    }
}

void HttpClient::SendBlocking(HttpRequest& request) {
    GlobalInit();
    if (request.GetState() != HttpRequest::State::Unsent) {
        Debug::LogError("HttpClient: a request can be sent only once");
        return;
    }
    Transfer transfer;
    // The transfer does not own the caller's request.
    transfer.request = std::shared_ptr<HttpRequest>(&request, [](HttpRequest*) {});
    if (!transfer.Prepare()) return;
    // No multi handle takes part: the callbacks run inside curl_easy_perform, and Complete
    // finishes the request before this returns.
    transfer.Complete(curl_easy_perform(transfer.easy));
}

void HttpClient::SetExtraCaFile(std::string path) { g_extraCaFile = std::move(path); }
const std::string& HttpClient::ExtraCaFile() { return g_extraCaFile; }

}  // namespace engine
