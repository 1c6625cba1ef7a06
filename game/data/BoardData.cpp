/*
 * Reads the saved balls and then corrects each value that lies outside the playable range, noting
 * a repair for each ball it changes.
 */
#include "game/data/BoardData.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace Tierfall {

void BoardData::ReadJson(const engine::Json& object) {
    PersistenceDataOf<BoardData>::ReadJson(object);
    for (BoardPieceData& piece : _boardPiecesData) {
        // A copy, so that the warning can still show the numbers as read after the ball's value is
        // replaced.
        const Tierfall::PieceValue read = piece.PieceValue;
        if (read.PieceScale() == -1) continue;  // the empty value of a booster ball
        const int32_t scale = std::clamp(read.PieceScale(), int32_t{1}, MAX_PIECE_SCALE);
        // 2 is the lowest value of the first scale, 4 of every later one.
        const int32_t lowest = scale == 1 ? 2 : 4;
        // The lower bound follows the corrected scale: value 1 at scale 0 becomes 2 at scale 1,
        // while value 1 at scale 3 becomes 4.
        const int32_t value = std::clamp(read.PieceValueInScale(), lowest, int32_t{2048});
        if (scale == read.PieceScale() && value == read.PieceValueInScale()) continue;
        piece.PieceValue = Tierfall::PieceValue(value, scale);
        engine::Debug::LogWarning(std::string(DATA_PATH) + ": ball " + std::to_string(piece.Id) + " has the value (" +
                                  std::to_string(read.PieceValueInScale()) + ", scale " +
                                  std::to_string(read.PieceScale()) + "), out of range; read as " +
                                  piece.PieceValue.PieceValueString());
        NoteRepaired();
    }
}

}  // namespace Tierfall
