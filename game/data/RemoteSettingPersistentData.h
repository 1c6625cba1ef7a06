// The last remote configuration received, kept in "remote_settings_data.json".
#pragma once

#include "game/data/PersistenceData.h"
#include "game/data/SerializedDictionary.h"

namespace Tierfall {

class RemoteSettingPersistentData : public PersistenceDataOf<RemoteSettingPersistentData> {
public:
    static constexpr const char* DATA_PATH = "remote_settings_data.json";
    std::string DataPath() const override { return DATA_PATH; }

    const ConfigDataSerialized& Data() const { return _data; }
    // Takes a received configuration in memory; it is written with the next save.
    void Init(ConfigDataSerialized data) { _data = std::move(data); }
    using PersistenceData::Init;
    void ForceReset() { InternalReset(); }

    template <class V>
    void Fields(V& v) {
        v("_data", _data);
    }

protected:
    void InternalInit() override {}
    // Empties the configuration and deletes the file (it comes back at the next save).
    void InternalReset() override;

private:
    ConfigDataSerialized _data;
};

}  // namespace Tierfall
