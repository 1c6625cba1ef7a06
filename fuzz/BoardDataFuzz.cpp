// The saved board: every saved ball must have a finite place and turn, since the board is rebuilt from them, and
// its value must take the steps of play: its look looked up, merged into the next value, scored by its tier.
#include <cmath>

#include "fuzz/PersistedFileFuzz.h"
#include "game/board/render/PieceRenderData.h"
#include "game/data/BoardData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzPersistedFile<Tierfall::BoardData>(
        data, size,
        [](Tierfall::BoardData& board) {
            for (const Tierfall::BoardPieceData& piece : board.BoardPiecesData()) {
                for (int i = 0; i < 3; ++i)
                    FUZZ_CHECK(std::isfinite(piece.Position[i]), "a ball's position is not finite");
                for (int i = 0; i < 4; ++i)
                    FUZZ_CHECK(std::isfinite(piece.Rotation[i]), "a ball's rotation is not finite");
            }
        },
        [](Tierfall::BoardData& board) {
            static const Tierfall::PiecesRenderData looks = [] {
                Tierfall::PiecesRenderData made;
                made._rendersData.resize(12);
                made._2048RendersData.resize(3);
                return made;
            }();
            for (const Tierfall::BoardPieceData& piece : board.BoardPiecesData()) {
                const Tierfall::PieceValue value = piece.PieceValue;
                if (value.GetTierGlobal() == -1) continue;  // the restore drops the empty value
                FUZZ_CHECK(looks.GetRenderData(value) != nullptr, "a saved ball has no look");
                const Tierfall::PieceValue merged = Tierfall::PieceValue::GetNext(value);
                FUZZ_CHECK(merged > value, "a saved ball merges into a value that is not higher");
                FUZZ_CHECK(looks.GetRenderData(merged) != nullptr, "a merged ball has no look");
                FUZZ_CHECK((value + 1).GetTierGlobal() >= 1, "a saved ball's next tier is not a tier");
            }
        });
    return 0;
}
