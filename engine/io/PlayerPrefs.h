// The preference store: integers, floats and strings under text keys, kept in prefs.json in the data folder.
#pragma once

#include <string>

namespace engine {

// Every change is written at once (writes are rare). A key holds one type at a time: asking for it as
// another type answers the default.
class PlayerPrefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes the store now; false (logged) if the file could not be written.
    [[nodiscard]] static bool Save();
    // Forgets the table; the next use reads the file of the current data folder again.
    static void Reload();
    // The file: DataFolder::File("prefs.json").
    static std::string FilePath();
};

}  // namespace engine
