/*
 * Checks the identity and compliance code without any network: ID numbers and ages, the request
 * body, the reading of answers, service addresses and the loading of settings. The number and age
 * tests are tables whose last column explains the row and is printed on failure. The settings
 * tests write a file into a temporary folder, set its permissions and pass in a made-up
 * environment, so the machine's own variables play no part. Base URLs are shared static state, so
 * the test that sets them clears them again.
 */
#include "game/platform/compliance/IdentityVerify.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "game/platform/compliance/ComplianceSettings.h"
#include "game/platform/compliance/HttpConfig.h"
#include "support/TempFolder.h"

namespace {

using Tierfall::CalendarDate;
using Tierfall::ComplianceSettings;
using Tierfall::IdentityVerify;

struct IdCase {
    const char* id;
    bool valid;
    const char* why;
};

TEST(IdentityVerify, LocalCheckOfTheNumber) {
    // In the first row the weighted sum of the 17 digits is 272, the remainder by 11 is 8, and
    // that stands for the check digit 4. The rows with a bad region or date, as in 31 February,
    // carry a correct check digit. They can therefore fail just by the rule they name, and a new
    // row of that sort needs its digit worked out too.
    const IdCase cases[] = {
        {"440300199003075614", true, "valid, digit check"},
        {"11010519491231002X", true, "valid, upper-case X check"},
        {"11010519491231002x", true, "valid, lower-case x check"},
        {"110101200002290018", true, "29 February of 2000, a leap year (divisible by 400)"},
        {"110101201202290017", true, "29 February of 2012, a leap year"},
        {"44030019900307561", false, "17 characters"},
        {"4403001990030756140", false, "19 characters"},
        {"", false, "empty"},
        {"040300199003075614", false, "leading 0"},
        {"44030019900307A614", false, "a letter among the first 17"},
        {"440300199003075A14", false, "a letter among the first 17, late"},
        {"44030019900307561Y", false, "a letter other than X at the end"},
        {"4403001990030756 4", false, "a blank"},
        {"-40300199003075614", false, "a sign"},
        {"100300199003075616", false, "region 10 does not exist"},
        {"990300199003075611", false, "region 99 does not exist"},
        {"11010119900231001X", false, "31 February"},
        {"110101190002290011", false, "29 February of 1900, not a leap year (divisible by 100)"},
        {"110101201902290018", false, "29 February of 2019, not a leap year"},
        {"110101199013010012", false, "month 13"},
        {"11010119900100001x", false, "day 0"},
        {"440300199003075615", false, "wrong check digit"},
        {"110105194912310021", false, "a digit where the check is x"},
        {"\xe4\xb8\x80""1030019900307561", false, "a multi-byte character"},
    };
    for (const IdCase& c : cases) {
        // The valid leap-day cases carry their own check digit: make sure the fixture itself is right.
        if (c.valid) {
            // CheckCharacter() gives a lower-case x, while the number may end in either case, so X
            // is folded before comparing. An ASSERT is used because a wrong row would make the
            // check below meaningless.
            ASSERT_EQ(IdentityVerify::CheckCharacter(std::string_view(c.id).substr(0, 17)),
                      c.id[17] == 'X' ? 'x' : c.id[17]) << c.why;
        }
        EXPECT_EQ(IdentityVerify::CheckChinaIDCardNumberFormat(c.id), c.valid) << c.why << ": " << c.id;
    }
}

// The current date is passed in, not read from the clock, so these results do not change as time
// goes by.
TEST(IdentityVerify, AgeTurnsOnTheBirthdayForBothLengths) {
    struct AgeCase {
        const char* id;
        CalendarDate today;
        int age;
        const char* why;
    };
    // Born 15 March 2008 (18 characters) and 15 March 1990 (15 characters, "19" + "90").
    const AgeCase cases[] = {
        {"110101200803150015", {2026, 3, 14}, 17, "18: the day before"},
        {"110101200803150015", {2026, 3, 15}, 18, "18: the birthday"},
        {"110101200803150015", {2026, 3, 16}, 18, "18: the day after"},
        {"110101200803150015", {2026, 2, 28}, 17, "18: an earlier month"},
        {"110101200803150015", {2026, 4, 1}, 18, "18: a later month, earlier day"},
        {"110101900315001", {2026, 3, 14}, 35, "15: the day before"},
        {"110101900315001", {2026, 3, 15}, 36, "15: the birthday"},
        {"110101900315001", {2026, 3, 16}, 36, "15: the day after"},
        {"1101019003150", {2026, 3, 16}, -1, "neither length"},
        {"1101019a0315001", {2026, 3, 16}, -1, "15: a letter in the date"},
        {"110101200802300018", {2026, 3, 16}, -1, "18: 30 February"},
    };
    // For the 15-character number 900315 is read as 15 March 1990. On 14 March 2026 the difference
    // of years is 36, and one is taken off because the birthday is still to come, giving 35.
    // Numbers that cannot be read give -1, which a caller must not take for a young age.
    for (const AgeCase& c : cases) EXPECT_EQ(IdentityVerify::CalculateAge(c.id, c.today), c.age) << c.why;
}

TEST(IdentityVerify, FormBodyPercentEncodesUtf8InItsOrder) {
    // Each UTF-8 byte is encoded by itself, so the first character becomes %E5%BC%A0.
    EXPECT_EQ(IdentityVerify::FormBody("11010519491231002X", "张三"),
              "idNo=11010519491231002X&name=%E5%BC%A0%E4%B8%89");
    // Whatever the name holds, it cannot add a field or end the body.
    EXPECT_EQ(IdentityVerify::FormBody("1", "a b&name=c+d%\r\n"), "idNo=1&name=a%20b%26name%3Dc%2Bd%25%0D%0A");
}

TEST(IdentityVerify, AnswerReadsAsVerifyInfoData) {
    IdentityVerify::VerifyInfoData data;
    ASSERT_TRUE(IdentityVerify::ReadAnswer(R"({"respCode":"0000","respMessage":"ok","name":"n","idNo":"i"})", data));
    EXPECT_EQ(data.respCode, "0000");
    EXPECT_EQ(data.respMessage, "ok");
    IdentityVerify::VerifyInfoData numeric;
    // A code sent as a number is accepted and kept as text, and the missing fields do not make the
    // answer invalid.
    ASSERT_TRUE(IdentityVerify::ReadAnswer(R"({"respCode":8})", numeric));
    EXPECT_EQ(numeric.respCode, "8");
    // Empty input, JSON that is not an object, a web page and a cut-off object are all refused, so
    // the caller can tell them from a real answer.
    for (const char* text : {"", "[]", "\"0000\"", "<html>", "{\"respCode\":"}) {
        IdentityVerify::VerifyInfoData none;
        EXPECT_FALSE(IdentityVerify::ReadAnswer(text, none)) << text;
    }
}

TEST(IdentityVerify, FurtherServiceAddresses) {
    Tierfall::HttpConfig::SetBaseUrls("https://switch.test", "https://holiday.test");
    EXPECT_EQ(Tierfall::HttpConfig::GetAntiAddictionSwitchsUrl(), "https://switch.test/switchs?app=kesu_tarrow");
    EXPECT_EQ(Tierfall::HttpConfig::GetAntiAddictionVacationUrl(), "https://holiday.test/vacation");
    Tierfall::Anti_Addiction channel;
    channel.Channel = "store&x=1";
    // The app value is built from name, channel and version joined by underscores. The channel's &
    // and = are escaped, so it cannot add a parameter to the query.
    EXPECT_EQ(channel.Url("acme", "1.2"), "https://switch.test/switchs?app=acme_store%26x%3D1_1.2");
    // Puts the static addresses back to empty, so that later tests in this process do not inherit
    // them.
    Tierfall::HttpConfig::SetBaseUrls({}, {});
}

// The settings file and the environment.

constexpr const char* kCode = "0123456789abcdef0123456789abcdef";

// The base URL ends in a slash on purpose, because a test below expects it to be dropped.
std::string SettingsText(const std::string& code = kCode) {
    return std::string(R"({"enableDetection": true, "identityBaseUrl": "https://id.test/api/",)") +
           R"( "identityAuthScheme": "WORD", "identityAppCode": ")" + code + R"(", "caFile": "/ca.pem"})";
}

ComplianceSettings LoadWith(const testsupport::TempFolder& folder, const std::map<std::string, std::string>& env) {
    // The lookup follows getenv(): null for an unset name, otherwise a pointer to the text. That
    // pointer belongs to the map, which outlives the call to Load().
    return ComplianceSettings::Load(folder.Path(), [&env](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    });
}

TEST(ComplianceSettings, PrivateFileIsReadAndTheEnvironmentWins) {
    testsupport::TempFolder folder;
    const std::string path = folder.File(ComplianceSettings::FILE_NAME);
    testsupport::WriteFile(path, SettingsText());
    ::chmod(path.c_str(), 0600);

    ComplianceSettings s = LoadWith(folder, {});
    EXPECT_TRUE(s.problems.empty());
    EXPECT_TRUE(s.enableDetection);
    EXPECT_EQ(s.identity.baseUrl, "https://id.test/api");  // the trailing "/" dropped
    EXPECT_EQ(s.identity.Authorization(), std::string("WORD ") + kCode);
    EXPECT_TRUE(s.identity.Configured());
    EXPECT_EQ(s.caFile, "/ca.pem");

    // The file is still there, so this shows the order of precedence: the region turns off a check
    // the file turns on, and the URL replaces the file's one.
    s = LoadWith(folder, {{"TIERFALL_REGION", "global"}, {"TIERFALL_IDENTITY_URL", "https://other.test"}});
    EXPECT_FALSE(s.enableDetection);
    EXPECT_EQ(s.identity.baseUrl, "https://other.test");

    // No file at all: nothing configured, the check off.
    testsupport::TempFolder empty;
    s = LoadWith(empty, {});
    EXPECT_FALSE(s.enableDetection);
    EXPECT_FALSE(s.identity.Configured());
    // A missing file is an ordinary state and is not reported as a problem.
    EXPECT_TRUE(s.problems.empty());
}

TEST(ComplianceSettings, FileOthersMayReadIsRefused) {
    // 0640 and 0660 open the file to the group, 0604 to others and 0644 to both. Any one of these
    // bits is enough for a refusal.
    for (mode_t mode : {0644, 0640, 0604, 0660}) {
        testsupport::TempFolder folder;
        const std::string path = folder.File(ComplianceSettings::FILE_NAME);
        testsupport::WriteFile(path, SettingsText());
        ::chmod(path.c_str(), mode);
        ComplianceSettings s = LoadWith(folder, {});
        EXPECT_FALSE(s.identity.Configured()) << std::oct << mode;
        // The whole file is ignored, not just the code in it, so even the harmless switch stays
        // off.
        EXPECT_FALSE(s.enableDetection) << std::oct << mode;
        ASSERT_EQ(s.problems.size(), 1u) << std::oct << mode;
        // The message tells the user the cure, and the next check makes sure it does not quote the
        // code.
        EXPECT_NE(s.problems[0].find("chmod 600"), std::string::npos) << s.problems[0];
        EXPECT_EQ(s.problems[0].find(kCode), std::string::npos);
    }
}

TEST(ComplianceSettings, BadValuesAreNamedWithoutTheSecret) {
    const std::string badCode = "0123456789ABCDEF0123456789ABCDEF";  // upper case
    const std::map<std::string, std::string> env = {{"TIERFALL_IDENTITY_URL", "http://id.test"},
                                                    {"TIERFALL_IDENTITY_SCHEME", "TWO WORDS"},
                                                    {"TIERFALL_IDENTITY_APPCODE", badCode}};
    testsupport::TempFolder folder;
    ComplianceSettings s = LoadWith(folder, env);
    EXPECT_FALSE(s.identity.Configured());
    // One problem per bad value: a URL without TLS, a scheme of two words and a code in upper
    // case. Loading goes on after the first, so the user sees them all together.
    EXPECT_EQ(s.problems.size(), 3u);
    for (const std::string& p : s.problems) EXPECT_EQ(p.find(badCode), std::string::npos) << p;

    // Refused in turn for a missing host (twice), a query, a user name, another scheme and a
    // blank.
    for (const char* url : {"https://", "https:///path", "https://id.test?x=1", "https://u@id.test", "ftp://id.test",
                            "https://id.test/a b"})
        EXPECT_FALSE(Tierfall::IsSafeServiceUrl(url)) << url;
    EXPECT_TRUE(Tierfall::IsSafeServiceUrl("https://127.0.0.1:8443/base"));

    const std::string path = folder.File(ComplianceSettings::FILE_NAME);
    // The file gets mode 0600 below, so it is the content that is refused here and not the
    // permissions.
    testsupport::WriteFile(path, "{not json");
    ::chmod(path.c_str(), 0600);
    s = LoadWith(folder, {});
    ASSERT_EQ(s.problems.size(), 1u);
    EXPECT_NE(s.problems[0].find("not a JSON object"), std::string::npos);
}

}  // namespace
