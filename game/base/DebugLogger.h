// Lines for developers only: written to the log in a debug build, dropped in a release build.
#pragma once

#include <string_view>

#include "engine/core/Log.h"

namespace Tierfall {

class DebugLogger {
public:
    static void Log(std::string_view message) {
#ifndef NDEBUG
        engine::Debug::Log(message);
#else
        (void)message;
#endif
    }
};

}  // namespace Tierfall
