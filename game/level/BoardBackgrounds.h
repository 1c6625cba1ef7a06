// The wall looks of the board, one material list per background skin id.
#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace engine {
class Material;
}

namespace Tierfall {

class BoardBackgrounds {
public:
    using Materials = std::vector<std::shared_ptr<engine::Material>>;

    void Add(int skinId, Materials materials) { _entries.emplace_back(skinId, std::move(materials)); }
    // The materials of that skin; null when it has none.
    const Materials* Find(int skinId) const {
        for (const auto& [id, materials] : _entries)
            if (id == skinId) return &materials;
        return nullptr;
    }
    const Materials* First() const { return _entries.empty() ? nullptr : &_entries.front().second; }

private:
    std::vector<std::pair<int, Materials>> _entries;
};

}  // namespace Tierfall
