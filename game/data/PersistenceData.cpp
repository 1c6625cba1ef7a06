#include "game/data/PersistenceData.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/DataFolder.h"
#include "engine/io/FileIO.h"
#include "game/data/PersistenceDataSystem.h"
#include "game/frame/ServiceLocator.h"

namespace Tierfall {

PersistenceData::~PersistenceData() {
    if (PersistenceDataSystem* system = _system.Get()) system->RemovePersistenceData(this);
}

std::string PersistenceData::FilePath() const { return engine::DataFolder::File(DataPath()); }

void PersistenceData::Init(float timeToSave, bool useDevice) {
    _timeToSave = timeToSave;
    _useDevice = useDevice;
    PersistenceDataSystem* system = Ostrel::ServiceLocator::GetSystem<PersistenceDataSystem>();
    if (PersistenceDataSystem* previous = _system.Get(); previous && previous != system)
        previous->RemovePersistenceData(this);
    _system = system;
    if (system) {
        system->AddPersistenceData(this);
    } else {
        engine::Debug::LogWarning("No PersistenceDataSystem is registered: " + DataPath() +
                                  " will only be saved when forced");
    }
    Load(true);
    _timeSinceLastSave = 0.0f;
    InternalInit();
}

void PersistenceData::Load(bool reset) {
    if (!_useDevice) return;
    const std::string path = FilePath();
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        std::optional<std::string> text = engine::ReadTextFile(path);
        std::optional<engine::Json> parsed;
        if (text) parsed = engine::ParseJson(*text, DataPath());
        if (parsed && parsed->is_object()) {
            const size_t keptBefore = engine::JsonMembersKept();
            _repairedOnRead = false;
            ReadJson(*parsed);
            if (_repairedOnRead || engine::JsonMembersKept() != keptBefore) {
                _repairedOnRead = false;
                engine::Debug::Log(DataPath() + ": the values put right are written back");
                Save();
            }
            return;
        }
        // Unusable: kept under another name for inspection, then handled as a missing file.
        std::string reason = !text ? "cannot be read" : !parsed ? "is not valid JSON" : "is not a JSON object";
        engine::Debug::LogWarning(DataPath() + " " + reason + "; it is moved aside and replaced by defaults");
        if (!engine::MoveAside(path)) {
            // Never write over a file that could not be kept: saves wait until it can be moved.
            engine::Debug::LogError(DataPath() + " stays in place and will not be written over");
            _unreadableFileInPlace = true;
        }
    }
    if (!reset) return;
    InternalReset();
    // Only defaults: a first start writes a dozen of them, and waiting for the disk each time doubled it.
    Save(engine::Durability::Unsynced);
}

void PersistenceData::OnUpdate() {
    InternalUpdate();
    if (!_dirty) return;
    _timeSinceLastSave += engine::Time::DeltaTime();
    if (_timeToSave <= _timeSinceLastSave) Save();
}

void PersistenceData::Save(engine::Durability durability) {
    _dirty = false;
    _timeSinceLastSave = 0.0f;
    if (!_useDevice) return;
    std::string error;
    if (_unreadableFileInPlace) {
        std::error_code ec;
        if (std::filesystem::exists(FilePath(), ec) && !engine::MoveAside(FilePath(), &error)) {
            _dirty = true;
            ReportSaveFailure(error + "; the unreadable file is still in its place");
            return;
        }
        _unreadableFileInPlace = false;
    }
    if (!engine::WriteFileAtomic(FilePath(), engine::DumpJson(WriteJson()), &error, durability)) {
        // The change is still only in memory: try again after another save delay.
        _dirty = true;
        ReportSaveFailure(error);
        return;
    }
    if (_saveFailures > 0)
        engine::Debug::Log(DataPath() + " saved again after " + std::to_string(_saveFailures) + " failed attempt(s)");
    _saveFailures = 0;
}

void PersistenceData::ReportSaveFailure(const std::string& what) {
    ++_saveFailures;
    // A folder that stays read-only fails every few seconds for the rest of the run: the log says it rarely.
    // The 1st failure, then the 10th, 20th... 100th, 200th...
    if (_saveFailures > 1) {
        long every = 10;
        while (every * 10 <= _saveFailures) every *= 10;
        if (_saveFailures < 10 || _saveFailures % every != 0) return;
    }
    std::string text = DataPath() + " was not saved (" + what + "); it stays marked as changed";
    if (_saveFailures > 1) text += ", " + std::to_string(_saveFailures) + " failures in a row";
    engine::Debug::LogError(text);
}

void PersistenceData::Reset(bool save) {
    InternalReset();
    if (save) Save();
}

void PersistenceData::ForceLoad() {
    _useDevice = true;
    Load(false);
}

void PersistenceData::ForceSave() {
    _useDevice = true;
    Save();
}

}  // namespace Tierfall
