#include "game/data/PersistenceDataSystem.h"

#include <algorithm>

#include "game/data/PersistenceData.h"

namespace Tierfall {

void PersistenceDataSystem::AddPersistenceData(PersistenceData* data) {
    if (!data) return;
    // Listed once: a second Init must not make the object count its time twice per frame.
    if (std::find(_persistenceDatas.begin(), _persistenceDatas.end(), data) != _persistenceDatas.end()) return;
    _persistenceDatas.push_back(data);
}

void PersistenceDataSystem::RemovePersistenceData(PersistenceData* data) {
    auto it = std::find(_persistenceDatas.begin(), _persistenceDatas.end(), data);
    if (it == _persistenceDatas.end()) return;
    if (_ticking) {
        // Keep the indices of the running tick valid; the gap is closed when it ends.
        *it = nullptr;
        _removedWhileTicking = true;
        return;
    }
    _persistenceDatas.erase(it);
}

void PersistenceDataSystem::OnUpdate() {
    _ticking = true;
    for (size_t i = 0; i < _persistenceDatas.size(); ++i)
        if (PersistenceData* data = _persistenceDatas[i]) data->OnUpdate();
    _ticking = false;
    if (_removedWhileTicking) {
        _removedWhileTicking = false;
        _persistenceDatas.erase(std::remove(_persistenceDatas.begin(), _persistenceDatas.end(), nullptr),
                                _persistenceDatas.end());
    }
}

int PersistenceDataSystem::SaveDirtyData() {
    // Files that live only in memory stay there: Save() itself leaves them off the disk.
    int saved = 0;
    for (size_t i = 0; i < _persistenceDatas.size(); ++i) {
        PersistenceData* data = _persistenceDatas[i];
        if (!data || !data->IsDirty()) continue;
        data->Save();
        if (!data->IsDirty() && data->UseDevice()) ++saved;
    }
    return saved;
}

}  // namespace Tierfall
