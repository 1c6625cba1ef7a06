// When to ask the player for a store rating; kept in the configuration, not read by the game.
#pragma once

#include "game/data/SerializableData.h"

namespace Tierfall {

class AppRaterData : public SerializableDataOf<AppRaterData> {
public:
    static constexpr const char* CLASS_NAME = "AppRaterData";

    bool enabled = false;
    int activationLevel = 0;

    template <class V>
    void Fields(V& v) {
        v("enabled", enabled);
        v("activationLevel", activationLevel);
    }
};

}  // namespace Tierfall
