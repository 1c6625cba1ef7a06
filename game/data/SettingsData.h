// The player's switches: vibration and sound, kept in "settings_data.json". Each switch takes effect at once
// through the outputs that the presentation side installs (the global haptics switch, the audio manager).
#pragma once

#include <functional>

#include "game/data/PersistenceData.h"

namespace Tierfall {

class SettingsData : public PersistenceDataOf<SettingsData> {
public:
    static constexpr const char* DATA_PATH = "settings_data.json";
    std::string DataPath() const override { return DATA_PATH; }

    struct Outputs {
        std::function<void(bool)> setVibrationEnabled;
        std::function<void(bool)> setSoundEnabled;
    };
    // Installs the outputs and applies the stored switches to them at once, so the order of start-up
    // (data files first or presentation first) does not matter.
    void SetOutputs(Outputs outputs) {
        _outputs = std::move(outputs);
        Apply();
    }

    bool VibrationActive() const { return _vibrationActive; }
    void SetVibrationActive(bool on) {
        _vibrationActive = on;
        SetDirty();
        if (_outputs.setVibrationEnabled) _outputs.setVibrationEnabled(on);
    }
    bool SoundActive() const { return _soundActive; }
    void SetSoundActive(bool on) {
        _soundActive = on;
        SetDirty();
        if (_outputs.setSoundEnabled) _outputs.setSoundEnabled(on);
    }

    template <class V>
    void Fields(V& v) {
        v("_vibrationActive", _vibrationActive);
        v("_soundActive", _soundActive);
    }

protected:
    void InternalInit() override { Apply(); }
    void InternalReset() override {
        _vibrationActive = true;
        _soundActive = true;
        SetDirty();
        Apply();  // a reset that turns sound back on must also be heard
    }

private:
    void Apply() const {
        if (_outputs.setVibrationEnabled) _outputs.setVibrationEnabled(_vibrationActive);
        if (_outputs.setSoundEnabled) _outputs.setSoundEnabled(_soundActive);
    }

    bool _vibrationActive = true;
    bool _soundActive = true;
    Outputs _outputs;
};

}  // namespace Tierfall
