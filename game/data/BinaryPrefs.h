// The binary store: every key is one ".kesusave" file of the data folder holding one value. The table of all
// keys is read from the folder on first use; the setters change only the table, ForceSave writes it out.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "game/data/BinaryUtility.h"
#include "game/data/NrbfSerializer.h"

namespace Tierfall {

class BinaryPrefs {
public:
    using Table = std::map<std::string, BinaryValue>;

    // The table, rebuilt by GetAll() whenever it is missing or empty (or the data folder changed).
    static Table& DataToSave();
    // Every readable "*.kesusave" file of the folder, key -> value; unreadable files and empty keys are skipped.
    static Table GetAll();

    // The setters change the table only; nothing is written before ForceSave. A refused key is logged and ignored.
    static void AddKey(const std::string& key, BinaryValue value);
    static void SetString(const std::string& key, const std::string& value) { AddKey(key, value); }
    static void SetInt(const std::string& key, int32_t value) { AddKey(key, value); }
    static void SetBool(const std::string& key, bool value) { AddKey(key, value); }
    static void SetFloat(const std::string& key, float value) { AddKey(key, value); }
    static void SetDouble(const std::string& key, double value) { AddKey(key, value); }
    static void SetLong(const std::string& key, int64_t value) { AddKey(key, value); }
    static void SetObject(const std::string& key, BinaryValue value) { AddKey(key, std::move(value)); }
    // T gives BinaryObject ToBinary() const and static std::optional<T> FromBinary(const BinaryObject&).
    template <class T>
    static void SetClass(const std::string& key, const T& value) {
        AddKey(key, value.ToBinary());
    }

    // The key's value when it holds the asked kind; the default when it is absent, or, with the log error
    // "The type saved on this key doesn't match.", when it holds another kind.
    static std::string GetString(const std::string& key, const std::string& defaultValue);
    static int32_t GetInt(const std::string& key, int32_t defaultValue);
    static bool GetBool(const std::string& key, bool defaultValue);
    static float GetFloat(const std::string& key, float defaultValue);
    static int64_t GetLong(const std::string& key, int64_t defaultValue);
    static double GetDouble(const std::string& key, double defaultValue);
    template <class T>
    static T GetClass(const std::string& key, const T& defaultValue) {
        const BinaryValue* value = Find(key);
        if (!value) return defaultValue;
        if (const auto* object = std::get_if<BinaryObject>(value))
            if (std::optional<T> read = T::FromBinary(*object)) return *read;
        LogMismatch();
        return defaultValue;
    }
    // The table's value when the table is loaded and holds the key; otherwise the one read from its file.
    static std::optional<BinaryValue> GetObject(const std::string& key);

    // With hardCheck, whether the key's file exists; otherwise whether the table holds the key.
    static bool HasKey(const std::string& key, bool hardCheck);
    // Deletes the key's file when the table holds the key, and removes it from the table.
    static void DeleteKey(const std::string& key);
    // Deletes every "*.kesusave" file of the folder and clears the table.
    static void DeleteAll();
    // Writes every pair set since the table was read to its file (the others are their files' contents), then
    // drops the table so that the next use reads the folder again. False (logged) when a file could not be
    // written; its value is then lost.
    [[nodiscard]] static bool ForceSave();

private:
    static const BinaryValue* Find(const std::string& key);
    static void LogMismatch();
};

}  // namespace Tierfall
