/*
 * Sends real HTTP requests through NetworkManage, or through an HttpLayer of the test's own, to a
 * server on this machine and checks what the callbacks report. An Outcome supplies the callbacks
 * and keeps what they were given; a test queues its requests, runs frames until the Outcome is
 * done and then reads the record. The route handlers run on the server's threads, so whatever they
 * share with the test is guarded by a mutex or is atomic. Tests that use a server add their routes
 * before they start it.
 */
#include "game/platform/net/HttpLayer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "game/platform/net/NetworkManage.h"
#include "support/LocalHttpServer.h"
#include "support/NetFixture.h"

namespace {

using namespace Tierfall;
using engine::LogLevel;
using testsupport::LocalHttpServer;

// A generous time-out: frames run faster than real time here, and a local answer must never lose the race.
constexpr int32_t kRelaxed = 30;

// Hands out callbacks that write their results back into this object. The lambdas capture this, so
// an Outcome must stay at its address and outlive the request; copying it would leave the
// callbacks writing to the original.
struct Outcome {
    // Counters rather than flags: a callback that ran twice shows as 2 where a test expects 1.
    int finished = 0;
    int defeated = 0;
    int continued = 0;
    HttpMessage message = HttpMessage::succeed;
    engine::Json json;
    std::string error;
    float consumeTime = 0.0f;

    HttpTaskCallback Continue() {
        return [this](HttpTask&) { ++continued; };
    }
    HttpTaskCallback Finish() {
        return [this](HttpTask& t) {
            ++finished;
            Keep(t);
        };
    }
    HttpTaskCallback Defeat() {
        return [this](HttpTask& t) {
            ++defeated;
            Keep(t);
        };
    }
    // True after either ending. Continue does not count, as it reports a request that is still
    // under way.
    bool Done() const { return finished + defeated > 0; }

private:
    // Copies the fields out of the task, so a test can check them without holding on to the task
    // itself.
    void Keep(const HttpTask& t) {
        message = t.message;
        json = t.jsonData;
        error = t.error;
        consumeTime = t.consumeTime;
    }
};

class HttpLayerTest : public testsupport::NetFixture {};

// Proves order within a channel by the log of arrivals and departures, and overlap between
// channels by making one answer depend on the other request.
TEST_F(HttpLayerTest, OneChannelRunsItsRequestsInTurnAndTwoChannelsSideBySide) {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::pair<std::string, testsupport::SteadyTime>> events;
    bool otherArrived = false;
    bool sawOtherWhileHolding = false;
    // Declared after the mutex, the condition variable and the records that the handlers capture
    // by reference, so it is destroyed before them.
    LocalHttpServer server;
    server.Routes().Get("/turn", [&](const httplib::Request& req, httplib::Response& res) {
        const std::string id = req.get_param_value("id");
        {
            std::lock_guard<std::mutex> g(lock);
            events.emplace_back("arrive " + id, testsupport::SteadyNow());
        }
        // Widens the gap between arrive and leave. If the channel sent its second request too
        // early, "arrive 2" would land before "leave 1" and the order checks below would fail.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        {
            std::lock_guard<std::mutex> g(lock);
            events.emplace_back("leave " + id, testsupport::SteadyNow());
        }
        res.set_content("{}", "application/json");
    });
    // Holds its answer until the request of the other channel has arrived.
    server.Routes().Get("/hold", [&](const httplib::Request&, httplib::Response& res) {
        std::unique_lock<std::mutex> g(lock);
        // The predicate is tested before waiting, so a request that arrived earlier is not missed.
        // If the channels ran one after the other, /other could not arrive until this answer was
        // sent; the wait would then end after five seconds with false instead of hanging.
        sawOtherWhileHolding = changed.wait_for(g, std::chrono::seconds(5), [&] { return otherArrived; });
        res.set_content("{}", "application/json");
    });
    server.Routes().Get("/other", [&](const httplib::Request&, httplib::Response& res) {
        {
            std::lock_guard<std::mutex> g(lock);
            otherArrived = true;
        }
        // Notifies after the lock is released, so the woken handler does not block on it at once.
        changed.notify_all();
        res.set_content("{}", "application/json");
    });
    server.Start();

    NetworkManage& net = NetworkManage::Instance();
    Outcome first, second;
    net.Get(server.Url("/turn?id=1"), {}, first.Finish(), first.Defeat(), kRelaxed);
    net.Get(server.Url("/turn?id=2"), {}, second.Finish(), second.Defeat(), kRelaxed);
    // No frame has run yet, but the first request has already left the queue to run; the second is
    // the one still counted.
    EXPECT_EQ(net.GetLayer(HttpLayerType::ordinary)->QueueTaskCount(), 1);
    ASSERT_TRUE(FramesUntil([&] { return first.Done() && second.Done(); }));
    EXPECT_EQ(first.finished + second.finished, 2);
    // Read without the lock: both requests are done, and a handler writes its last entry before
    // its answer goes out, so nothing is appended any more.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].first, "arrive 1");
    EXPECT_EQ(events[1].first, "leave 1");
    EXPECT_EQ(events[2].first, "arrive 2");
    EXPECT_GE(events[2].second, events[1].second);

    Outcome held, other;
    net.Get(server.Url("/hold"), {}, held.Finish(), held.Defeat(), kRelaxed, HttpLayerType::ordinary);
    // The channel is picked by number alone, here 7, which makes a second channel beside the
    // ordinary one.
    net.Get(server.Url("/other"), {}, other.Finish(), other.Defeat(), kRelaxed, static_cast<HttpLayerType>(7));
    ASSERT_TRUE(FramesUntil([&] { return held.Done() && other.Done(); }));
    EXPECT_TRUE(sawOtherWhileHolding);
    EXPECT_EQ(held.finished + other.finished, 2);
}

// Ten channels is the limit: ordinary plus the numbers 1 to 9. Asking again for an existing
// channel gives back the same layer and does not use up another place.
TEST_F(HttpLayerTest, ChannelsAreKeptAndTheEleventhIsRefused) {
    NetworkManage& net = NetworkManage::Instance();
    IHttpLayer* ordinary = net.GetLayer(HttpLayerType::ordinary);
    ASSERT_NE(ordinary, nullptr);
    EXPECT_EQ(net.GetLayer(HttpLayerType::ordinary), ordinary);
    for (int i = 1; i < 10; ++i) EXPECT_NE(net.GetLayer(static_cast<HttpLayerType>(i)), nullptr) << i;
    EXPECT_FALSE(log.Contains("用了太多通道"));
    // The eleventh distinct channel yields null and an error in the log, so a caller of GetLayer
    // has to be ready for null.
    EXPECT_EQ(net.GetLayer(static_cast<HttpLayerType>(10)), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "用了太多通道"));
    EXPECT_EQ(net.GetLayer(HttpLayerType::ordinary), ordinary);  // the ten still work
    // The refused number leaves no entry behind; the count stays at ten.
    EXPECT_EQ(net.layers.size(), 10u);

    // A request for a refused channel is defeated at once rather than left waiting.
    Outcome refused;
    // No frame runs between this call and the checks, so the defeat callback must be called from
    // inside Get.
    net.Get("http://127.0.0.1:1/", {}, refused.Finish(), refused.Defeat(), kRelaxed, static_cast<HttpLayerType>(11));
    EXPECT_EQ(refused.defeated, 1);
    EXPECT_EQ(refused.message, HttpMessage::err);
}

TEST_F(HttpLayerTest, GetAndPostWithAForm) {
    LocalHttpServer server;
    server.Routes().Post("/score", [](const httplib::Request& req, httplib::Response& res) {
        // The body goes in without quotes, so the posted form becomes a nested JSON object in the
        // answer. This works only while the form is sent as JSON; any other encoding would make
        // the answer unparsable and fail the request.
        res.set_content("{\"type\":\"" + req.get_header_value("Content-Type") + "\",\"got\":" + req.body + "}",
                        "application/json");
    });
    server.Routes().Get("/config", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{\"levels\":[1,2,3]}", "application/json");
    });
    server.Start();
    NetworkManage& net = NetworkManage::Instance();

    HttpForm form;
    form.AddValue("name", std::string("张三"));
    form.AddValue("level", 12);
    form.AddValue("ratio", 0.5);
    // 1 << 40 is 1099511627776, too large for 32 bits, so a form that narrowed its integers would
    // not match after the round trip.
    form.AddValue("big", int64_t{1} << 40);
    form.AddValue("ok", true);
    form.AddValue("tags", engine::Json::array({"a", "b"}));
    Outcome post;
    net.Post(server.Url("/score"), form, post.Continue(), post.Finish(), post.Defeat(), kRelaxed);
    ASSERT_TRUE(FramesUntil([&] { return post.Done(); }));
    ASSERT_EQ(post.finished, 1) << post.error;
    EXPECT_EQ(post.message, HttpMessage::succeed);
    // Compares parsed values and not text, so key order and spacing do not matter.
    EXPECT_EQ(post.json["got"], form.data);
    EXPECT_EQ(post.json["type"], "application/json; charset=utf-8");
    EXPECT_TRUE(log.Contains("Post：" + server.Url("/score")));

    Outcome get;
    // The overload with the callbacks ahead of the URL and without a form; it must lead to the
    // same result as the other one.
    net.Get(get.Finish(), get.Defeat(), server.Url("/config"), kRelaxed);
    ASSERT_TRUE(FramesUntil([&] { return get.Done(); }));
    ASSERT_EQ(get.finished, 1) << get.error;
    EXPECT_EQ(get.json["levels"], engine::Json::array({1, 2, 3}));
    EXPECT_TRUE(log.Contains("Get：" + server.Url("/config")));
}

// The body decides between finish and defeat, and the status decides the message of a finished
// request. A 401 with valid JSON finishes as unauthorized, while a 500 with cut-off JSON is
// defeated as err, not as serverError.
TEST_F(HttpLayerTest, FinishedAnswersByStatusAndBody) {
    LocalHttpServer server;
    server.Routes().Get("/status", [](const httplib::Request& req, httplib::Response& res) {
        // Answers with the status and body named in the query, so one route serves the whole
        // table.
        res.status = std::stoi(req.get_param_value("code"));
        res.set_content(req.get_param_value("body"), "application/json");
    });
    server.Start();
    struct Case {
        int status;
        std::string body;
        bool finishes;
        HttpMessage message;
        engine::Json json;
    };
    const Case cases[] = {
        {200, "{\"a\":1}", true, HttpMessage::succeed, {{"a", 1}}},
        {401, "{\"error\":\"who\"}", true, HttpMessage::unauthorized, {{"error", "who"}}},
        {500, "[]", true, HttpMessage::serverError, engine::Json::array()},
        {200, "", true, HttpMessage::succeed, nullptr},  // nothing to parse: no data, no failure
        {200, "<html>oops</html>", false, HttpMessage::err, nullptr},
        {500, "{\"trunc", false, HttpMessage::err, nullptr},
    };
    for (const Case& c : cases) {
        Outcome outcome;
        // The body travels inside the URL, so its quotes, braces and angle brackets must be
        // escaped; params_to_query_str does that and the server decodes them again.
        httplib::Params params{{"code", std::to_string(c.status)}, {"body", c.body}};
        NetworkManage::Instance().Get(server.Url("/status?" + httplib::detail::params_to_query_str(params)), {},
                                      outcome.Finish(), outcome.Defeat(), kRelaxed);
        ASSERT_TRUE(FramesUntil([&] { return outcome.Done(); }));
        SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
        EXPECT_EQ(outcome.finished, c.finishes ? 1 : 0);
        EXPECT_EQ(outcome.defeated, c.finishes ? 0 : 1);
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_EQ(outcome.json, c.json);
        if (!c.finishes) {
            EXPECT_EQ(outcome.error, "the answer is not valid JSON");
        }
    }
}

// With the envelope on, code decides the ending. {"code":0,"data":{"coins":5}} finishes and hands
// over just {"coins":5}; code 3 is defeated and keeps the whole answer for the caller. A code of
// "0" is a string, not a number, and counts as err, though the parsed JSON is still passed on.
TEST_F(HttpLayerTest, TheEnvelopeRule) {
    LocalHttpServer server;
    server.Routes().Get("/api", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.get_param_value("body"), "application/json");
    });
    server.Start();
    struct Case {
        std::string body;
        HttpMessage message;
        engine::Json json;
        std::string hint;
    };
    const Case cases[] = {
        {R"({"code":0,"data":{"coins":5}})", HttpMessage::succeed, {{"coins", 5}}, ""},
        {R"({"code":0})", HttpMessage::succeed, nullptr, ""},
        {R"({"code":3,"error":{"message":"令牌已过期"}})", HttpMessage::defeated,
         {{"code", 3}, {"error", {{"message", "令牌已过期"}}}}, "令牌已过期"},
        {R"({"code":"0","data":1})", HttpMessage::err, {{"code", "0"}, {"data", 1}}, ""},
        {R"(not json)", HttpMessage::err, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // Without this, a line logged for an earlier case could satisfy the checks of a later one.
        log.Clear();
        Outcome outcome;
        // Built by hand instead of through Get, because useEnvelope has to be set before the task
        // is queued.
        auto task = HttpTask::CreateGet(server.Url("/api?" + httplib::detail::params_to_query_str({{"body", c.body}})),
                                        {}, outcome.Finish(), outcome.Defeat(), kRelaxed);
        task->useEnvelope = true;
        NetworkManage::Instance().GetLayer(HttpLayerType::ordinary)->StartQueueTask({task});
        ASSERT_TRUE(FramesUntil([&] { return outcome.Done(); }));
        EXPECT_EQ(outcome.finished, c.message == HttpMessage::succeed ? 1 : 0);
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_EQ(outcome.json, c.json);
        // The raw answer is logged whatever the ending, even when it does not parse.
        EXPECT_TRUE(log.Contains(c.body));
        if (!c.hint.empty()) {
            EXPECT_TRUE(log.Contains(LogLevel::Error, c.hint));
        }
    }
}

TEST_F(HttpLayerTest, AServerThatNeverAnswersTimesOutWithinItsTimeOutPlusAFrame) {
    std::atomic<bool> release{false};
    LocalHttpServer server;
    server.Routes().Get("/never", [&](const httplib::Request&, httplib::Response& res) {
        // Polls the flag about once a millisecond. The cap of 5000 rounds lets the handler end by
        // itself if the test returns early and never sets release.
        for (int i = 0; i < 5000 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        res.set_content("{}", "application/json");
    });
    server.Start();
    Outcome outcome;
    NetworkManage::Instance().Get(server.Url("/never"), outcome.Continue(), outcome.Finish(), outcome.Defeat(), 1);
    ASSERT_TRUE(FramesUntil([&] { return outcome.Done(); }));
    // Lets the handler go as soon as the time-out has been seen, so it need not run through its
    // remaining rounds.
    release = true;
    EXPECT_EQ(outcome.defeated, 1);
    EXPECT_GT(outcome.continued, 0);
    EXPECT_EQ(outcome.error, "Request timeout");
    EXPECT_GE(outcome.consumeTime, 1.0f);
    // The time grows by whole frames, so it can pass the limit by up to one of them: with frames
    // of 0.02 s it ends between 1.0 and 1.02. The extra 1e-4 allows for rounding in the float sum.
    EXPECT_LE(outcome.consumeTime, 1.0f + engine::Time::UnscaledDeltaTime() + 1e-4f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "无法连接服务器"));
    // A time-out has its own message; this text belongs to the failed connections tested below.
    EXPECT_FALSE(log.Contains("网络超时"));
}

TEST_F(HttpLayerTest, ConnectionFailures) {
    LocalHttpServer tls(true);
    tls.Routes().Get("/x", [](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "text/json"); });
    tls.Start();
    // A port with no listener refuses the connection, so the failure comes without waiting for the
    // time-out.
    const std::string refusedUrl = "http://127.0.0.1:" + std::to_string(testsupport::ClosedLocalPort()) + "/";
    struct Case {
        std::string url;
        bool online;
        engine::HttpErrorKind kind;
        const char* logged;
    };
    // The first and third cases fail in the same way and keep the same error kind; reachability
    // changes only the text that is logged.
    const Case cases[] = {
        {refusedUrl, true, engine::HttpErrorKind::CouldNotConnect, "网络超时"},
        {tls.Url("/x"), true, engine::HttpErrorKind::Tls, "网络超时"},  // nothing trusts its certificate
        {refusedUrl, false, engine::HttpErrorKind::CouldNotConnect, "无网络"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url + (c.online ? " online" : " offline"));
        log.Clear();
        // Set before the request is made, so that the failure is reported under the state the case
        // asks for.
        engine::Reachability::SetOverride(c.online);
        Outcome outcome;
        auto task = NetworkManage::Instance().Get(c.url, {}, outcome.Finish(), outcome.Defeat(), kRelaxed);
        ASSERT_TRUE(FramesUntil([&] { return outcome.Done(); }));
        EXPECT_EQ(outcome.defeated, 1);
        EXPECT_EQ(outcome.message, HttpMessage::err);
        // The returned handle keeps the task alive, which lets the test read the error kind after
        // the callbacks have run.
        EXPECT_EQ(task->_www->ErrorKind(), c.kind) << outcome.error;
        EXPECT_TRUE(log.Contains(c.logged));
    }
}

// A task of a type the channel cannot run.
class OddTask final : public INetworkTask {
public:
    NetworkTaskType GetTaskType() const override { return static_cast<NetworkTaskType>(9); }
    const std::string& GetUrl() const override { return _url; }
    const HttpForm* GetFormData() const override { return nullptr; }

private:
    std::string _url = "odd://task";
};

// Puts two tasks the layer cannot run ahead of a good one; neither may block the queue.
TEST_F(HttpLayerTest, AnUnknownTaskFailsAndTheNextRuns) {
    LocalHttpServer server;
    server.Routes().Get("/next", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{}", "application/json");
    });
    server.Start();
    HttpLayer layer;
    Outcome mistyped, next;
    auto wrong = HttpTask::CreateGet(server.Url("/next"), {}, mistyped.Finish(), mistyped.Defeat(), kRelaxed);
    // Still an HttpTask, but its type no longer says so. Unlike OddTask it carries callbacks, so
    // its failure can be seen through mistyped.
    wrong->type = static_cast<NetworkTaskType>(5);
    auto after = HttpTask::CreateGet(server.Url("/next"), {}, next.Finish(), next.Defeat(), kRelaxed);
    layer.StartQueueTask({std::make_shared<OddTask>(), wrong, after});
    // Checked before a frame has run: StartQueueTask passes over both bad tasks itself and defeats
    // the second on the way.
    EXPECT_EQ(mistyped.defeated, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "unknown task type 9"));
    ASSERT_TRUE(FramesUntil([&] { return next.Done(); }));
    EXPECT_EQ(next.finished, 1);
    // With the queue empty the layer holds no current task.
    EXPECT_EQ(layer.now, nullptr);
}

// Asks about one URL that is running and one that is still queued, then lets a finish callback add
// a third request to the same layer.
TEST_F(HttpLayerTest, BusyWhileAUrlIsRunningOrQueued) {
    LocalHttpServer server;
    server.Routes().Get("/a", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{}", "application/json");
    });
    server.Start();
    HttpLayer layer;
    Outcome a, b;
    // A callback may queue more work on its own channel.
    Outcome chained;
    auto first = HttpTask::CreateGet(server.Url("/a"), {}, [&](HttpTask& t) {
        a.Finish()(t);
        // Called while the layer is still handling the end of the first task, so the queue must
        // accept a new entry at that point.
        layer.StartQueueTask({HttpTask::CreateGet(server.Url("/a?3"), {}, chained.Finish(), chained.Defeat(),
                                                  kRelaxed)});
    }, a.Defeat(), kRelaxed);
    layer.StartQueueTask({first, HttpTask::CreateGet(server.Url("/a?2"), {}, b.Finish(), b.Defeat(), kRelaxed)});
    EXPECT_TRUE(layer.ContainsUrl(server.Url("/a")));
    // IsBusy also logs the error when it answers true, which ContainsUrl is not asked to show
    // here; the false answer below must log nothing.
    EXPECT_TRUE(layer.IsBusy(server.Url("/a?2")));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "网络繁忙"));
    log.Clear();
    EXPECT_FALSE(layer.IsBusy(server.Url("/b")));
    EXPECT_FALSE(log.Contains("网络繁忙"));
    // The chained request goes in behind /a?2, so once it is done the two before it must be done
    // as well.
    ASSERT_TRUE(FramesUntil([&] { return chained.Done(); }));
    EXPECT_EQ(a.finished + b.finished + chained.finished, 3);
    EXPECT_FALSE(layer.ContainsUrl(server.Url("/a")));
}

}  // namespace
