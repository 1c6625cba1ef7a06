// The verified identity of the player, kept in the preference store (prefs.json in the data folder).
#pragma once

#include <string>

namespace Tierfall {

class AntiAddictionData {
public:
    static constexpr const char* IS_AUTHENTICATION_KEY = "AntiAddictionData_IsAuthenticationKey";
    static constexpr const char* USER_NAME_KEY = "AntiAddictionData_UserNameKey";
    static constexpr const char* IDENTITY_KEY = "AntiAddictionData_IdentityKey";

    // True only when the stored text is exactly "true".
    static bool IsAuthentication();
    static void SetIsAuthentication(bool verified);
    static std::string UserName();
    static void SetUserName(const std::string& name);
    static std::string UserIdentity();
    static void SetUserIdentity(const std::string& id);
};

}  // namespace Tierfall
