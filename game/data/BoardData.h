// The saved board: the last snapshot of the balls on the board in play, kept in "board_data.json" and
// written every few seconds and on quit, so that the board survives a restart.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "game/base/PieceValue.h"
#include "game/data/PersistenceData.h"

namespace Tierfall {

// One saved ball.
struct BoardPieceData {
    int32_t Id = 0;
    Tierfall::PieceValue PieceValue;
    glm::vec3 Position{0.0f};                  // world position minus the board's position
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};  // world rotation (w first in this constructor)
    int32_t State = 0;                          // the ball's logic state as its number
    // Class names of the ball's persistent behaviours, in order; written for reference, never read back.
    std::vector<std::string> Behaviors;

    BoardPieceData() = default;
    BoardPieceData(int32_t pieceId, Tierfall::PieceValue pieceValue, int32_t state, std::vector<std::string> behaviors,
                   glm::vec3 position, glm::quat rotation)
        : Id(pieceId),
          PieceValue(pieceValue),
          Position(position),
          Rotation(rotation),
          State(state),
          Behaviors(std::move(behaviors)) {}

    template <class V>
    void Fields(V& v) {
        v("Id", Id);
        v("PieceValue", PieceValue);
        v("Position", Position);
        v("Rotation", Rotation);
        v("State", State);
        v("Behaviors", Behaviors);
    }
};

class BoardData : public PersistenceDataOf<BoardData> {
public:
    static constexpr const char* DATA_PATH = "board_data.json";
    // The highest value scale a saved ball may have: far beyond any play, and low enough that a ball's tier
    // across scales (ten tiers a scale) and the scales it merges into stay within 32 bits.
    static constexpr int32_t MAX_PIECE_SCALE = 100'000'000;

    std::string DataPath() const override { return DATA_PATH; }

    const std::vector<BoardPieceData>& BoardPiecesData() const { return _boardPiecesData; }
    // Replaces the snapshot with a newly built one and marks the file changed.
    void SetSnapshot(std::vector<BoardPieceData> pieces) {
        _boardPiecesData = std::move(pieces);
        SetDirty();
    }
    // Takes the newly built snapshot in exchange for the old one, whose storage the caller reuses for the next,
    // and marks the file changed.
    void SwapSnapshot(std::vector<BoardPieceData>& pieces) {
        _boardPiecesData.swap(pieces);
        SetDirty();
    }

    template <class V>
    void Fields(V& v) {
        v("_boardPiecesData", _boardPiecesData);
    }

protected:
    void InternalInit() override {}
    void InternalReset() override { _boardPiecesData.clear(); }
    // A saved ball's value is brought within what merges can step: the scale within 1 to MAX_PIECE_SCALE, the
    // value within its scale's lowest value and 2048; the empty value (scale -1) stays. Logged, written back.
    void ReadJson(const engine::Json& object) override;

private:
    std::vector<BoardPieceData> _boardPiecesData;
};

}  // namespace Tierfall
