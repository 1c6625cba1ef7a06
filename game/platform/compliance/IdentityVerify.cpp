/*
 * Checks an ID-card number locally, works out the holder's age from it, and asks the identity
 * service about a number and a name. SetEndpoint has to run before Idenauthen, which otherwise
 * reports that the service is not configured. Idenauthen builds a POST task, queues it on its own
 * channel and turns the outcome into one of two callbacks. It does not run the local number check
 * or the age calculation, so a caller that needs them calls them separately.
 */
#include "game/platform/compliance/IdentityVerify.h"

#include <array>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "engine/net/Reachability.h"
#include "game/data/Strings.h"
#include "game/platform/net/HttpTask.h"
#include "game/platform/net/NetworkManage.h"

namespace Tierfall {

namespace {

IdentityEndpoint& StoredEndpoint() {
    static IdentityEndpoint endpoint;
    return endpoint;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(std::string_view text) {
    // Empty text is not a number, although the loop finds nothing wrong with it.
    for (char c : text)
        if (!IsDigit(c)) return false;
    return !text.empty();
}

// Makes no check itself: the callers have tested the text with AllDigits and pass at most four
// digits, so the int cannot overflow.
int Number(std::string_view digits) {
    int n = 0;
    for (char c : digits) n = n * 10 + (c - '0');
    return n;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

bool IsDate(int year, int month, int day) {
    static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || month < 1 || month > 12 || day < 1) return false;
    // February gets its 29th day here: 2000 has one, 1900 does not.
    const int last = kDays[static_cast<size_t>(month - 1)] + (month == 2 && IsLeapYear(year) ? 1 : 0);
    return day <= last;
}

bool IsRegion(int code) {
    static constexpr std::array<int, 35> kRegions = {11, 22, 35, 44, 53, 12, 23, 36, 45, 54, 13, 31,
                                                     37, 46, 61, 14, 32, 41, 50, 62, 15, 33, 42, 51,
                                                     63, 21, 34, 43, 52, 64, 65, 71, 81, 82, 91};
    for (int r : kRegions)
        if (r == code) return true;
    return false;
}

// What the log may say of a personal entry: its length.
std::string Masked(const std::string& text) { return std::to_string(text.size()) + " bytes"; }

// The service's code as the log shows it: a short plain code as it is, anything else hidden.
std::string Code(const std::string& code) {
    if (code.empty() || code.size() > 8) return "?";
    for (char c : code)
        if (!IsDigit(c) && !(c >= 'A' && c <= 'Z') && !(c >= 'a' && c <= 'z')) return "?";
    return code;
}

}  // namespace

void IdentityVerify::SetEndpoint(IdentityEndpoint endpoint) { StoredEndpoint() = std::move(endpoint); }
// The reference is to the stored endpoint itself, so a later SetEndpoint changes what it shows.
const IdentityEndpoint& IdentityVerify::Endpoint() { return StoredEndpoint(); }

// Multiplies each digit by the weight of its place, adds the products up and uses the remainder by
// 11 as an index into the table. A sum of 167 leaves 2 and gives 'x'; 168 leaves 3 and gives '9'.
// The text must already be digits, which the format check makes sure of first.
char IdentityVerify::CheckCharacter(std::string_view first17) {
    static constexpr std::array<int, 17> kWeights = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static constexpr char kChecks[] = "10x98765432";
    int sum = 0;
    for (size_t i = 0; i < kWeights.size() && i < first17.size(); ++i) sum += (first17[i] - '0') * kWeights[i];
    return kChecks[sum % 11];
}

bool IdentityVerify::CheckChinaIDCardNumberFormat(std::string_view id) {
    // The length comes first, because the fixed positions below rely on it.
    if (id.size() != 18) return false;
    const std::string_view first17 = id.substr(0, 17);
    if (!AllDigits(first17) || first17[0] == '0') return false;
    const char last = id[17];
    if (!IsDigit(last) && last != 'x' && last != 'X') return false;
    if (!IsRegion(Number(id.substr(0, 2)))) return false;
    // The birth date stands at positions 6 to 13: "19991231" is read as 1999, 12 and 31.
    if (!IsDate(Number(id.substr(6, 4)), Number(id.substr(10, 2)), Number(id.substr(12, 2)))) return false;
    // CheckCharacter answers with a small 'x', so a capital one is lowered before the comparison.
    const char lower = last == 'X' ? 'x' : last;
    return CheckCharacter(first17) == lower;
}

int IdentityVerify::CalculateAge(std::string_view card, CalendarDate today) {
    std::string_view year, month, day;
    std::string century;
    if (card.size() == 18) {
        year = card.substr(6, 4);
        month = card.substr(10, 2);
        day = card.substr(12, 2);
    } else if (card.size() == 15) {
        // The 15-character form has a two-digit year: "85" becomes 1985.
        century = "19";
        year = card.substr(6, 2);
        month = card.substr(8, 2);
        day = card.substr(10, 2);
    } else {
        return -1;
    }
    // Just the date part is checked here; the region and the check digit are not, so an age does
    // not mean that the number is valid.
    if (!AllDigits(year) || !AllDigits(month) || !AllDigits(day)) return -1;
    const int birthYear = Number(century + std::string(year));
    const int birthMonth = Number(month);
    const int birthDay = Number(day);
    if (!IsDate(birthYear, birthMonth, birthDay)) return -1;
    int age = today.year - birthYear;
    // The year difference is one too high until the birthday: born on 2008-09-15, the holder is 17
    // on 2026-09-14 and 18 a day later. Someone born on 29 February gains the year on 1 March in a
    // common year.
    if (today.month < birthMonth || (today.month == birthMonth && today.day < birthDay)) --age;
    return age;
}

CalendarDate IdentityVerify::Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

int IdentityVerify::CalculateAge(std::string_view identityCard) { return CalculateAge(identityCard, Today()); }

std::string IdentityVerify::PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    // The byte must be unsigned: a negative char would give an index outside kHex. 0xE5 becomes
    // "%E5", and a blank becomes "%20", not "+".
    for (unsigned char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || IsDigit(static_cast<char>(c)) ||
                           c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0f];
        }
    }
    return out;
}

std::string IdentityVerify::FormBody(const std::string& id, const std::string& name) {
    // A "&" or "=" inside a value is encoded, so it cannot start another field.
    return "idNo=" + PercentEncode(id) + "&name=" + PercentEncode(name);
}

bool IdentityVerify::ReadAnswer(std::string_view text, VerifyInfoData& out) {
    const engine::Json json = engine::Json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) return false;
    auto take = [&](const char* key, std::string& field) {
        auto it = json.find(key);
        if (it == json.end()) return;
        // Numbers and booleans are taken as their JSON text, so a numeric 0 becomes "0" and does
        // not match SUCCESS_CODE. Null, arrays and objects leave the field as it was.
        if (it->is_string())
            field = it->get<std::string>();
        else if (it->is_number() || it->is_boolean())
            field = it->dump();
    };
    take("name", out.name);
    take("idNo", out.idNo);
    take("respMessage", out.respMessage);
    take("respCode", out.respCode);
    // Missing fields do not make the answer unreadable. Without a respCode, Idenauthen treats it
    // as a refusal.
    return true;
}

std::shared_ptr<HttpTask> IdentityVerify::Idenauthen(const std::string& id, const std::string& name,
                                                     std::function<void()> onFinish,
                                                     std::function<void(const std::string&)> onDefeated) {
    auto defeat = [onDefeated](const std::string& key) {
        if (onDefeated) onDefeated(Strings::Get(key));
    };
    if (!engine::Reachability::HasNetwork()) {
        engine::Debug::Log("IdentityVerify: no network, the check was not sent");
        defeat("compliance.no_network");
        return nullptr;
    }
    const IdentityEndpoint& endpoint = Endpoint();
    if (!endpoint.Configured()) {
        engine::Debug::LogWarning("IdentityVerify: the identity service is not configured, the check was not sent");
        defeat("compliance.not_configured");
        return nullptr;
    }
    engine::Debug::Log("IdentityVerify: check started (name " + Masked(name) + ", ID number " + Masked(id) + ")");
    // The form is passed empty; the encoded body is set on the task below.
    auto task = HttpTask::CreatePost(
        endpoint.baseUrl + PATH, HttpForm{}, {},
        [onFinish, onDefeated](HttpTask& t) {
            VerifyInfoData answer;
            if (!ReadAnswer(t.data(), answer)) {
                engine::Debug::LogWarning("IdentityVerify: check failed, the answer is not a JSON object (HTTP " +
                                          std::to_string(t._www ? t._www->ResponseCode() : 0) + ")");
                if (onDefeated) onDefeated(Strings::Get("compliance.no_answer"));
                return;
            }
            // An answer that arrived is not yet an acceptance: respCode decides. On refusal the
            // service's own message is shown, or a stock text when it sent none.
            if (answer.respCode == SUCCESS_CODE) {
                engine::Debug::Log("IdentityVerify: check passed");
                if (onFinish) onFinish();
                return;
            }
            engine::Debug::Log("IdentityVerify: check refused by the service (respCode " + Code(answer.respCode) +
                               ")");
            if (onDefeated)
                onDefeated(answer.respMessage.empty() ? Strings::Get("compliance.no_answer") : answer.respMessage);
        },
        [onDefeated](HttpTask& t) {
            // The network is asked about again, so a connection lost while waiting gets its own
            // message.
            const bool online = engine::Reachability::HasNetwork();
            engine::Debug::LogWarning("IdentityVerify: check failed, " + (t.error.empty() ? "no answer" : t.error));
            if (onDefeated) onDefeated(Strings::Get(online ? "compliance.no_answer" : "compliance.no_network"));
        },
        REQUEST_TIMEOUT);
    // Body and headers are filled in before StartQueueTask, so the channel receives a complete
    // request.
    task->bodyContentType = CONTENT_TYPE;
    task->body = FormBody(id, name);
    task->requestHeaders = {{"Authorization", endpoint.Authorization()}};
    task->quietAnswer = true;
    IHttpLayer* channel = NetworkManage::Instance().GetLayer(CHANNEL);
    // Without the channel the task is dropped unqueued, so the caller is told here.
    if (!channel) {
        defeat("compliance.no_answer");
        return nullptr;
    }
    channel->StartQueueTask({task});
    return task;
}

}  // namespace Tierfall
