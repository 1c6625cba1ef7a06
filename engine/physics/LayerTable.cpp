/*
 * Holds the process-wide layer names and the 32 by 32 collision matrix, one bit mask per layer, in
 * a single table built on first use. Setters refuse layers outside 0..31, while reads of the
 * matrix fold them to layer 0 through Clamp. A change to the matrix raises a version, which
 * PhysicsScene compares with its own copy at a sync and then refreshes its pairs. Renaming a layer
 * leaves the version alone, as names play no part in collision.
 */
#include "engine/physics/LayerTable.h"

#include <array>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

struct Table {
    std::array<std::string, LayerTable::kLayerCount> names;
    std::array<uint32_t, LayerTable::kLayerCount> masks;
    uint32_t version = 0;

    Table() { Reset(); }
    void Reset() {
        for (auto& n : names) n.clear();
        names[0] = "Default";
        masks.fill(LayerTable::kAllLayers);
        // Counts on instead of restarting, so a scene holding an older number still sees the reset
        // as a change.
        ++version;
    }
};

Table& GetTable() {
    static Table table;  // main thread only
    return table;
}

bool InRange(int layer) { return layer >= 0 && layer < LayerTable::kLayerCount; }

}  // namespace

void LayerTable::SetLayerName(int layer, std::string_view name) {
    if (!TF_VERIFY(InRange(layer), "LayerTable: layer " + std::to_string(layer) + " is out of range 0..31")) return;
    GetTable().names[static_cast<size_t>(layer)] = std::string(name);
}

const std::string& LayerTable::LayerToName(int layer) {
    static const std::string empty;
    return InRange(layer) ? GetTable().names[static_cast<size_t>(layer)] : empty;
}

int LayerTable::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so without this check an empty name would match the first
    // of them.
    if (name.empty()) return -1;
    const Table& t = GetTable();
    // The lowest slot wins when two share a name.
    for (int i = 0; i < kLayerCount; ++i)
        if (t.names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

uint32_t LayerTable::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view name : names) {
        int layer = NameToLayer(name);
        // Layer names are the program's own constants: an unknown one is a typo or a table not set up yet.
        TF_ASSERT(layer >= 0, "LayerTable::GetMask: no layer is named '" + std::string(name) + "'");
        if (layer < 0) {
            Debug::LogWarning("LayerTable: no layer is named '" + std::string(name) + "'");
            continue;
        }
        mask |= 1u << layer;
    }
    return mask;
}

void LayerTable::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!TF_VERIFY(InRange(a) && InRange(b),
                   "LayerTable: layers " + std::to_string(a) + " and " + std::to_string(b) + " must be in 0..31"))
        return;
    Table& t = GetTable();
    const uint32_t bitA = 1u << a;
    const uint32_t bitB = 1u << b;
    auto& rowA = t.masks[static_cast<size_t>(a)];
    auto& rowB = t.masks[static_cast<size_t>(b)];
    const uint32_t oldA = rowA;
    const uint32_t oldB = rowB;
    // Both rows change together to keep the matrix symmetric: ignoring 3 and 5 clears bit 5 of row
    // 3 and bit 3 of row 5. With a equal to b, both references name one row and the same bit.
    if (ignore) {
        rowA &= ~bitB;
        rowB &= ~bitA;
    } else {
        rowA |= bitB;
        rowB |= bitA;
    }
    if (rowA != oldA || rowB != oldB) ++t.version;
}

bool LayerTable::GetIgnoreLayerCollision(int a, int b) { return !LayersCollide(a, b); }

bool LayerTable::LayersCollide(int a, int b) {
    return (GetTable().masks[static_cast<size_t>(Clamp(a))] >> Clamp(b)) & 1u;
}

uint32_t LayerTable::CollisionMask(int layer) { return GetTable().masks[static_cast<size_t>(Clamp(layer))]; }

void LayerTable::Reset() { GetTable().Reset(); }

uint32_t LayerTable::Version() { return GetTable().version; }

}  // namespace engine
