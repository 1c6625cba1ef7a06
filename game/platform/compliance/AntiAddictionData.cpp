/*
 * Keeps the player's verification flag, name and identity text as string entries in PlayerPrefs.
 * It holds no copy of its own: each getter reads the store again, and a missing entry counts as
 * not verified or as empty text.
 */
#include "game/platform/compliance/AntiAddictionData.h"

#include "engine/io/PlayerPrefs.h"

namespace Tierfall {

using engine::PlayerPrefs;

bool AntiAddictionData::IsAuthentication() { return PlayerPrefs::GetString(IS_AUTHENTICATION_KEY, "false") == "true"; }

void AntiAddictionData::SetIsAuthentication(bool verified) {
    PlayerPrefs::SetString(IS_AUTHENTICATION_KEY, verified ? "true" : "false");
}

std::string AntiAddictionData::UserName() { return PlayerPrefs::GetString(USER_NAME_KEY, ""); }
void AntiAddictionData::SetUserName(const std::string& name) { PlayerPrefs::SetString(USER_NAME_KEY, name); }
std::string AntiAddictionData::UserIdentity() { return PlayerPrefs::GetString(IDENTITY_KEY, ""); }
void AntiAddictionData::SetUserIdentity(const std::string& id) { PlayerPrefs::SetString(IDENTITY_KEY, id); }

}  // namespace Tierfall
