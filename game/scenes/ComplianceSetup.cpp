/*
 * Loads the compliance settings, lets the region option override one of them, passes the network
 * parts their values and returns whether the check is to run.
 */
#include "game/scenes/ComplianceSetup.h"

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "game/platform/compliance/ComplianceSettings.h"
#include "game/platform/compliance/HttpConfig.h"
#include "game/platform/compliance/IdentityVerify.h"

namespace Tierfall {

bool SetUpCompliance(const CommandLine& options) {
    ComplianceSettings settings = ComplianceSettings::LoadForProcess();
    // A non-empty region overrides the setting both ways: "cn" turns the check on, any other value
    // turns it off even where the settings enable it.
    if (!options.region.empty()) settings.enableDetection = options.region == "cn";
    if (!settings.caFile.empty()) engine::HttpClient::SetExtraCaFile(settings.caFile);
    IdentityVerify::SetEndpoint(settings.identity);
    HttpConfig::SetBaseUrls(settings.switchBaseUrl, settings.vacationBaseUrl);
    if (!settings.enableDetection) return false;
    if (options.headless) {
        engine::Debug::Log("compliance: the real-name check is off in headless runs");
        return false;
    }
    engine::Debug::Log(std::string("compliance: the real-name check is on; the identity service is ") +
                       (settings.identity.Configured() ? "configured" : "not configured, play stays held"));
    return true;
}

}  // namespace Tierfall
