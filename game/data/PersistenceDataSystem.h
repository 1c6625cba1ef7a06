// The long-lived system that ticks every registered data file once per frame, in registration order, and
// writes every changed file at once when the application quits, is paused or loses focus: a delayed save
// must not be lost because the program ended (or was killed in the background) before the delay ran out.
#pragma once

#include <vector>

#include "game/frame/System.h"

namespace Tierfall {

class PersistenceData;

class PersistenceDataSystem : public Ostrel::System {
public:
    void AddPersistenceData(PersistenceData* data);
    void RemovePersistenceData(PersistenceData* data);
    void OnUpdate() override;
    // Writes every registered file that has unsaved changes; returns how many were written.
    int SaveDirtyData();

    void OnApplicationQuit() override { SaveDirtyData(); }
    void _OnApplicationPause(bool pauseStatus) override {
        if (pauseStatus) SaveDirtyData();
    }
    void _OnApplicationFocus(bool hasFocus) override {
        if (!hasFocus) SaveDirtyData();
    }

    const std::vector<PersistenceData*>& PersistenceDatas() const { return _persistenceDatas; }

private:
    // Data objects unregister themselves when they are destroyed, so no pointer here outlives its object.
    std::vector<PersistenceData*> _persistenceDatas;
    bool _ticking = false;
    bool _removedWhileTicking = false;
};

}  // namespace Tierfall
