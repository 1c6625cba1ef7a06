// The addresses of the two further compliance services: the remote switches and the minors' holidays. They are
// built for callers to come; the start-up flow requests neither.
#pragma once

#include <string>

namespace Tierfall {

class HttpConfig {
public:
    // Base addresses from the compliance settings (empty until set).
    static void SetBaseUrls(std::string switchBaseUrl, std::string vacationBaseUrl);
    // switch base + "/switchs?app=" + AntiAddictionBehaviour's AppName.
    static std::string GetAntiAddictionSwitchsUrl();
    // vacation base + "/vacation".
    static std::string GetAntiAddictionVacationUrl();
};

// The switches' address for one distribution channel.
class Anti_Addiction {
public:
    std::string Channel;
    // switch base + "/switchs?app=" + company + "_" + Channel + "_" + version, the app value percent-encoded.
    std::string Url(const std::string& companyName, const std::string& version) const;
};

}  // namespace Tierfall
