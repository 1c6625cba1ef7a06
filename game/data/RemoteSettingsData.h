// How a remote configuration feed would be taken in (serialisable record of the project settings).
#pragma once

#include "game/data/SerializableData.h"

namespace Tierfall {

class RemoteSettingsData : public SerializableDataOf<RemoteSettingsData> {
public:
    static constexpr const char* CLASS_NAME = "RemoteSettingsData";

    bool Enabled = true;
    bool LoadFirstTimeConfigOnReceived = false;
    bool LoadConfigOnReceived = false;
    float TimeMaxFirstTimeFetchingConfig = 5.0f;  // seconds
    float TimeMaxFetchingConfig = 2.5f;           // seconds

    template <class V>
    void Fields(V& v) {
        v("Enabled", Enabled);
        v("LoadFirstTimeConfigOnReceived", LoadFirstTimeConfigOnReceived);
        v("LoadConfigOnReceived", LoadConfigOnReceived);
        v("TimeMaxFirstTimeFetchingConfig", TimeMaxFirstTimeFetchingConfig);
        v("TimeMaxFetchingConfig", TimeMaxFetchingConfig);
    }
};

}  // namespace Tierfall
