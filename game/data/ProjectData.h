// The project settings asset: how remote configuration is taken in.
#pragma once

#include "game/data/RemoteSettingsData.h"
#include "game/data/ScriptableSerializableData.h"

namespace Tierfall {

class ProjectData : public ScriptableSerializableData {
public:
    using ScriptableSerializableData::Serialize;
    // The remote-settings record as a {"Type","Json"} pair.
    std::string Serialize() const override {
        return ScriptableSerializableData::Serialize(RemoteSettingsData::CLASS_NAME, _remoteSettingsData.Serialize());
    }

    const Tierfall::RemoteSettingsData& RemoteSettingsData() const { return _remoteSettingsData; }
    void SetRemoteSettingsData(const Tierfall::RemoteSettingsData& value) { _remoteSettingsData = value; }

    template <class V>
    void Fields(V& v) {
        v("_remoteSettingsData", _remoteSettingsData);
    }

protected:
    std::vector<Property> Properties() override { return {{"RemoteSettingsData", &_remoteSettingsData}}; }

private:
    Tierfall::RemoteSettingsData _remoteSettingsData;
};

}  // namespace Tierfall
