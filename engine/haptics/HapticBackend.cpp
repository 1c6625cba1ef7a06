/*
 * Logs each haptic pulse and keeps a bounded history of the latest ones.
 */
#include "engine/haptics/HapticBackend.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

void LogHapticBackend::Play(HapticType type) {
    // Dropping the oldest first means a 65th pulse still leaves 64.
    if (_recent.size() == KEPT) _recent.erase(_recent.begin());
    _recent.push_back(type);
    Log::Write(LogLevel::Debug, std::string("[Haptics] ") + HapticTypeName(type));
}

}  // namespace engine
