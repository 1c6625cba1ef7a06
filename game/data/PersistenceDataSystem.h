// The long-lived system that ticks every registered data file once per frame, in registration order.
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

    const std::vector<PersistenceData*>& PersistenceDatas() const { return _persistenceDatas; }

private:
    // Data objects unregister themselves when they are destroyed, so no pointer here outlives its object.
    std::vector<PersistenceData*> _persistenceDatas;
    bool _ticking = false;
    bool _removedWhileTicking = false;
};

}  // namespace Tierfall
