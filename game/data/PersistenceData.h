// Base of every persisted player-data file: loads itself at start-up (or writes its defaults), saves itself a
// fixed time after it was marked dirty, and can be reset or forced to disk.
#pragma once

#include <string>

#include "engine/core/ObjRef.h"
#include "engine/io/FileIO.h"
#include "engine/io/Json.h"

namespace Tierfall {

class PersistenceDataSystem;

class PersistenceData {
public:
    PersistenceData() = default;
    // Registered objects are ticked by address, so they are never copied.
    PersistenceData(const PersistenceData&) = delete;
    PersistenceData& operator=(const PersistenceData&) = delete;
    virtual ~PersistenceData();

    // The file name inside the data folder, e.g. "board_data.json".
    virtual std::string DataPath() const = 0;
    std::string FilePath() const;

    // Registers with the persistence system, loads the file (or writes the defaults), then InternalInit().
    void Init(float timeToSave, bool useDevice);
    // One frame: InternalUpdate(), then the timed save while dirty.
    void OnUpdate();
    void Reset(bool save);
    void ForceLoad();
    void ForceSave();

    bool IsDirty() const { return _dirty; }
    float TimeSinceLastSave() const { return _timeSinceLastSave; }
    float TimeToSave() const { return _timeToSave; }
    bool UseDevice() const { return _useDevice; }

protected:
    virtual void InternalInit() = 0;
    virtual void InternalReset() = 0;
    virtual void InternalUpdate() {}
    // Setters call this after every change; a pending save is not postponed by further changes.
    void SetDirty() { _dirty = true; }
    // ReadJson calls this when it had to put a read value right (out of range, invalid): the file is written
    // back at once, so that the same fault is not met and logged again at every start.
    void NoteRepaired() { _repairedOnRead = true; }

    // The persisted fields; PersistenceDataOf<Derived> implements both from Derived's Fields() list.
    virtual engine::Json WriteJson() const = 0;
    virtual void ReadJson(const engine::Json& object) = 0;

private:
    friend class PersistenceDataSystem;
    void Load(bool reset);
    void Save(engine::Durability durability = engine::Durability::Synced);
    // One failed save: logged the first time, then only at the 10th, 20th... 100th, 200th... failure in a row.
    void ReportSaveFailure(const std::string& what);

    float _timeToSave = 0.0f;
    bool _useDevice = true;
    bool _dirty = false;
    float _timeSinceLastSave = 0.0f;
    bool _unreadableFileInPlace = false;  // an unusable file could not be moved aside
    bool _repairedOnRead = false;
    long _saveFailures = 0;  // failed saves in a row
    engine::ObjRef<PersistenceDataSystem> _system;  // where this object is registered
};

// Implements the file text of a data class from its public Fields() list (engine/io/Json.h):
//   class SettingsData : public PersistenceDataOf<SettingsData> { ... template <class V> void Fields(V& v); };
template <class Derived>
class PersistenceDataOf : public PersistenceData {
protected:
    engine::Json WriteJson() const override { return engine::ToJsonValue(static_cast<const Derived&>(*this)); }
    void ReadJson(const engine::Json& object) override {
        // The object was checked by the caller; members of the wrong type are logged by the reader.
        (void)engine::FromJsonValue(object, static_cast<Derived&>(*this), DataPath());
    }
};

}  // namespace Tierfall
