// The saved board: every saved ball must have a finite place and turn, since the board is rebuilt from them.
#include <cmath>

#include "fuzz/PersistedFileFuzz.h"
#include "game/data/BoardData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzPersistedFile<Tierfall::BoardData>(data, size, [](Tierfall::BoardData& board) {
        for (const Tierfall::BoardPieceData& piece : board.BoardPiecesData()) {
            for (int i = 0; i < 3; ++i) FUZZ_CHECK(std::isfinite(piece.Position[i]), "a ball's position is not finite");
            for (int i = 0; i < 4; ++i) FUZZ_CHECK(std::isfinite(piece.Rotation[i]), "a ball's rotation is not finite");
        }
    });
    return 0;
}
