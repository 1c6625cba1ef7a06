// The real-name check end to end: the form against a real local HTTPS service, and the minors' hour on an
// injected clock.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "engine/core/Time.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Reachability.h"
#include "game/data/Strings.h"
#include "game/platform/compliance/AntiAddictionData.h"
#include "game/platform/compliance/IdentityVerify.h"
#include "game/screens/AntiAddictionBehaviour.h"
#include "game/screens/ComplianceScreens.h"
#include "game/screens/ScreensConfig.h"
#include "game/shooter/GameplayInput.h"
#include "support/LocalHttpServer.h"
#include "support/NetFixture.h"
#include "support/TempFolder.h"

namespace {

using namespace Tierfall;
using testsupport::LocalHttpServer;

// Sent behind kScheme in the Authorization header, and searched for in the log after each test.
constexpr const char* kAppCode = "5f0c3e1a9b7d42e68c1f0a3b5d7e9c21";
constexpr const char* kScheme = "WORD";
constexpr const char* kName = "张三";
// The UTF-8 bytes of kName, percent-encoded as the request body must carry them: two characters of
// three bytes each give six escapes.
constexpr const char* kNameEncoded = "%E5%BC%A0%E4%B8%89";
// Characters 7 to 14 of an ID are the birth date, here 19491231, and the last one is a check
// character that may be X.
constexpr const char* kAdultId = "11010519491231002X";  // born 31 December 1949
// With the date that At() uses, 1 June 2026, this birth date gives an age of 11.
constexpr const char* kMinorId = "110101201501011233";  // born 1 January 2015

// 20:30:00 on a day when the minor is 11.
LocalTime At(int hour, int minute, int second) {
    LocalTime t;
    t.date = {2026, 6, 1};
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    // Follows the time of day, so At(20, 30, 0) lies 73800 seconds past the base. Tests that let
    // time pass raise this field alone and leave hour, minute and second as they were.
    t.epochSeconds = 1'780'000'000 + hour * 3600 + minute * 60 + second;
    return t;
}

// Runs the check with a clock and a quit function that belong to the test. Endpoint, language and
// time scale are process-wide, so the destructor puts them back for the tests that follow.
class ComplianceTest : public testsupport::NetFixture {
protected:
    // Chinese is set because many tests compare hints with Chinese literals. Members are
    // constructed before this body runs, so the data folder is already in place when the prefs are
    // reloaded.
    ComplianceTest() {
        _language = Strings::Language();
        Strings::SetLanguage(Strings::CHINESE);
        engine::PlayerPrefs::Reload();
    }
    ~ComplianceTest() override {
        IdentityVerify::SetEndpoint({});
        // A test may end while the check still holds the game at time scale 0, which would freeze
        // whatever runs next.
        engine::Time::SetTimeScale(1.0f);
        Strings::SetLanguage(_language);
    }

    void TearDown() override {
        // Whatever a test did, the log never holds the name, the ID number or the app code.
        for (const engine::LogLine& line : log.Lines()) {
            // The ID is listed with a small x as well, because find is case-sensitive and would
            // miss that spelling.
            for (const char* secret : {kName, kNameEncoded, kAdultId, kMinorId, "11010519491231002x", kAppCode})
                EXPECT_EQ(line.text.find(secret), std::string::npos) << "logged: " << line.text;
        }
    }

    // The check's canvas, panels and behaviour, with the clock and the quit counted.
    AntiAddictionBehaviour* Build(LocalTime now = At(12, 0, 0)) {
        // Set before the check gets its clock, so the first frame already sees the wanted time.
        _now = now;
        AntiAddictionBehaviour* check = BuildAntiAddiction(ScreensConfig{});
        // The lambda reads _now through this on each call, so a test moves the clock simply by
        // changing _now after Build.
        check->SetClock([this] { return _now; });
        // Quitting only raises a counter, which lets a test go on and see how often it was asked
        // for.
        check->SetQuit([this] { ++quits; });
        return check;
    }
    // Points the check at the local server and makes its certificate acceptable. Tests call it
    // once the server has been started.
    void Serve(const LocalHttpServer& server) {
        IdentityVerify::SetEndpoint({server.Url(""), kScheme, kAppCode});
        // Without this the HTTPS connection is refused, which the test of the untrusted
        // certificate relies on by setting the endpoint alone.
        engine::HttpClient::SetExtraCaFile(server.CertificateFile());
    }
    // Fills the fields but does not commit, so a test can look at the form before and after the
    // commit.
    static void Enter(UserInfoUI& form, const std::string& name, const std::string& id) {
        form.userName->SetText(name);
        form.userId->SetText(id);
    }
    // Leaves the same three values behind that an accepted check stores, without any request. The
    // ID is a parameter so that a test can store a minor's or one that gives no age.
    static void StoreVerified(const std::string& id) {
        AntiAddictionData::SetUserIdentity(id);
        AntiAddictionData::SetUserName(kName);
        AntiAddictionData::SetIsAuthentication(true);
    }
    // A new start of the game: a fresh world on the same data folder.
    void Restart() {
        // The old world is destroyed first; assigning straight away would construct the new one
        // while the old one still lived. The check goes with its world and has to be built again.
        world.reset();
        world = std::make_unique<engine::World>();
        engine::PlayerPrefs::Reload();
    }

    testsupport::ScopedDataFolder data;
    LocalTime _now;
    int quits = 0;

private:
    std::string _language;
};

// The service's side of one request.
struct ServiceSeen {
    // Requests are handled on the server's own threads while the test reads from its thread, so
    // both sides take this lock before touching the fields.
    std::mutex lock;
    int hits = 0;
    std::string method, target, authorization, contentType, body;
};

// Answers each POST the same way and records what arrived. The answer is captured by copy because
// the handler runs after this function has returned; seen is captured by reference so that the
// test can read the record.
void Answering(LocalHttpServer& server, ServiceSeen& seen, int status, std::string answer) {
    // The pattern matches any path, so a request to a wrong one is still recorded and fails on its
    // target instead of vanishing in a 404.
    server.Routes().Post(".*", [&seen, status, answer](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> g(seen.lock);
        ++seen.hits;
        seen.method = req.method;
        seen.target = req.target;
        seen.authorization = req.get_header_value("Authorization");
        seen.contentType = req.get_header_value("Content-Type");
        seen.body = req.body;
        res.status = status;
        res.set_content(answer, "application/json; charset=UTF-8");
    });
}

// Follows one accepted identity from the held game through the request to the released game, and
// then through a second start.
TEST_F(ComplianceTest, AcceptedIdentityIsStoredAfterTheExactRequestAndAnAdultPlays) {
    LocalHttpServer server(true);
    ServiceSeen seen;
    Answering(server, seen, 200, R"({"name":"x","idNo":"y","respCode":"0000","respMessage":"ok"})");
    server.Start();
    Serve(server);
    AntiAddictionBehaviour* check = Build();
    auto* input = engine::GameObject::Create("Input")->AddComponent<GameplayInput>();
    // Hands the check the input it must switch off while it holds the game and switch on again
    // afterwards.
    check->SetGatedInput(input);
    Frames(1);
    UserInfoUI& form = *check->userInfoUI;
    ASSERT_TRUE(form.IsShown());
    EXPECT_TRUE(check->Gating());
    EXPECT_FALSE(input->Enabled());
    // Holding the game means input off and time scale 0 together; both are checked again once the
    // identity is accepted.
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(log.Contains("开始实名认证"));

    Enter(form, kName, kAdultId);
    form.Commit();
    // The commit only starts the request. The answer arrives during later frames, so the form must
    // report that it is checking straight away.
    EXPECT_TRUE(form.IsChecking());
    EXPECT_EQ(form.HintText(), Strings::Get("compliance.checking"));
    // Stops the test if the request does not finish, since everything below reads its outcome.
    ASSERT_TRUE(FramesUntil([&] { return !form.IsChecking(); }));

    {
        std::lock_guard<std::mutex> g(seen.lock);
        EXPECT_EQ(seen.hits, 1);
        EXPECT_EQ(seen.method, "POST");
        EXPECT_EQ(seen.target, "/idenAuthentication");  // no query string
        EXPECT_EQ(seen.authorization, std::string(kScheme) + " " + kAppCode);
        EXPECT_EQ(seen.contentType, "application/x-www-form-urlencoded; charset=UTF-8");
        // Compared as one string, so the order of the two fields and the encoding count as well:
        // idNo comes first and the name is percent-encoded.
        EXPECT_EQ(seen.body, std::string("idNo=") + kAdultId + "&name=" + kNameEncoded);
    }
    EXPECT_TRUE(AntiAddictionData::IsAuthentication());
    EXPECT_EQ(AntiAddictionData::UserIdentity(), kAdultId);
    EXPECT_EQ(AntiAddictionData::UserName(), kName);
    EXPECT_FALSE(form.IsShown());
    EXPECT_TRUE(log.Contains("AntiAddictionBehaviour 已成年"));
    EXPECT_FALSE(check->GetGameObject().ActiveSelf());
    EXPECT_FALSE(check->Gating());
    EXPECT_TRUE(input->Enabled());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);

    // The stored identity is on disk: the next start asks nothing.
    Restart();
    AntiAddictionBehaviour* next = Build();
    Frames(2);
    EXPECT_FALSE(next->userInfoUI->IsShown());
    EXPECT_FALSE(next->antiAddictionHint->IsShown());
    EXPECT_FALSE(next->Gating());
}

// Runs each answer against a new server and a new start, so no row can profit from what an earlier
// one left behind.
TEST_F(ComplianceTest, RefusalShowsTheServicesMessageAndTheFormStaysOpen) {
    struct Case {
        int status;
        const char* answer;
        std::string hint;
    };
    // The service's own message is shown when there is one, whatever the HTTP status; otherwise
    // the form falls back to its own text for a missing answer.
    const Case cases[] = {
        {200, R"({"respCode":"0008","respMessage":"身份证信息不匹配"})", "身份证信息不匹配"},
        {401, R"({"respCode":"0401","respMessage":"授权失败"})", "授权失败"},  // an error status reads the same
        {200, R"({"respCode":"0008"})", "服务器无响应!"},                      // no message to show
        {502, "<html>bad gateway</html>", "服务器无响应!"},                   // no parsable object
        {200, "", "服务器无响应!"},
    };
    for (const Case& c : cases) {
        LocalHttpServer server(true);
        ServiceSeen seen;
        Answering(server, seen, c.status, c.answer);
        server.Start();
        Serve(server);
        AntiAddictionBehaviour* check = Build();
        Frames(1);
        UserInfoUI& form = *check->userInfoUI;
        Enter(form, kName, kAdultId);
        form.Commit();
        ASSERT_TRUE(FramesUntil([&] { return !form.IsChecking(); })) << c.answer;
        EXPECT_EQ(form.HintText(), c.hint) << c.answer;
        EXPECT_TRUE(form.IsShown());
        EXPECT_TRUE(check->Gating());
        EXPECT_FALSE(AntiAddictionData::IsAuthentication());
        // Nothing may be stored on a refusal, or the start for the next row would skip the form.
        EXPECT_EQ(AntiAddictionData::UserIdentity(), "");
        // Takes this row's check away before its server goes out of scope at the end of the loop
        // body.
        Restart();
    }
}

TEST_F(ComplianceTest, WrongEntriesAndNoNetworkAreRefusedBeforeAnyRequest) {
    LocalHttpServer server(true);
    ServiceSeen seen;
    // The service would accept anyone, so each refusal below has to come from the game itself.
    Answering(server, seen, 200, R"({"respCode":"0000"})");
    server.Start();
    Serve(server);
    AntiAddictionBehaviour* check = Build();
    Frames(1);
    UserInfoUI& form = *check->userInfoUI;
    // An empty name, an empty ID, and two IDs that differ from kAdultId only in the check
    // character: Y is not allowed there, and 1 is a digit but does not match the other seventeen.
    const std::pair<std::string, std::string> wrong[] = {
        {"", kAdultId}, {kName, ""}, {kName, "11010519491231002Y"}, {kName, "110105194912310021"}};
    for (const auto& [name, id] : wrong) {
        Enter(form, name, id);
        form.Commit();
        // No frame has run since the commit, so a bad entry is refused within the call itself.
        EXPECT_FALSE(form.IsChecking()) << name << " / " << id.size();
        EXPECT_EQ(form.HintText(), "您输入的信息有误,请重新输入");
    }

    engine::Reachability::SetOverride(false);
    Enter(form, kName, kAdultId);
    form.Commit();
    // A few frames give a request that was started by mistake the chance to show up in the count
    // below.
    Frames(3);
    EXPECT_FALSE(form.IsChecking());
    EXPECT_EQ(form.HintText(), "无网络...");
    std::lock_guard<std::mutex> g(seen.lock);
    EXPECT_EQ(seen.hits, 0);
}

// The handler blocks until the test lets it go, so only the game's own time-out can end the check.
TEST_F(ComplianceTest, ServerThatNeverAnswersTimesOutWhileFramesRun) {
    std::mutex lock;
    std::condition_variable release;
    bool released = false;
    // Raised on a server thread and read by the test, hence atomic.
    std::atomic<int> hits{0};
    LocalHttpServer server(true);
    server.Routes().Post(".*", [&](const httplib::Request&, httplib::Response& res) {
        ++hits;
        std::unique_lock<std::mutex> g(lock);
        // The predicate covers both a spurious wake-up and a release that came before the wait
        // began.
        release.wait(g, [&] { return released; });
        res.set_content(R"({"respCode":"0000"})", "application/json");
    });
    server.Start();
    Serve(server);
    AntiAddictionBehaviour* check = Build();
    Frames(1);
    UserInfoUI& form = *check->userInfoUI;
    Enter(form, kName, kAdultId);
    form.Commit();
    long frames = 0;
    ASSERT_TRUE(FramesUntil([&] {
        if (frames == 60) form.Commit();  // a second commit while the first waits: ignored
        ++frames;
        return !form.IsChecking();
    }));
    // The time-out counts the game's frames at 60 a second: about ten seconds of them, never a frozen frame.
    EXPECT_GE(frames, IdentityVerify::REQUEST_TIMEOUT * 60 - 2);
    // With a time-out of ten seconds the allowed range is 598 to 630 frames. The slack above
    // leaves room for the result to reach the form.
    EXPECT_LE(frames, IdentityVerify::REQUEST_TIMEOUT * 60 + 30);
    EXPECT_EQ(form.HintText(), "服务器无响应!");
    // One hit shows that the second commit, made at frame 60, sent no request of its own.
    EXPECT_EQ(hits.load(), 1);
    EXPECT_FALSE(AntiAddictionData::IsAuthentication());
    {
        // Sets the flag under the handler's lock and notifies afterwards. Without the release the
        // handler would wait on while the server is being shut down.
        std::lock_guard<std::mutex> g(lock);
        released = true;
    }
    release.notify_all();
}

TEST_F(ComplianceTest, UntrustedCertificateAndMissingSettingsFail) {
    LocalHttpServer server(true);
    ServiceSeen seen;
    Answering(server, seen, 200, R"({"respCode":"0000"})");
    server.Start();
    IdentityVerify::SetEndpoint({server.Url(""), kScheme, kAppCode});  // its certificate not trusted
    AntiAddictionBehaviour* check = Build();
    Frames(1);
    UserInfoUI& form = *check->userInfoUI;
    // With settings in place the form opens without a hint, unlike the second half of this test.
    EXPECT_EQ(form.HintText(), "");
    Enter(form, kName, kAdultId);
    form.Commit();
    ASSERT_TRUE(FramesUntil([&] { return !form.IsChecking(); }));
    EXPECT_EQ(form.HintText(), "服务器无响应!");
    EXPECT_FALSE(AntiAddictionData::IsAuthentication());
    EXPECT_TRUE(log.Contains("Unable to complete SSL connection"));

    // Without settings the form says so at once, and a commit sends nothing.
    Restart();
    // Empty settings stand for a game that was not configured.
    IdentityVerify::SetEndpoint({});
    AntiAddictionBehaviour* unset = Build();
    Frames(1);
    UserInfoUI& empty = *unset->userInfoUI;
    EXPECT_TRUE(empty.IsShown());
    EXPECT_EQ(empty.HintText(), Strings::Get("compliance.not_configured"));
    Enter(empty, kName, kAdultId);
    empty.Commit();
    EXPECT_FALSE(empty.IsChecking());
    EXPECT_EQ(empty.HintText(), Strings::Get("compliance.not_configured"));
    EXPECT_TRUE(unset->Gating());
    std::lock_guard<std::mutex> g(seen.lock);
    // Covers both halves: the failed handshake kept the first request from the handler, and the
    // second commit sent none.
    EXPECT_EQ(seen.hits, 0);
}

// The minors' hour.

TEST(AntiAddictionRule, SecondsUntilTheNotice) {
    // Between 20:00:00 and 20:59:59 the result counts to one second past 21:00. At 20:30:00 that
    // is 1800 + 1 = 1801, at 20:59:59 it is 1 + 1 = 2. Outside that hour it is 0, so the notice is
    // due at once.
    const struct {
        int h, m, s, wait;
    } cases[] = {{20, 30, 0, 1801}, {20, 0, 0, 3601}, {20, 59, 59, 2}, {20, 59, 0, 61},
                 {19, 59, 0, 0},    {21, 0, 0, 0},    {0, 0, 0, 0},    {8, 0, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(AntiAddictionBehaviour::SecondsUntilNotice(c.h, c.m, c.s), c.wait) << c.h << ":" << c.m << ":" << c.s;
}

// The minor plays freely at first; the notice comes only when the 1801 seconds are up.
TEST_F(ComplianceTest, MinorAtHalfPastEightSeesTheNotice1801SecondsLater) {
    StoreVerified(kMinorId);
    AntiAddictionBehaviour* check = Build(At(20, 30, 0));
    Frames(1);
    EXPECT_TRUE(log.Contains("AntiAddictionBehaviour 未成年"));
    EXPECT_TRUE(log.Contains("假期或者平时晚上8点可以正常游戏"));
    EXPECT_FALSE(check->userInfoUI->IsShown());
    EXPECT_FALSE(check->antiAddictionHint->IsShown());
    EXPECT_FALSE(check->Gating());

    // One second short of the wait, so two frames must pass without the notice.
    _now.epochSeconds += 1800;
    Frames(2);
    EXPECT_FALSE(check->antiAddictionHint->IsShown());
    _now.epochSeconds += 1;
    Frames(1);
    EXPECT_TRUE(check->antiAddictionHint->IsShown());
    EXPECT_TRUE(check->Gating());
    // Showing the notice does not quit; that takes the confirmation, as the next test shows.
    EXPECT_EQ(quits, 0);
}

TEST_F(ComplianceTest, MinorOutsideTheHourSeesTheNoticeAtOnceAndConfirmingQuitsAndForgets) {
    StoreVerified(kMinorId);
    // One minute before the hour the wait is 0, so the first frame already shows the notice.
    AntiAddictionBehaviour* check = Build(At(19, 59, 0));
    Frames(1);
    AntiAddictionHint& notice = *check->antiAddictionHint;
    ASSERT_TRUE(notice.IsShown());
    EXPECT_TRUE(notice.imgText->GetGameObject().ActiveSelf());
    EXPECT_FALSE(notice.context->GetGameObject().ActiveSelf());
    EXPECT_FALSE(check->userInfoUI->IsShown());
    EXPECT_TRUE(check->Gating());

    notice.Confirm();
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(notice.IsShown());
    // Confirming also withdraws the stored approval, which is what makes the next start ask again.
    EXPECT_FALSE(AntiAddictionData::IsAuthentication());
    notice.Confirm();  // the callback ran once and was cleared
    EXPECT_EQ(quits, 1);

    // The next start asks for the identity again, even inside the hour.
    Restart();
    // At 20:10 a stored minor would be let in without a form, so seeing the form proves that the
    // identity was forgotten.
    AntiAddictionBehaviour* next = Build(At(20, 10, 0));
    Frames(1);
    EXPECT_TRUE(next->userInfoUI->IsShown());
    EXPECT_FALSE(next->antiAddictionHint->IsShown());
}

TEST_F(ComplianceTest, StoredIdentityWithoutAnAgeAsksAgainAndTheRatingNoticeOpensFromTheForm) {
    // The approval flag is set but the ID yields no age, so the check has to withdraw the flag and
    // ask again instead of choosing a side.
    StoreVerified("not a number");
    AntiAddictionBehaviour* check = Build();
    Frames(1);
    EXPECT_TRUE(check->userInfoUI->IsShown());
    EXPECT_FALSE(AntiAddictionData::IsAuthentication());

    AgeAppropriateTips& tips = *check->ageAppropriateTips;
    EXPECT_FALSE(tips.IsShown());
    // Calls the button's handler directly, so no tap position or layout is involved.
    check->userInfoUI->Age_appropriateBtnClickEvent();
    EXPECT_TRUE(tips.IsShown());
    tips.Close();
    EXPECT_FALSE(tips.IsShown());
}

TEST_F(ComplianceTest, SwitchedOffItHidesItselfAndHoldsNothing) {
    AntiAddictionBehaviour* check = Build();
    // Switched off before the first frame, so the check has had no chance to hold the game yet.
    check->enableDetection = false;
    Frames(1);
    EXPECT_FALSE(check->GetGameObject().ActiveSelf());
    EXPECT_FALSE(check->Gating());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

}  // namespace
