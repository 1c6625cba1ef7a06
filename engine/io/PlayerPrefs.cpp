/*
 * Keeps one table of typed values in memory for the whole process and mirrors it to a JSON file.
 * Each getter and setter reaches the table through Loaded(), which reads the file on first use; a
 * setter then changes the table and rewrites the whole file through Save(). Reload() only drops
 * the table, so the next access reads again. The index of a Value's alternative also picks its
 * section name, which ties the variant's order to SECTION_NAMES.
 */
#include "engine/io/PlayerPrefs.h"

#include <filesystem>
#include <map>
#include <optional>
#include <system_error>
#include <variant>

#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/FileIO.h"
#include "engine/io/Json.h"

namespace engine {
namespace {

using Value = std::variant<int, float, std::string>;

// The file keeps one object per type so that an int key never comes back as a float after a reload:
// {"int":{"k":1},"float":{"f":0.5},"string":{"s":"x"}}
constexpr const char* SECTION_NAMES[] = {"int", "float", "string"};

struct Store {
    bool loaded = false;
    std::map<std::string, Value> values;
};

Store& TheStore() {
    static Store store;
    return store;
}

// Copies one section into the table and skips entries of the wrong type. Sections load in the
// order int, float, string, and a later one overwrites an equal key:
// {"int":{"k":1},"string":{"k":"x"}} leaves only "x" under k.
void LoadSection(const Json& root, size_t section, std::map<std::string, Value>& values) {
    auto it = root.find(SECTION_NAMES[section]);
    if (it == root.end()) return;
    if (!it->is_object()) {
        Debug::LogWarning(std::string("prefs.json: section \"") + SECTION_NAMES[section] + "\" is not an object; ignored");
        return;
    }
    for (const auto& [key, item] : it->items()) {
        std::string path = std::string("prefs.json:") + SECTION_NAMES[section] + "." + key;
        bool ok = false;
        if (section == 0) {
            int number = 0;
            ok = JsonCodec<int>::Read(item, number, path);
            if (ok) values[key] = number;
        } else if (section == 1) {
            float number = 0.0f;
            ok = JsonCodec<float>::Read(item, number, path);
            if (ok) values[key] = number;
        } else {
            std::string text;
            ok = JsonCodec<std::string>::Read(item, text, path);
            if (ok) values[key] = std::move(text);
        }
        if (!ok) Debug::LogWarning("prefs.json: entry " + path + " has the wrong type (" + item.type_name() + "); ignored");
    }
}

void MoveCorruptAside(const std::string& path, const std::string& reason) {
    Debug::LogWarning("prefs.json " + reason + "; starting with empty preferences");
    if (!MoveAside(path))
        Debug::LogError("prefs.json could not be moved aside and will be replaced at the next save: " + path);
}

Store& Loaded() {
    Store& store = TheStore();
    if (store.loaded) return store;
    // Set before the file is read, so that a missing or unreadable file is tried once and not at
    // each access.
    store.loaded = true;
    store.values.clear();
    std::string path = PlayerPrefs::FilePath();
    std::error_code ec;
    // A missing file is a normal start: an empty table and no warning. The error_code overload
    // reports failure without throwing.
    if (!std::filesystem::exists(path, ec)) return store;
    std::optional<std::string> text = ReadTextFile(path);
    if (!text) {
        MoveCorruptAside(path, "cannot be read");
        return store;
    }
    std::optional<Json> root = ParseJson(*text, "prefs.json");
    if (!root || !root->is_object()) {
        MoveCorruptAside(path, root ? "is not a JSON object" : "is not valid JSON");
        return store;
    }
    for (size_t section = 0; section < 3; ++section) LoadSection(*root, section, store.values);
    return store;
}

void SaveAfterChange() {
    // The failure is already in the log; the value stays in memory and goes out with the next write.
    (void)PlayerPrefs::Save();
}

}  // namespace

std::string PlayerPrefs::FilePath() { return DataFolder::File("prefs.json"); }

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    auto& values = Loaded().values;
    auto it = values.find(key);
    // The type is checked first because std::get throws on another alternative. After
    // SetFloat("k", 0.5f), GetInt("k", 7) answers 7.
    if (it == values.end() || !std::holds_alternative<int>(it->second)) return defaultValue;
    return std::get<int>(it->second);
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    auto& values = Loaded().values;
    auto it = values.find(key);
    if (it == values.end() || !std::holds_alternative<float>(it->second)) return defaultValue;
    return std::get<float>(it->second);
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    auto& values = Loaded().values;
    auto it = values.find(key);
    if (it == values.end() || !std::holds_alternative<std::string>(it->second)) return defaultValue;
    return std::get<std::string>(it->second);
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    // Assigning also replaces a value of another type, so the key then moves to the int section of
    // the file.
    Loaded().values[key] = value;
    SaveAfterChange();
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    Loaded().values[key] = value;
    SaveAfterChange();
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Loaded().values[key] = value;
    SaveAfterChange();
}

bool PlayerPrefs::HasKey(const std::string& key) { return Loaded().values.count(key) > 0; }

void PlayerPrefs::DeleteKey(const std::string& key) {
    // An unknown key changes nothing and costs no write.
    if (Loaded().values.erase(key) > 0) SaveAfterChange();
}

void PlayerPrefs::DeleteAll() {
    Loaded().values.clear();
    SaveAfterChange();
}

bool PlayerPrefs::Save() {
    Json root = Json::object();
    for (const char* name : SECTION_NAMES) root[name] = Json::object();
    // Loaded() reads the file if that has not happened yet, so a Save() before any other call does
    // not replace the stored values with an empty table.
    for (const auto& entry : Loaded().values) {
        // A plain reference, not a structured binding: clang 14 cannot capture a binding in a lambda.
        const std::string& key = entry.first;
        // index() follows the variant's order: a float gives 1 and lands in "float".
        Json& section = root[SECTION_NAMES[entry.second.index()]];
        std::visit([&](const auto& v) { section[key] = ToJsonValue(v); }, entry.second);
    }
    return WriteFileAtomic(FilePath(), DumpJson(root));
}

void PlayerPrefs::Reload() {
    // The path is asked for anew at each read and write. After a change of data folder this must
    // run before a setter does, or the old folder's table would be saved into the new one.
    TheStore().loaded = false;
    TheStore().values.clear();
}

}  // namespace engine
