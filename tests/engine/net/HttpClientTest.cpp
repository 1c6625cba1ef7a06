/*
 * Runs HttpClient against small local servers and checks what a request reports once it is
 * finished. A test adds its routes, starts the server, passes a shared request to Send and then
 * calls Poll until the request is done; SendBlocking is the exception and needs neither a client
 * nor polling. Failures to get an answer appear as network errors with a kind, while an error
 * status from the server still counts as an answer. Handlers that hold their answer watch an
 * atomic flag, declared before the server so that it outlives it, and also stop by themselves
 * after 5000 short sleeps.
 */
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "support/LocalHttpServer.h"

namespace {

using engine::HttpClient;
using engine::HttpErrorKind;
using engine::HttpMethod;
using engine::HttpRequest;
using testsupport::LocalHttpServer;

// Polls as a frame loop would until the request is done; a cap keeps a broken client from hanging the run.
bool PollUntilDone(HttpClient& client, const HttpRequest& request) {
    // The steady clock is not moved by changes to the system time, so the cap stays at 15 seconds.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!request.IsDone() && std::chrono::steady_clock::now() < giveUp) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asks the request again instead of reporting the timeout, so one that finished in the very
    // last poll still counts.
    return request.IsDone();
}

// The extra CA file is a static setting shared by all clients, so it is cleared even when an
// ASSERT leaves the test early. It is set back to empty, not to its former value: nesting two of
// these would leave the outer one without its file.
class ScopedExtraCa {
public:
    explicit ScopedExtraCa(const std::string& file) { HttpClient::SetExtraCaFile(file); }
    ~ScopedExtraCa() { HttpClient::SetExtraCaFile({}); }
};

TEST(HttpClient, GetAndPostRoundTrips) {
    LocalHttpServer server;
    server.Routes().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("hi there", "text/plain");
    });
    server.Routes().Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
        // A status other than 200 shows that the client passes on the server's own code.
        res.status = 201;
        res.set_content(req.get_header_value("Content-Type") + "|" + req.get_header_value("X-Tag") + "|" + req.body,
                        "text/plain");
    });
    server.Start();
    HttpClient client;

    auto get = std::make_shared<HttpRequest>(HttpMethod::Get, server.Url("/hello"));
    client.Send(get);
    ASSERT_TRUE(PollUntilDone(client, *get));
    EXPECT_FALSE(get->IsNetworkError());
    EXPECT_FALSE(get->IsHttpError());
    EXPECT_EQ(get->ResponseCode(), 200);
    EXPECT_EQ(get->Text(), "hi there");
    // The length of "hi there" in bytes, taken from the response header.
    EXPECT_EQ(get->ResponseHead().ContentLength(), 8u);

    auto post = std::make_shared<HttpRequest>(HttpMethod::Post, server.Url("/echo"));
    post->SetBody("{\"a\":1}", "application/json");
    post->SetRequestHeader("X-Tag", "t1");
    client.Send(post);
    ASSERT_TRUE(PollUntilDone(client, *post));
    EXPECT_EQ(post->ResponseCode(), 201);
    EXPECT_EQ(post->Text(), "application/json|t1|{\"a\":1}");
    // Finished requests must leave the client, even though the test still holds them.
    EXPECT_EQ(client.RunningCount(), 0u);
}

TEST(HttpClient, ErrorStatusesAreAnswersNotNetworkErrors) {
    LocalHttpServer server;
    server.Routes().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("{\"error\":1}", "application/json");
    });
    server.Start();
    HttpClient client;
    auto request = std::make_shared<HttpRequest>(HttpMethod::Get, server.Url("/missing"));
    client.Send(request);
    ASSERT_TRUE(PollUntilDone(client, *request));
    // The two error flags exclude each other here: the server did answer, so the body can still be
    // read, and the error text carries the status.
    EXPECT_FALSE(request->IsNetworkError());
    EXPECT_TRUE(request->IsHttpError());
    EXPECT_EQ(request->Text(), "{\"error\":1}");
    EXPECT_NE(request->ErrorText().find("404"), std::string::npos);
}

TEST(HttpClient, NetworkErrorsHaveTheirKinds) {
    const int closed = testsupport::ClosedLocalPort();
    std::atomic<bool> release{false};
    LocalHttpServer silent;
    silent.Routes().Get("/never", [&](const httplib::Request&, httplib::Response& res) {
        // Holds the answer for about five seconds at least, well past the timeout of 1 that its
        // case sets.
        for (int i = 0; i < 5000 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        res.set_content("late", "text/plain");
    });
    silent.Start();
    LocalHttpServer tls(true);
    tls.Routes().Get("/x", [](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
    tls.Start();

    struct Case {
        std::string url;
        int timeout;
        HttpErrorKind kind;
    };
    // Each row fails at a different stage: nothing listens on the port, the answer does not come
    // in time, the certificate is not trusted, or the scheme is not a web one. The file URL must
    // be refused and not read, so its text stays empty like the others.
    const Case cases[] = {
        {"http://127.0.0.1:" + std::to_string(closed) + "/", 0, HttpErrorKind::CouldNotConnect},
        {silent.Url("/never"), 1, HttpErrorKind::Timeout},
        {tls.Url("/x"), 0, HttpErrorKind::Tls},  // a certificate no store trusts
        {"file:///etc/hostname", 0, HttpErrorKind::Other},
    };
    HttpClient client;
    for (const Case& c : cases) {
        auto request = std::make_shared<HttpRequest>(HttpMethod::Get, c.url);
        request->SetTimeout(c.timeout);
        client.Send(request);
        ASSERT_TRUE(PollUntilDone(client, *request)) << c.url;
        EXPECT_TRUE(request->IsNetworkError()) << c.url;
        EXPECT_EQ(request->ErrorKind(), c.kind) << c.url << ": " << request->ErrorText();
        EXPECT_TRUE(request->Text().empty()) << c.url;
    }
    // Lets a handler that is still sleeping finish now and not after its full five seconds, before
    // the servers are destroyed.
    release = true;
}

TEST(HttpClient, AnExtraCaFileTrustsTheServerWithoutTurningVerificationOff) {
    LocalHttpServer tls(true);
    tls.Routes().Get("/x", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("ok", "text/plain");
    });
    tls.Start();
    // Set before the client is made, and declared before it, so the setting is still in place when
    // the client goes away.
    ScopedExtraCa trust(tls.CertificateFile());
    HttpClient client;
    auto byAddress = std::make_shared<HttpRequest>(HttpMethod::Get, tls.Url("/x"));
    client.Send(byAddress);
    ASSERT_TRUE(PollUntilDone(client, *byAddress));
    EXPECT_FALSE(byAddress->IsNetworkError()) << byAddress->ErrorText();
    EXPECT_EQ(byAddress->Text(), "ok");

}

TEST(HttpClient, ATrustedCertificateForAnotherHostIsRefused) {
    // The certificate names only elsewhere.test, not the host in the server's URL. It is trusted
    // through the extra CA file, so the host name is the one check left to fail, which shows that
    // trusting a file does not switch that check off.
    LocalHttpServer tls(true, "DNS:elsewhere.test");
    tls.Routes().Get("/x", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("ok", "text/plain");
    });
    tls.Start();
    ScopedExtraCa trust(tls.CertificateFile());
    HttpClient client;
    auto request = std::make_shared<HttpRequest>(HttpMethod::Get, tls.Url("/x"));
    client.Send(request);
    ASSERT_TRUE(PollUntilDone(client, *request));
    EXPECT_EQ(request->ErrorKind(), HttpErrorKind::Tls) << request->ErrorText();
}

TEST(HttpClient, PollNeverWaitsForTheServer) {
    std::atomic<bool> release{false};
    std::atomic<bool> releasedByClient{false};
    LocalHttpServer server;
    server.Routes().Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        for (int i = 0; i < 5000 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Records why the loop ended. If Poll waited for the answer, release could not be set in
        // the meantime, the loop would run out and this would be false.
        releasedByClient = release.load();
        res.set_content("done", "text/plain");
    });
    server.Start();
    HttpClient client;
    auto request = std::make_shared<HttpRequest>(HttpMethod::Get, server.Url("/slow"));
    client.Send(request);
    // Many polls while the server holds its answer: none of them may wait for it.
    for (int i = 0; i < 200; ++i) client.Poll();
    EXPECT_FALSE(request->IsDone());
    release = true;
    ASSERT_TRUE(PollUntilDone(client, *request));
    EXPECT_TRUE(releasedByClient);
    EXPECT_EQ(request->Text(), "done");
}

TEST(HttpClient, AbortAndDroppedRequestsLeaveTheClient) {
    std::atomic<bool> release{false};
    LocalHttpServer server;
    server.Routes().Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        for (int i = 0; i < 5000 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        res.set_content("late", "text/plain");
    });
    server.Start();
    HttpClient client;
    auto aborted = std::make_shared<HttpRequest>(HttpMethod::Get, server.Url("/slow"));
    client.Send(aborted);
    // The temporary shared pointer is gone once this statement ends, so the test no longer owns
    // the request.
    client.Send(std::make_shared<HttpRequest>(HttpMethod::Get, server.Url("/slow")));  // nobody keeps it
    client.Poll();
    aborted->Abort(HttpErrorKind::Timeout);
    // Abort sets the text at once, with no Poll in between.
    EXPECT_EQ(aborted->ErrorText(), "Request timeout");
    client.Poll();
    // The server is still holding both answers, so the count can only reach zero because the
    // client let the requests go.
    EXPECT_EQ(client.RunningCount(), 0u);
    release = true;
}

TEST(HttpClient, HeadersThatWouldSplitTheRequestAreRefused) {
    HttpClient client;
    auto request = std::make_shared<HttpRequest>(HttpMethod::Get, "http://127.0.0.1:1/");
    // Sent as it stands, the line break would end the X-Id header and turn the rest into a header
    // of its own.
    request->SetRequestHeader("X-Id", "1\r\nX-Injected: yes");
    client.Send(request);
    // Done straight after Send, without a Poll: the request is refused before anything is started.
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->ErrorKind(), HttpErrorKind::Other);
    EXPECT_EQ(client.RunningCount(), 0u);
}

TEST(HttpClient, SendBlockingWaitsForTheAnswer) {
    LocalHttpServer tls(true);
    tls.Routes().Post("/verify", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.get_header_value("Authorization") + " " + req.body, "text/plain");
    });
    tls.Start();
    ScopedExtraCa trust(tls.CertificateFile());
    HttpRequest request(HttpMethod::Post, tls.Url("/verify"));
    request.SetRequestHeader("Authorization", "Code abc");
    request.SetBody("idNo=1&name=%E5%BC%A0", "application/x-www-form-urlencoded; charset=UTF-8");
    // Takes the request by reference and returns when it is finished. The extra CA file applies
    // here too, or the TLS server would be refused.
    HttpClient::SendBlocking(request);
    ASSERT_TRUE(request.IsDone());
    EXPECT_FALSE(request.IsNetworkError()) << request.ErrorText();
    // The body arrives still percent-encoded, so the client sends the bytes as they were given.
    EXPECT_EQ(request.Text(), "Code abc idNo=1&name=%E5%BC%A0");
}

}  // namespace
