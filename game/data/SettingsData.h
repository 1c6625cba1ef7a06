// The player's switches: vibration, sound and the interface language, kept in "settings_data.json". Each switch
// takes effect at once: vibration and sound through the outputs that the presentation side installs (the global
// haptics switch, the audio manager), the language through the strings table.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "game/data/PersistenceData.h"
#include "game/data/Strings.h"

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

    // The language the player chose (Strings::Languages()); empty follows the system locale.
    const std::string& Language() const { return _language; }
    // Shows the game in that language and saves the choice at once: a switch is rare, and a player who just
    // found their language should not lose it to a crash.
    void SetLanguage(const std::string& language) {
        _language = language;
        ApplyLanguage();
        ForceSave();
    }
    // The language the game shows: the chosen one when the game has it, otherwise the system locale's.
    std::string ShownLanguage() const {
        return Strings::IsLanguage(_language) ? _language : Strings::LanguageFromLocale();
    }

    template <class V>
    void Fields(V& v) {
        v("_vibrationActive", _vibrationActive);
        v("_soundActive", _soundActive);
        v("_language", _language);
    }

protected:
    void InternalInit() override {
        Apply();
        if (!_language.empty() && !Strings::IsLanguage(_language))
            engine::Debug::LogWarning(std::string(DATA_PATH) + ": no texts in the language \"" + _language +
                                      "\"; the system locale's language is shown");
        ApplyLanguage();
    }
    // The language is kept: a reset erases progress, and the player still reads the game in their language.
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
    void ApplyLanguage() const { Strings::SetLanguage(ShownLanguage()); }

    bool _vibrationActive = true;
    bool _soundActive = true;
    std::string _language;
    Outputs _outputs;
};

}  // namespace Tierfall
