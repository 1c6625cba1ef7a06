/*
 * Empties the remote configuration in memory, then deletes its file if there is one.
 */
#include "game/data/RemoteSettingPersistentData.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace Tierfall {

void RemoteSettingPersistentData::InternalReset() {
    _data.Clear();
    const std::string path = FilePath();
    // Passing an error code makes these calls report failure instead of throwing.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    if (std::filesystem::remove(path, ec)) {
        engine::Debug::Log("Persistence Data file deleted from " + path);
    } else {
        engine::Debug::LogWarning("Could not delete " + path + ": " + ec.message());
    }
}

}  // namespace Tierfall
