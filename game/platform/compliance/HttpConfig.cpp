/*
 * Joins the addresses of the switches and vacation services from two bases kept for the whole
 * process. SetBaseUrls has to run first, because an unset base leaves an address that begins at
 * its path.
 */
#include "game/platform/compliance/HttpConfig.h"

#include "game/platform/compliance/IdentityVerify.h"

namespace Tierfall {

namespace {
// A static inside a function is built at its first use, so the order in which other globals start
// does not matter.
std::string& SwitchBase() {
    static std::string base;
    return base;
}
std::string& VacationBase() {
    static std::string base;
    return base;
}
}  // namespace

void HttpConfig::SetBaseUrls(std::string switchBaseUrl, std::string vacationBaseUrl) {
    SwitchBase() = std::move(switchBaseUrl);
    VacationBase() = std::move(vacationBaseUrl);
}

std::string HttpConfig::GetAntiAddictionSwitchsUrl() {
    return SwitchBase() + "/switchs?app=" + IdentityVerify::PercentEncode(IdentityVerify::APP_NAME);
}

std::string HttpConfig::GetAntiAddictionVacationUrl() { return VacationBase() + "/vacation"; }

std::string Anti_Addiction::Url(const std::string& companyName, const std::string& version) const {
    // The parts come from settings: encoded, so that none of them can add to the query.
    return SwitchBase() + "/switchs?app=" + IdentityVerify::PercentEncode(companyName + "_" + Channel + "_" + version);
}

}  // namespace Tierfall
