// The identity check: the local check of a resident ID-card number (GB 11643-1999), the age it gives, and the
// request to the identity-verification service, sent on its own channel of the request service without
// blocking the frame.
//
// Personal data: the name and the ID number go to the service and to the preference store, never to the log.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/platform/compliance/ComplianceSettings.h"
#include "game/platform/net/NetworkTypes.h"

namespace Tierfall {

class HttpTask;

struct CalendarDate {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
};

class IdentityVerify {
public:
    // The fields of the service's answer.
    struct VerifyInfoData {
        std::string name;
        std::string idNo;
        std::string respMessage;
        std::string respCode;
    };

    // The app key of the remote switch service.
    static constexpr const char* APP_NAME = "kesu_tarrow";
    // The identity requests' own channel of the request service.
    static constexpr HttpLayerType CHANNEL = static_cast<HttpLayerType>(2);
    static constexpr const char* PATH = "/idenAuthentication";
    static constexpr const char* CONTENT_TYPE = "application/x-www-form-urlencoded; charset=UTF-8";
    static constexpr const char* SUCCESS_CODE = "0000";
    // Seconds of waiting for the service; then it counts as not answering.
    static constexpr int REQUEST_TIMEOUT = 10;

    // Where Idenauthen sends its request; not configured until set.
    static void SetEndpoint(IdentityEndpoint endpoint);
    static const IdentityEndpoint& Endpoint();

    // The remote check. onFinish() when the service accepts the identity, onDefeated(text to show) otherwise;
    // one of them is called exactly once, from a later frame (or at once when no request could be sent). Returns
    // the task in flight, or none.
    static std::shared_ptr<HttpTask> Idenauthen(const std::string& id, const std::string& name,
                                                std::function<void()> onFinish,
                                                std::function<void(const std::string&)> onDefeated);

    // The local check of an 18-character number: digits, region, birth date, check digit.
    static bool CheckChinaIDCardNumberFormat(std::string_view idCardNumber);
    // Whole years on `today` of the holder of a 15- or 18-character number; -1 when the number gives no date.
    static int CalculateAge(std::string_view identityCard, CalendarDate today);
    // The same on today's local date.
    static int CalculateAge(std::string_view identityCard);

    // The request's body: "idNo=" + encoded id + "&name=" + encoded name.
    static std::string FormBody(const std::string& id, const std::string& name);
    // Every byte other than A-Z a-z 0-9 - . _ ~ as %XX (UTF-8 text stays UTF-8 underneath).
    static std::string PercentEncode(std::string_view text);
    // The answer text as VerifyInfoData; false when it is not a JSON object.
    static bool ReadAnswer(std::string_view text, VerifyInfoData& out);
    // The ISO 7064 MOD 11-2 check character ('0'-'9' or 'x') of the first 17 digits.
    static char CheckCharacter(std::string_view first17);

    static CalendarDate Today();
};

}  // namespace Tierfall
