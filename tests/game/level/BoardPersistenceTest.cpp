/*
 * Checks which balls of a board are saved, how they come back after a restart and when changed
 * files are written. The session's driver records the board into the player data at each physics
 * step; Restart() sends the quit, drops the session with its world and builds a new one on the
 * same folder. Balls on the board then return through RestoreSavedPieces, while the shooter takes
 * back its own on its first load. The snapshot tests call Take themselves and run no frame
 * afterwards, so the driver cannot overwrite what they check.
 */
#include "game/level/BoardPersistenceManager.h"

#include <algorithm>
#include <map>

#include "LevelFixture.h"
#include "engine/core/Log.h"
#include "game/shooter/Shooter.h"

namespace {

using Tierfall::BoardData;
using Tierfall::BoardPieceData;
using Tierfall::BoardSnapshot;
using Tierfall::Level;
using Tierfall::LevelData;
using Tierfall::Piece;
using S = Tierfall::PieceLogic::States;

class BoardPersistenceTest : public level_test::LevelFixture {};

// Plain copies of what a ball was, since the Piece itself is destroyed with its world at the
// restart.
struct SavedBall {
    int tier;
    glm::vec3 position;
};

TEST_F(BoardPersistenceTest, SnapshotRestoresTheSameBallsAndTheShootersBallAfterARestart) {
    std::map<int32_t, SavedBall> before;
    int32_t shooterId = 0;
    int shooterTier = 0;
    {
        // The inner block ends the use of this session: Restart() destroys it, so `s` and `level`
        // would dangle afterwards. Only the values copied into the outer variables cross over.
        auto& s = Start();
        Level* level = s.Generate(1, LevelData(1, 5), true);
        level->StartLevel(true, s.persistence, {});
        ASSERT_TRUE(RunUntil([&] { return level->GetShooter()->CanDoAction(); }, 2.0));
        // The three balls differ in tier, so a mix-up of identities after the restart shows in the
        // tier check as well as in the positions.
        s.Ball(3, {-2.0f, 0.7f, 0.0f});
        s.Ball(2, {1.0f, 0.6f, 0.0f});
        s.Ball(4, {2.5f, 3.0f, 0.0f});
        Frames(150);  // the balls fall and settle; the snapshot follows every step
        // The shooter's ball is kept apart from the others because it comes back by another way
        // and is not among the restored pieces.
        for (const auto& ref : s.manager->GetPieces()) {
            const Piece* piece = ref.Get();
            if (piece->IsInShooter()) {
                shooterId = piece->PieceId();
                shooterTier = piece->PieceValue()->GetTierGlobal();
            } else {
                before[piece->PieceId()] = {piece->PieceValue()->GetTierGlobal(), piece->GetTransform().Position()};
            }
        }
        ASSERT_EQ(before.size(), 3u);
        // 0 is the starting value, so it would mean that no ball was found in the shooter.
        ASSERT_NE(shooterId, 0);
        // Quitting inside the save delay: Restart() sends the quit, which writes the board at once.
    }

    auto& s = Restart();
    Frames(1);
    // Three balls on the board plus the one in the shooter. The frame before this ran without a
    // level, and the saved balls must outlast it.
    ASSERT_EQ(s.persistence->BallsCount(), 4);
    const std::optional<BoardPieceData> inShooter = s.persistence->BallInShooter();
    ASSERT_TRUE(inShooter.has_value());
    EXPECT_EQ(inShooter->Id, shooterId);
    EXPECT_EQ(inShooter->PieceValue.GetTierGlobal(), shooterTier);

    Level* level = s.Generate(1, LevelData(1, 5), true);
    // Returns 3 of the 4 saved balls, leaving out the shooter's. No frame runs before the
    // positions are compared, so physics cannot have moved the balls yet.
    const std::vector<Piece*> restored = s.persistence->RestoreSavedPieces(level->GetLevelPos(), level->Target());
    ASSERT_EQ(restored.size(), before.size());
    for (const Piece* piece : restored) {
        auto it = before.find(piece->PieceId());
        ASSERT_NE(it, before.end()) << "identity kept";
        EXPECT_EQ(piece->PieceValue()->GetTierGlobal(), it->second.tier);
        EXPECT_LT(glm::distance(piece->GetTransform().Position(), it->second.position), 0.01f);
    }

    // The shooter's first load takes the saved ball.
    level->StartLevel(true, s.persistence, {});
    ASSERT_TRUE(RunUntil([&] { return level->GetShooter()->CanDoAction(); }, 2.0));
    EXPECT_EQ(level->GetShooter()->PieceInShooter()->PieceId(), shooterId);
    EXPECT_EQ(level->GetShooter()->PieceInShooter()->PieceValue()->GetTierGlobal(), shooterTier);
}

// A ball above the board's target cannot come from play (a merge reaches the target first). Restored as it
// was, it would win the board and every board after it without the player shooting once.
TEST_F(BoardPersistenceTest, SavedBallAboveTheTargetComesBackAsTheTarget) {
    {
        auto& s = Start();
        // This board is generated with a larger LevelData than the one after the restart, so that
        // a tier 14 ball can lie on it and be saved. The later board's target must be lower, which
        // the ASSERT on targetTier makes sure of.
        Level* level = s.Generate(1, LevelData(1, 15), true);
        level->StartLevel(true, s.persistence, {});
        ASSERT_TRUE(RunUntil([&] { return level->GetShooter()->CanDoAction(); }, 2.0));
        s.Ball(14, {-2.0f, 0.7f, 0.0f});
        s.Ball(3, {1.0f, 0.6f, 0.0f});
        Frames(150);
    }
    auto& s = Restart();
    Frames(1);
    Level* level = s.Generate(1, LevelData(1, 5), true);
    const int targetTier = level->Target().GetTierGlobal();
    ASSERT_LT(targetTier, 14);
    std::vector<int> tiers;
    for (const Piece* piece : s.persistence->RestoreSavedPieces(level->GetLevelPos(), level->Target()))
        tiers.push_back(piece->PieceValue()->GetTierGlobal());
    // Sorted so that the order of restoring does not matter. The expected list is written in
    // ascending order, which holds as long as the target is not below tier 3.
    std::sort(tiers.begin(), tiers.end());
    EXPECT_EQ(tiers, (std::vector<int>{3, targetTier}));
}

TEST_F(BoardPersistenceTest, SnapshotKeepsOnlyTheBallsInsideTheBoard) {
    auto& s = Start();
    Level* first = s.Generate(1, LevelData(1, 4), true);
    Level* second = s.Generate(2, LevelData(1, 4), false);
    Frames(1);
    BoardData& board = s.playerData->BoardData();
    // A snapshot of the test's own, apart from the one in the persistence manager. Both write to
    // the same BoardData, so running a frame inside the loop would let the driver interfere.
    BoardSnapshot snapshot;
    const float size = first->LevelSize();
    const float shooterY = first->ShooterPosY();

    struct Case {
        const char* what;
        const Level* level;
        float y;  // relative to the board
        bool saved;
    };
    // The cases close in on the limits from both sides. With a shooter at 11, a ball at 15.9 is
    // saved and one at 16.2 is not; at the bottom, 0.05 is in and -0.2 is out.
    const Case cases[] = {
        {"on the first board's floor", first, 0.05f, true},
        {"fallen into the first board's hole", first, -0.2f, false},
        {"just under 5 above the shooter", first, shooterY + 4.9f, true},
        {"more than 5 above the shooter", first, shooterY + 5.2f, false},
        {"on the second board's floor", second, 0.05f, true},
        {"still in the board above the second", second, size + 0.5f, false},
        {"under the second board's floor", second, -0.5f, false},
    };
    for (const Case& c : cases) {
        Piece* ball = s.Ball(2, c.level->GetLevelPos() + glm::vec3(0.0f, c.y, 0.0f));
        // The ball stands at a world position, while the shooter's position is given relative to
        // the board. The ball must end up either in the saved data or in the outside map, not in
        // both.
        snapshot.Take(board, {ball}, c.level->GetLevelPos(), {0.0f, c.level->ShooterPosY(), 0.0f},
                      c.level->LevelSize());
        EXPECT_EQ(board.BoardPiecesData().size(), c.saved ? 1u : 0u) << c.what;
        EXPECT_EQ(snapshot.PiecesOutSideMap().size(), c.saved ? 0u : 1u) << c.what;
        if (c.saved) {
            // Saved positions are relative to the board: a ball on the second board's floor is
            // stored at 0.05 too, wherever that board lies in the world.
            EXPECT_NEAR(board.BoardPiecesData()[0].Position.y, c.y, 1e-4f) << c.what;
            // Board ids count from 0, so boards generated as number 1 and 2 give 0 and 1.
            EXPECT_EQ(ball->BoardId(), c.level == first ? 0 : 1) << c.what;
        }
        EXPECT_TRUE(board.IsDirty());
        s.manager->DestroyPiece(ball, false, false, 0.0f);
    }
}

TEST_F(BoardPersistenceTest, RestIsJudgedFromTheSnapshotAndTheBallsOutside) {
    auto& s = Start();
    Level* first = s.Generate(1, LevelData(1, 4), true);
    Frames(1);
    BoardData& board = s.playerData->BoardData();
    // Replaces the driver's recording with a chosen list of balls. As no frame follows, the balls
    // stay where they were put and one placed in mid-air does not fall.
    auto snapshot = [&](std::vector<engine::ObjRef<Piece>> balls) {
        s.persistence->Snapshot().Take(board, balls, first->GetLevelPos(), {0.0f, first->ShooterPosY(), 0.0f},
                                       first->LevelSize());
    };
    snapshot({});
    EXPECT_FALSE(s.persistence->BoardIsNotSleeping()) << "nothing anywhere: asleep";
    // At -3 it lies under the floor and is kept out of the saved data. It keeps the board awake
    // only while no ball is saved; the idle ball added next outweighs it.
    Piece* outside = s.Ball(2, {0.0f, -3.0f, 0.0f});
    snapshot({outside});
    EXPECT_TRUE(s.persistence->BoardIsNotSleeping()) << "nothing saved but a ball outside";
    Piece* resting = s.Ball(2, {1.0f, 0.6f, 0.0f});
    snapshot({resting, outside});
    EXPECT_FALSE(s.persistence->BoardIsNotSleeping()) << "an idle ball inside";
    // The ball's changed state has to count in the very next snapshot, even though its position is
    // still the same.
    resting->GoToNextLevel(-100.0f);
    snapshot({resting, outside});
    EXPECT_TRUE(s.persistence->BoardIsNotSleeping()) << "a ball on its way to the next board";
    EXPECT_TRUE(s.persistence->BoardPieceInIdle().size() == 1u);
}

TEST_F(BoardPersistenceTest, GarbageBoardFileGivesAnEmptyBoard) {
    // Valid JSON with the wrong shapes: a text as Id, a list as State, and a bare number where a
    // ball should be. It has to be in the folder before Start(), which sets up the player data.
    testsupport::WriteFile(data.File(BoardData::DATA_PATH), R"({"_boardPiecesData":[{"Id":"x","State":[]}, 7]})");
    auto& s = Start();
    Level* level = s.Generate(1, LevelData(1, 4), true);
    EXPECT_EQ(s.persistence->BallsCount(), 0);
    EXPECT_FALSE(s.persistence->BallInShooter().has_value());
    EXPECT_TRUE(s.persistence->RestoreSavedPieces(level->GetLevelPos(), level->Target()).empty());
    EXPECT_TRUE(s.manager->GetPieces().empty());
}

// A changed file is written at once, inside its save delay, when the application quits, goes to the
// background or loses focus; coming back does not write.
TEST_F(BoardPersistenceTest, DirtyFilesAreSavedOnQuitPauseAndFocusLoss) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*send)(engine::World&);
        bool saves;
    };
    const Case cases[] = {
        {"quit", [](engine::World& w) { w.SendApplicationQuit(); }, true},
        {"pause", [](engine::World& w) { w.SendApplicationPause(true); }, true},
        {"focus lost", [](engine::World& w) { w.SendApplicationFocus(false); }, true},
        {"resume", [](engine::World& w) { w.SendApplicationPause(false); }, false},
        {"focus back", [](engine::World& w) { w.SendApplicationFocus(true); }, false},
    };
    auto& s = Start();
    Frames(1);
    Tierfall::PlayerProgressionData& progression = s.playerData->PlayerProgressionData();
    const std::string file = data.File(Tierfall::PlayerProgressionData::DATA_PATH);
    // A running total, so each case looks for a number the file does not hold yet: 7, 14, 21, 28,
    // 35. With a constant score, text left by an earlier case would look like a fresh save.
    int score = 0;
    for (const Case& c : cases) {
        progression.AddScore(7);
        score += 7;
        ASSERT_TRUE(progression.IsDirty());
        c.send(*world);
        // No frame runs after the message, so the save delay cannot run out and write the file by
        // itself.
        EXPECT_EQ(!progression.IsDirty(), c.saves) << c.what;
        const std::string text = testsupport::ReadFile(file);
        EXPECT_EQ(text.find("\"_totalScore\":" + std::to_string(score)) != std::string::npos, c.saves) << c.what;
        progression.ForceSave();  // the next case starts from a clean file
    }
}

}  // namespace
