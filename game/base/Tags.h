// The object tags of the game; the board code tests "Piece", "Border" and "PieceDeathCollider".
#pragma once

namespace Tierfall {

// Gives the tag texts one constant each, as C strings, so a test must compare their text and not
// the pointers.
struct Tags {
    static constexpr const char* UNTAGGED = "Untagged";
    static constexpr const char* RESPAWN = "Respawn";
    static constexpr const char* FINISH = "Finish";
    static constexpr const char* EDITOR_ONLY = "EditorOnly";
    static constexpr const char* MAIN_CAMERA = "MainCamera";
    static constexpr const char* PLAYER = "Player";
    static constexpr const char* GAME_CONTROLLER = "GameController";
    static constexpr const char* BALL = "Ball";
    static constexpr const char* SPAWN_BALL = "SpawnBall";
    static constexpr const char* FLOOR = "Floor";
    // The tag is spelled with a single "i", unlike the layer name "PiieceDeathCollider" in Layers,
    // so neither string can be used for the other.
    static constexpr const char* PIECE_DEATH_COLLIDER = "PieceDeathCollider";
    static constexpr const char* PIECE = "Piece";
    static constexpr const char* BORDER = "Border";
    static constexpr const char* PIECE_MERGER = "PieceMerger";
    static constexpr const char* BORDER_TOP = "BorderTop";
};

}  // namespace Tierfall
