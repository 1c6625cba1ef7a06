// Runs HTTP requests on libcurl without blocking: Send starts one, Poll (once per frame, at the end of the frame,
// by NetModule) moves every running request on and hands its answer to its download handler. The one blocking
// call, SendBlocking, is for a caller that must have the answer before it goes on.
//
// TLS always verifies the peer's certificate and host name against the system's CA store; SetExtraCaFile adds
// one more file of trusted certificates (PEM) to that store. Only http and https URLs are followed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/net/HttpRequest.h"

namespace engine {

class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The client of the current world, polled at the end of every frame (added on first use).
    static HttpClient& Current();

    // Starts the request (it must be unsent). A request that cannot even start is done at once with its error.
    void Send(const std::shared_ptr<HttpRequest>& request);
    // Moves every running request on without waiting, delivers what arrived, and finishes those that ended.
    // Requests aborted or dropped by everyone but the client are taken off first.
    void Poll();
    size_t RunningCount() const { return _running.size(); }

    // Runs the request to its end on the calling thread.
    static void SendBlocking(HttpRequest& request);

    // A PEM file of certificates trusted besides the system's; empty removes it. For requests sent after the call.
    static void SetExtraCaFile(std::string path);
    static const std::string& ExtraCaFile();

    struct Transfer;

private:
    void Remove(size_t index);

    void* _multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> _running;
};

// Owns the world's client and polls it at the end of every frame.
class NetModule final : public WorldModule {
public:
    HttpClient& Client() { return _client; }
    void EndFrame() override { _client.Poll(); }

private:
    HttpClient _client;
};

}  // namespace engine
