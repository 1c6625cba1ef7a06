// The player's switches: vibration and sound, kept in "settings_data.json".
#pragma once

#include "game/data/PersistenceData.h"

namespace Tierfall {

class SettingsData : public PersistenceDataOf<SettingsData> {
public:
    static constexpr const char* DATA_PATH = "settings_data.json";
    std::string DataPath() const override { return DATA_PATH; }

    bool VibrationActive() const { return _vibrationActive; }
    void SetVibrationActive(bool on) {
        _vibrationActive = on;
        SetDirty();
    }
    bool SoundActive() const { return _soundActive; }
    void SetSoundActive(bool on) {
        _soundActive = on;
        SetDirty();
    }

    template <class V>
    void Fields(V& v) {
        v("_vibrationActive", _vibrationActive);
        v("_soundActive", _soundActive);
    }

protected:
    void InternalInit() override {}
    void InternalReset() override {
        _vibrationActive = true;
        _soundActive = true;
        SetDirty();
    }

private:
    bool _vibrationActive = true;
    bool _soundActive = true;
};

}  // namespace Tierfall
