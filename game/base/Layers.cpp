/*
 * Names the project's layers in the engine's table, then sets which pairs of them collide. The
 * death layers are handled in one pass over the whole table, the ball layers pair by pair
 * afterwards; pairs not touched here keep the setting they had.
 */
#include "game/base/Layers.h"

#include "engine/physics/LayerTable.h"

namespace Tierfall {

void Layers::ApplyProjectSettings() {
    using engine::LayerTable;
    const struct {
        int layer;
        const char* name;
    } names[] = {
        {DEFAULT_INT, DEFAULT},
        {TRANSPARENT_FX_INT, TRANSPARENT_FX},
        {IGNORE_RAYCAST_INT, IGNORE_RAYCAST},
        {WATER_INT, WATER},
        {UI_INT, UI},
        {PROJECT_INT, PROJECT},
        {WALL_INT, WALL},
        {BORDER_INT, BORDER},
        {PIECE_MERGER_INT, PIECE_MERGER},
        {PIECE_SHOOTER_INT, PIECE_SHOOTER},
        {SIMULATE_INT, SIMULATE},
        {DEATH_ZONE_INT, DEATH_ZONE},
        {PIIECE_DEATH_COLLIDER_INT, PIIECE_DEATH_COLLIDER},
        {PIECE_INT, PIECE},
        {PIECE_MERGING_INT, PIECE_MERGING},
        {BORDER_WALL_INT, BORDER_WALL},
    };
    for (const auto& entry : names) LayerTable::SetLayerName(entry.layer, entry.name);

    for (int other = 0; other < LayerTable::kLayerCount; ++other) {
        const bool deathPair = other == DEATH_ZONE_INT || other == PIIECE_DEATH_COLLIDER_INT;
        LayerTable::IgnoreLayerCollision(DEATH_ZONE_INT, other, other != PIIECE_DEATH_COLLIDER_INT);
        // The collider's pairs with the two death layers are left out here, so the one pair that
        // must collide is not set to ignore.
        if (!deathPair) LayerTable::IgnoreLayerCollision(PIIECE_DEATH_COLLIDER_INT, other, true);
    }
    // The loop passes over the collider's pair with itself, so it is switched off here.
    LayerTable::IgnoreLayerCollision(PIIECE_DEATH_COLLIDER_INT, PIIECE_DEATH_COLLIDER_INT, true);
    LayerTable::IgnoreLayerCollision(PIECE_SHOOTER_INT, PIECE_SHOOTER_INT, true);
    LayerTable::IgnoreLayerCollision(PIECE_MERGING_INT, PIECE_INT, true);
    LayerTable::IgnoreLayerCollision(PIECE_MERGING_INT, PIECE_MERGING_INT, true);
    LayerTable::IgnoreLayerCollision(PIECE_MERGING_INT, PIECE_SHOOTER_INT, true);
}

}  // namespace Tierfall
