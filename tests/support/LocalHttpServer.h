// A real HTTP or HTTPS server on 127.0.0.1 and an ephemeral port, run on its own threads for one test. The
// HTTPS one serves a certificate made when the server is built (for 127.0.0.1 and "localhost"), which no system
// store trusts: a client must be given CertificateFile() to accept it.
#pragma once

#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "support/TempFolder.h"

namespace testsupport {

class LocalHttpServer {
public:
    // `names`: the subject alternative names of the HTTPS server's certificate.
    explicit LocalHttpServer(bool https = false, const std::string& names = "IP:127.0.0.1,DNS:localhost");
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // Add the routes, then Start.
    httplib::Server& Routes() { return *_server; }
    void Start();
    void Stop();

    int Port() const { return _port; }
    // "http://127.0.0.1:<port>" + path (https for the HTTPS server).
    std::string Url(const std::string& path) const;
    const std::string& CertificateFile() const { return _certificate; }

private:
    TempFolder _folder;
    std::string _certificate;
    std::string _key;
    bool _https;
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = 0;
};

// A port on 127.0.0.1 that nothing listens on (bound once, then closed).
int ClosedLocalPort();

using SteadyTime = std::chrono::steady_clock::time_point;
inline SteadyTime SteadyNow() { return std::chrono::steady_clock::now(); }

}  // namespace testsupport
