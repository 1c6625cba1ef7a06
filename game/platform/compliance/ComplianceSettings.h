// The settings of the real-name check: whether it runs, and where the identity service is and how it is
// authorised. They come from the user's settings file, $XDG_CONFIG_HOME/tierfall/compliance.json (or
// ~/.config/tierfall/compliance.json), and from the environment, which wins:
//   TIERFALL_REGION=cn            run the check (as "enableDetection": true in the file)
//   TIERFALL_IDENTITY_URL         the identity service's base address (https only)
//   TIERFALL_IDENTITY_SCHEME      the word before the app code in the Authorization header
//   TIERFALL_IDENTITY_APPCODE     the app code: 32 lowercase hexadecimal digits
//   TIERFALL_IDENTITY_CA_FILE     a PEM file trusted besides the system's CA store
// The app code is a secret: it is never logged, and a settings file that other users may read is refused.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Tierfall {

struct IdentityEndpoint {
    std::string baseUrl;
    std::string scheme;
    std::string appCode;

    // All three present and well formed.
    bool Configured() const;
    // "Authorization" header value: the scheme word, one blank, the app code.
    std::string Authorization() const { return scheme + " " + appCode; }
};

struct ComplianceSettings {
    static constexpr const char* FILE_NAME = "compliance.json";

    bool enableDetection = false;
    IdentityEndpoint identity;
    std::string caFile;
    // The two further services (addresses built, not requested) and the distribution channel.
    std::string switchBaseUrl;
    std::string vacationBaseUrl;
    std::string channel;
    std::string companyName;

    // What was wrong with the settings, one line each, never holding a secret.
    std::vector<std::string> problems;

    // The folder of the user's settings: $XDG_CONFIG_HOME/tierfall (absolute only), else $HOME/.config/tierfall;
    // empty when neither is known.
    static std::string ConfigFolder();
    // Reads the file in `folder` (none: skipped) and then the environment through `env` (name -> value, null
    // when unset). Never throws; every problem is kept in `problems`.
    static ComplianceSettings Load(const std::string& folder,
                                   const std::function<const char*(const char*)>& env);
    // Load(ConfigFolder(), getenv), every problem logged once.
    static ComplianceSettings LoadForProcess();
};

// Whether a base address may carry personal data: https, a host, no query, no user info, no blanks.
bool IsSafeServiceUrl(const std::string& url);
// 32 lowercase hexadecimal digits.
bool IsAppCode(const std::string& code);
// A token of letters and digits (and "-", "_", "."), 1 to 32 long.
bool IsSchemeWord(const std::string& word);

}  // namespace Tierfall
