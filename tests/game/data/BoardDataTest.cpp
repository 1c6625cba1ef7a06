/*
 * Checks that the board file is read, written and recovered correctly. Init loads the pieces,
 * SetSnapshot replaces them and marks the board dirty, and the change reaches the file through
 * ForceSave or once the save delay has run out in game time. Each test has its own data folder,
 * and a second BoardData on the same folder stands for a restart.
 */
#include "game/data/BoardData.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/data/PersistenceDataSystem.h"
#include "game/frame/ServiceLocator.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

using namespace Tierfall;
using engine::LogCapture;
using engine::LogLevel;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

// Has to match the writer's output exactly, in field order, spacing and number format, because a
// test compares the saved file with it. The first piece is turned 30 degrees about z: sin 15° =
// 0.2588 and cos 15° = 0.9659.
constexpr const char* SAMPLE =
    R"({"_boardPiecesData":[{"Id":41,"PieceValue":{"_pieceValueInScale":16,"_pieceScale":1},)"
    R"("Position":{"x":0.52,"y":1.3,"z":0.0},"Rotation":{"x":0.0,"y":0.0,"z":0.2588,"w":0.9659},"State":0,)"
    R"("Behaviors":[]},{"Id":42,"PieceValue":{"_pieceValueInScale":4,"_pieceScale":2},)"
    R"("Position":{"x":-0.1,"y":9.8,"z":0.0},"Rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},"State":1,)"
    R"("Behaviors":["PieceLimitRotationBehavior"]}]})";

class BoardDataTest : public testing_support::EngineFixture {
protected:
    BoardDataTest() {
        Ostrel::ServiceLocator::AddSystem<PersistenceDataSystem>();
        Frames(1);
    }
    std::string File() const { return data.File(BoardData::DATA_PATH); }
    // Constructed before the constructor's body, so the folder is in place when the persistence
    // system is added.
    testsupport::ScopedDataFolder data;
};

}  // namespace

TEST_F(BoardDataTest, SavedBoardReadsBackFieldForField) {
    WriteFile(File(), SAMPLE);
    BoardData board;
    board.Init(5.0f, true);
    ASSERT_EQ(board.BoardPiecesData().size(), 2u);
    const BoardPieceData& rolled = board.BoardPiecesData()[0];
    EXPECT_EQ(rolled.Id, 41);
    EXPECT_EQ(rolled.PieceValue, PieceValue(16, 1));
    EXPECT_FLOAT_EQ(rolled.Position.x, 0.52f);
    EXPECT_FLOAT_EQ(rolled.Rotation.z, 0.2588f);
    EXPECT_FLOAT_EQ(rolled.Rotation.w, 0.9659f);
    const BoardPieceData& held = board.BoardPiecesData()[1];
    // Value 4 at scale 2 reads as "4K", while scale 1 holds plain numbers such as 16 or 2048.
    EXPECT_EQ(held.PieceValue.PieceValueString(), "4K");
    EXPECT_EQ(held.State, 1);
    EXPECT_EQ(held.Behaviors, std::vector<std::string>{"PieceLimitRotationBehavior"});

    // Written again as it was read.
    board.ForceSave();
    // Floats must print in the short form they had, 0.52 and not the longer expansion of the
    // nearest float.
    EXPECT_EQ(ReadFile(File()), SAMPLE);
}

TEST_F(BoardDataTest, SnapshotIsWrittenAfterTheSaveDelayAndSurvivesARestart) {
    {
        BoardData board;
        board.Init(5.0f, true);
        // The coordinates and quaternion parts are exact in binary, so the checks after the
        // restart can use plain equality.
        board.SetSnapshot({BoardPieceData(7, PieceValue(2048, 1), 4, {}, {1.5f, -0.25f, 0.0f},
                                          glm::quat(0.5f, 0.5f, 0.5f, 0.5f))});
        EXPECT_TRUE(board.IsDirty());
        Seconds(5);
        EXPECT_FALSE(board.IsDirty());
    }
    // The first board is gone by now, so what this one holds comes from the file.
    BoardData board;
    board.Init(5.0f, true);
    ASSERT_EQ(board.BoardPiecesData().size(), 1u);
    const BoardPieceData& piece = board.BoardPiecesData()[0];
    EXPECT_EQ(piece.Id, 7);
    EXPECT_EQ(piece.PieceValue, PieceValue(2048, 1));
    EXPECT_EQ(piece.State, 4);
    EXPECT_EQ(piece.Position, glm::vec3(1.5f, -0.25f, 0.0f));
    EXPECT_EQ(piece.Rotation, glm::quat(0.5f, 0.5f, 0.5f, 0.5f));
}

TEST_F(BoardDataTest, GarbageBoardFileGivesAnEmptyBoardAndALogLine) {
    // In turn: no JSON at all, a list of the wrong type, and a list whose second element is no
    // object. The last shows that one bad element drops the whole board, the first piece included.
    const char* texts[] = {
        "\x01\x02 not json",
        R"({"_boardPiecesData":"balls"})",
        R"({"_boardPiecesData":[{"Id":1},"two"]})",
    };
    for (const char* text : texts) {
        WriteFile(File(), text);
        LogCapture log;
        BoardData board;
        board.Init(5.0f, true);
        EXPECT_TRUE(board.BoardPiecesData().empty()) << text;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "board_data.json")) << text;
    }
}
