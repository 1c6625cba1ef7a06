/*
 * Keeps one in-memory table in front of a folder of single-value files. Reads and sets go through
 * DataToSave, which loads the folder when needed; AddKey also marks the key as changed, and
 * ForceSave writes just the marked keys and then drops the table. Sets therefore live only in
 * memory until ForceSave, whereas DeleteKey and DeleteAll act on the files at once. Pointers and
 * references into the table last only until it is rebuilt or dropped.
 */
#include "game/data/BinaryPrefs.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"

namespace Tierfall {

namespace {

struct BinaryTable {
    bool loaded = false;
    std::string folder;  // the data folder the table was read from
    BinaryPrefs::Table values;
    std::set<std::string> changed;  // keys set since the table was read
};

BinaryTable& TheBinaryTable() {
    static BinaryTable table;
    return table;
}

// The store's files in name order, so that a folder always reads the same way.
std::vector<std::filesystem::path> StoreFiles(const std::string& folder) {
    // Errors are collected in error codes instead of thrown. A folder that cannot be listed gives
    // an empty list, and a failure part-way gives the files found so far.
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec), end;
    if (ec) {
        engine::Debug::LogError("BinaryPrefs: the data folder " + folder + " cannot be listed: " + ec.message());
        return files;
    }
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        const std::filesystem::path& path = it->path();
        const std::string name = path.filename().string();
        const std::string extension = BinaryUtility::EXTENSION;
        // The length test comes first because the subtraction would wrap around for a shorter
        // name. For "score.kesusave", 14 - 9 = 5, so the comparison starts at the dot; a nonzero
        // result means another ending.
        if (name.size() < extension.size() || name.compare(name.size() - extension.size(), extension.size(), extension))
            continue;
        std::error_code typeError;
        if (it->is_regular_file(typeError)) files.push_back(path);
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The held type must match exactly, with no conversion between numbers: a key set with SetInt and
// read with GetLong logs the mismatch and yields the default. An absent key yields the default
// silently.
template <class T>
T GetKind(const T& defaultValue, const BinaryValue* value, void (*mismatch)()) {
    if (!value) return defaultValue;
    if (const T* held = std::get_if<T>(value)) return *held;
    mismatch();
    return defaultValue;
}

}  // namespace

BinaryPrefs::Table& BinaryPrefs::DataToSave() {
    BinaryTable& table = TheBinaryTable();
    const std::string folder = engine::DataFolder::Path();
    // An empty table is read again on each call, since emptiness is not taken as proof that the
    // folder is empty. A rebuild also forgets the changed keys, so sets not yet saved do not
    // follow a switch to another folder.
    if (!table.loaded || table.values.empty() || table.folder != folder) {
        table.values = GetAll();
        table.changed.clear();
        table.folder = folder;
        table.loaded = true;
    }
    return table.values;
}

BinaryPrefs::Table BinaryPrefs::GetAll() {
    Table values;
    for (const std::filesystem::path& path : StoreFiles(engine::DataFolder::Path())) {
        const std::string key = BinaryUtility::GetKeyFromPath(path.string());
        if (BinaryUtility::KeyProblem(key)) continue;
        // A file that cannot be read is left out, and emplace keeps the first value if two paths
        // give the same key.
        if (std::optional<BinaryValue> value = BinaryUtility::ReadFile(path.string()))
            values.emplace(key, std::move(*value));
    }
    return values;
}

void BinaryPrefs::AddKey(const std::string& key, BinaryValue value) {
    if (!BinaryUtility::CheckKey(key)) return;
    // The table is fetched before the key is marked, because fetching may rebuild it and clear the
    // marks; in the other order the new key could lose its mark and never be written.
    DataToSave()[key] = std::move(value);
    TheBinaryTable().changed.insert(key);
}

const BinaryValue* BinaryPrefs::Find(const std::string& key) {
    if (!BinaryUtility::CheckKey(key)) return nullptr;
    Table& values = DataToSave();
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

void BinaryPrefs::LogMismatch() { engine::Debug::LogError("The type saved on this key doesn't match."); }

std::string BinaryPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return GetKind<std::string>(defaultValue, Find(key), &LogMismatch);
}
int32_t BinaryPrefs::GetInt(const std::string& key, int32_t defaultValue) {
    return GetKind<int32_t>(defaultValue, Find(key), &LogMismatch);
}
bool BinaryPrefs::GetBool(const std::string& key, bool defaultValue) {
    return GetKind<bool>(defaultValue, Find(key), &LogMismatch);
}
float BinaryPrefs::GetFloat(const std::string& key, float defaultValue) {
    return GetKind<float>(defaultValue, Find(key), &LogMismatch);
}
int64_t BinaryPrefs::GetLong(const std::string& key, int64_t defaultValue) {
    return GetKind<int64_t>(defaultValue, Find(key), &LogMismatch);
}
double BinaryPrefs::GetDouble(const std::string& key, double defaultValue) {
    return GetKind<double>(defaultValue, Find(key), &LogMismatch);
}

// Unlike the typed getters, this never triggers a load of the whole folder; at most it reads the
// one file. A value set but not yet saved wins over the file's.
std::optional<BinaryValue> BinaryPrefs::GetObject(const std::string& key) {
    if (!BinaryUtility::CheckKey(key)) return std::nullopt;
    const BinaryTable& table = TheBinaryTable();
    if (table.loaded && table.folder == engine::DataFolder::Path()) {
        auto it = table.values.find(key);
        if (it != table.values.end()) return it->second;
    }
    return BinaryUtility::BinaryProcessGet(key);
}

// The two checks can disagree: a key set but not yet saved is found by the soft check, while the
// hard one sees only the disk.
bool BinaryPrefs::HasKey(const std::string& key, bool hardCheck) {
    if (!hardCheck) return Find(key) != nullptr;
    const std::string path = BinaryUtility::GetFilePathFromKey(key);
    std::error_code ec;
    return !path.empty() && std::filesystem::exists(path, ec);
}

void BinaryPrefs::DeleteKey(const std::string& key) {
    if (!Find(key)) return;
    std::error_code ec;
    // remove also returns false when there was no file, as for a key never saved, so only a set
    // error code is logged. The key leaves the table in either case.
    if (!std::filesystem::remove(BinaryUtility::GetFilePathFromKey(key), ec) && ec)
        engine::Debug::LogError("BinaryPrefs: the file of \"" + key + "\" could not be deleted: " + ec.message());
    DataToSave().erase(key);
    TheBinaryTable().changed.erase(key);
}

void BinaryPrefs::DeleteAll() {
    for (const std::filesystem::path& path : StoreFiles(engine::DataFolder::Path())) {
        std::error_code ec;
        if (!std::filesystem::remove(path, ec) && ec)
            engine::Debug::LogError("BinaryPrefs: " + path.string() + " could not be deleted: " + ec.message());
    }
    BinaryTable& table = TheBinaryTable();
    table.values.clear();
    table.changed.clear();
    // Marked as not loaded so that the next use lists the folder again, which brings back any file
    // that could not be deleted.
    table.loaded = false;
}

bool BinaryPrefs::ForceSave() {
    BinaryTable& table = TheBinaryTable();
    bool written = true;
    // A value read from its file and not set since is already there: writing it again would only put the
    // earlier game's files at risk.
    if (table.loaded && table.folder == engine::DataFolder::Path())
        for (const std::string& key : table.changed) {
            auto it = table.values.find(key);
            // The write stands to the left of && so that it runs for every key; with the operands
            // swapped, one failure would skip all the keys after it.
            if (it != table.values.end()) written = BinaryUtility::BinaryProcessSet(key, it->second) && written;
        }
    // Dropped even after a failed write, so the next use sees what the files really hold.
    table.values.clear();
    table.changed.clear();
    table.loaded = false;
    return written;
}

}  // namespace Tierfall
