/*
 * Builds the settings of the real-name check in layers: the defaults, then the JSON file, then the
 * environment, so that a later source replaces an earlier one. Problems are collected as text
 * instead of stopping the load, and LoadForProcess logs them. The checks at the end of Load report
 * a malformed identity value but leave it in the struct. IdentityEndpoint::Configured runs the
 * same checks again, and that is what marks such an endpoint as unusable.
 */
#include "game/platform/compliance/ComplianceSettings.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/io/Json.h"

namespace Tierfall {

namespace {

// Upper-case A to F do not count, so an app code written in capitals fails IsAppCode.
bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// Takes a string member when there is one; a member of another type is a problem.
void TakeString(const engine::Json& json, const char* key, std::string& out, std::vector<std::string>& problems) {
    // A missing key is no problem: `out` keeps the value it had.
    auto it = json.find(key);
    if (it == json.end()) return;
    if (!it->is_string()) {
        problems.push_back(std::string("\"") + key + "\" must be a string; ignored");
        return;
    }
    out = it->get<std::string>();
}

void ReadFile(const std::string& path, ComplianceSettings& s) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return;  // no file: nothing to read
    // stat follows links, so a link to a regular file passes. A folder or a pipe stops here,
    // before the open, which could wait on a pipe for a writer.
    if (!S_ISREG(info.st_mode)) {
        s.problems.push_back("the settings file " + path + " is not a regular file; ignored");
        return;
    }
    // The file holds the app code: one that others can read or change is not trusted with it.
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        char mode[8];
        // The mask keeps the permission bits and drops the file type: 0100644 is shown as 0644.
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
        s.problems.push_back("the settings file " + path + " is open to other users (mode " + mode +
                             ") and is refused; make it private with: chmod 600 " + path);
        return;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The last argument makes a syntax error give a discarded value instead of an exception, as
    // Load must not throw. A file that cannot be read leaves the text empty and ends in the same
    // branch.
    const engine::Json json = engine::Json::parse(text.str(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        s.problems.push_back("the settings file " + path + " is not a JSON object; ignored");
        return;
    }
    if (auto it = json.find("enableDetection"); it != json.end()) {
        if (it->is_boolean())
            s.enableDetection = it->get<bool>();
        else
            s.problems.push_back("\"enableDetection\" must be true or false; ignored");
    }
    TakeString(json, "identityBaseUrl", s.identity.baseUrl, s.problems);
    TakeString(json, "identityAuthScheme", s.identity.scheme, s.problems);
    TakeString(json, "identityAppCode", s.identity.appCode, s.problems);
    TakeString(json, "caFile", s.caFile, s.problems);
    TakeString(json, "switchBaseUrl", s.switchBaseUrl, s.problems);
    TakeString(json, "vacationBaseUrl", s.vacationBaseUrl, s.problems);
    TakeString(json, "channel", s.channel, s.problems);
    TakeString(json, "companyName", s.companyName, s.problems);
}

}  // namespace

bool IsAppCode(const std::string& code) {
    if (code.size() != 32) return false;
    for (char c : code)
        if (!IsHex(c)) return false;
    return true;
}

bool IsSchemeWord(const std::string& word) {
    // The word goes into a header line in front of the app code. No blank or line break passes, so
    // it can neither split the value nor start another header.
    if (word.empty() || word.size() > 32) return false;
    for (char c : word) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                        c == '_' || c == '.';
        if (!ok) return false;
    }
    return true;
}

bool IsSafeServiceUrl(const std::string& url) {
    constexpr std::string_view kScheme = "https://";
    if (!url.starts_with(kScheme) || url.size() == kScheme.size()) return false;
    // The unsigned type makes UTF-8 bytes count as 0x80 and up, which the range refuses. Paths are
    // appended to the address later: a "?" or "#" in it would turn them into a query or fragment,
    // and text before an "@" would be read as user info, not as the host.
    for (unsigned char c : url)
        if (c <= 0x20 || c >= 0x7f || c == '?' || c == '#' || c == '@' || c == '\\') return false;
    return url[kScheme.size()] != '/';
}

bool IdentityEndpoint::Configured() const {
    // An empty part fails its own check, so a missing value needs no separate test.
    return IsSafeServiceUrl(baseUrl) && IsSchemeWord(scheme) && IsAppCode(appCode);
}

std::string ComplianceSettings::ConfigFolder() {
    // The XDG rules ignore a relative XDG_CONFIG_HOME.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') return std::string(xdg) + "/tierfall";
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return std::string(home) + "/.config/tierfall";
    // Load takes an empty folder as having no file to read.
    return {};
}

ComplianceSettings ComplianceSettings::Load(const std::string& folder,
                                            const std::function<const char*(const char*)>& env) {
    ComplianceSettings s;
    if (!folder.empty()) ReadFile(folder + "/" + FILE_NAME, s);
    auto fromEnv = [&](const char* name, std::string& out) {
        // An empty `env` function must not be called, as that would throw. A variable that is
        // unset or set to empty text leaves the file's value in place.
        if (const char* value = env ? env(name) : nullptr; value && value[0]) out = value;
    };
    std::string region;
    fromEnv("TIERFALL_REGION", region);
    // A region that is set decides both ways: "cn" turns the check on, while "us" or "CN" turns it
    // off even when the file enabled it.
    if (!region.empty()) s.enableDetection = region == "cn";
    fromEnv("TIERFALL_IDENTITY_URL", s.identity.baseUrl);
    fromEnv("TIERFALL_IDENTITY_SCHEME", s.identity.scheme);
    fromEnv("TIERFALL_IDENTITY_APPCODE", s.identity.appCode);
    fromEnv("TIERFALL_IDENTITY_CA_FILE", s.caFile);
    // A trailing "/" would double the one of the path.
    while (s.identity.baseUrl.ends_with('/')) s.identity.baseUrl.pop_back();

    const IdentityEndpoint& id = s.identity;
    // An empty value is not reported here or below: it means not configured, not malformed.
    if (!id.baseUrl.empty() && !IsSafeServiceUrl(id.baseUrl))
        s.problems.push_back("the identity service address must be an https address with a host and no query");
    if (!id.scheme.empty() && !IsSchemeWord(id.scheme))
        s.problems.push_back("the identity service's authorization scheme word is not a plain word");
    // Only that it is wrong: never the code itself.
    if (!id.appCode.empty() && !IsAppCode(id.appCode))
        s.problems.push_back("the identity service's app code is not 32 lowercase hexadecimal digits");
    return s;
}

ComplianceSettings ComplianceSettings::LoadForProcess() {
    ComplianceSettings s = Load(ConfigFolder(), [](const char* name) { return std::getenv(name); });
    for (const std::string& problem : s.problems) engine::Debug::LogWarning("compliance: " + problem);
    return s;
}

}  // namespace Tierfall
