// The physics and rendering layers by name and number, and the project's collision matrix for them.
#pragma once

namespace Tierfall {

struct Layers {
    static constexpr const char* DEFAULT = "Default";
    static constexpr const char* TRANSPARENT_FX = "TransparentFX";
    static constexpr const char* IGNORE_RAYCAST = "Ignore Raycast";
    static constexpr const char* WATER = "Water";
    static constexpr const char* UI = "UI";
    static constexpr const char* PROJECT = "Project";
    static constexpr const char* WALL = "Wall";
    static constexpr const char* BORDER = "Border";
    static constexpr const char* PIECE_MERGER = "PieceMerger";
    static constexpr const char* PIECE_SHOOTER = "PieceShooter";
    static constexpr const char* SIMULATE = "Simulate";
    static constexpr const char* DEATH_ZONE = "DeathZone";
    static constexpr const char* PIIECE_DEATH_COLLIDER = "PiieceDeathCollider";  // spelled so
    static constexpr const char* PIECE = "Piece";
    static constexpr const char* PIECE_MERGING = "PieceMerging";
    static constexpr const char* BORDER_WALL = "BorderWall";

    static constexpr int DEFAULT_INT = 0;
    static constexpr int TRANSPARENT_FX_INT = 1;
    static constexpr int IGNORE_RAYCAST_INT = 2;
    static constexpr int WATER_INT = 4;
    static constexpr int UI_INT = 5;
    static constexpr int PROJECT_INT = 8;
    static constexpr int WALL_INT = 9;
    static constexpr int BORDER_INT = 10;
    static constexpr int PIECE_MERGER_INT = 11;
    static constexpr int PIECE_SHOOTER_INT = 12;
    static constexpr int SIMULATE_INT = 13;
    static constexpr int DEATH_ZONE_INT = 14;
    static constexpr int PIIECE_DEATH_COLLIDER_INT = 15;
    static constexpr int PIECE_INT = 16;
    static constexpr int PIECE_MERGING_INT = 17;
    static constexpr int BORDER_WALL_INT = 18;

    // Names every layer above in the engine's layer table and sets which of them collide:
    // the death areas see only the balls' death colliders (and those nothing else), a ball in the shooter
    // does not touch another one, and a merging ball touches no other ball.
    static void ApplyProjectSettings();
};

}  // namespace Tierfall
