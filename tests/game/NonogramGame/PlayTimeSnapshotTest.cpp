// Play time across visits, the level's analytics events, and the board's round trip
// through the snapshot files.
#include <gtest/gtest.h>

#include <filesystem>

#include "GameFeature.NonogramGame/GameModel.h"
#include "GameFeature.NonogramGame/NonogramGameEventLogger.h"
#include "GameFeature.NonogramGame/NonogramGameStopwatch.h"
#include "GameFeature.NonogramGame/NonogramRules.h"
#include "GameModels/GameSnapshotIO.h"
#include "GameModels/UserData.h"
#include "GameModels/UserPref.h"
#include "NonogramTestLevels.h"
#include "engine/Core/Paths.h"
#include "engine/Core/PlayerPrefs.h"

using namespace GameFeature::NonogramGame;
using namespace GameBase::Nonogram;
using Core::Second;
using Core::StandardTime;

namespace {

// The two keys differ in both difficulty and index. The event checks read A's index back as LI =
// 7.
const NonogramLevelKey A{NonogramDifficulty::Normal, NonogramLevelIndex{7}};
const NonogramLevelKey B{NonogramDifficulty::Hard, NonogramLevelIndex{3}};

// Pref is a member, so it is constructed before SetUp installs the fresh preference store. The
// test bodies touch it only after that.
class PlayTimeSnapshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::PlayerPrefs::Use(std::make_shared<Engine::PreferenceStore>());
        // The process id gives each running test process its own folder, so TearDown in one cannot
        // delete files another is using. Tests of the same process reuse the name, since each
        // removes the folder when it ends.
        _dir = std::filesystem::temp_directory_path() / ("zel-board-" + std::to_string(::getpid()));
        std::filesystem::create_directories(_dir);
        Engine::Paths::SetCacheFolder(_dir.string());
    }
    void TearDown() override {
        std::filesystem::remove_all(_dir);
    }
    GameModels::UserPref Pref{12345u};
    std::filesystem::path _dir;
};

// There is one stored slot for the play time, shared by all levels and tagged with the level it
// belongs to. The inner scopes end one stopwatch before the next is made, so a new one can learn
// the earlier time only through Pref.
TEST_F(PlayTimeSnapshotTest, PlayTimeContinuesOnReturnAndAnotherLevelOverwritesTheSlot) {
    {
        NonogramGameStopwatch a(Pref.NonogramGame, A);
        a.StartOrResume(StandardTime(1000));
        // Peek reads 1060 - 1000 = 60 without stopping the watch: the stop at 1100 still yields
        // the full 100.
        EXPECT_EQ(a.Peek(StandardTime(1060)).Value(), 60);
        a.StopAndYield(StandardTime(1100));
        a.StopAndYield(StandardTime(1500));  // stopping twice adds nothing
        // The slot packs the level's flat key into the upper 16 bits and the seconds into the
        // lower 16. The key is widened to 32 bits before the shift.
        EXPECT_EQ(Pref.NonogramGame.LastPlayTimeForLevel.Property().Value(), (std::uint32_t{A.Flat()} << 16) | 100u);
    }
    {
        NonogramGameStopwatch a(Pref.NonogramGame, A);
        a.StartOrResume(StandardTime(5000));
        // The second visit begins with the stored 100 s; the time away, up to 5000, is not
        // counted. Ten seconds later Peek gives 100 + 10 = 110.
        EXPECT_EQ(a.GetYieldedTime().Value(), 100);
        EXPECT_EQ(a.Peek(StandardTime(5010)).Value(), 110);
        a.StopAndYield(StandardTime(5020));
    }
    {
        NonogramGameStopwatch b(Pref.NonogramGame, B);
        b.StartOrResume(StandardTime(6000));
        // The slot carries A's key, so B starts from 0. Its stop then writes 5 s under B's key and
        // A's 120 s are lost, which is why A starts from 0 again below.
        EXPECT_EQ(b.GetYieldedTime().Value(), 0);
        b.StopAndYield(StandardTime(6005));
    }
    NonogramGameStopwatch a(Pref.NonogramGame, A);
    a.StartOrResume(StandardTime(7000));
    EXPECT_EQ(a.GetYieldedTime().Value(), 0);
    // A long visit is stored capped; the running stopwatch itself does not cap.
    EXPECT_EQ(a.Peek(StandardTime(7000 + 70000)).Value(), 70000);
    // 70000 does not fit in the 16 bits for seconds, so it is stored as 65535. Without the cap it
    // would wrap to 4464 or spill into the key bits.
    a.StopAndYield(StandardTime(7000 + 70000));
    EXPECT_EQ(Pref.NonogramGame.LastPlayTimeForLevel.Get(A).Value(), 65535);
    a.StartOrResume(StandardTime(80000));
    // Deleting clears the whole slot, key bits included, so the raw value is 0 and not merely A's
    // key with 0 seconds.
    a.StopAndDelete(StandardTime(80001));
    EXPECT_EQ(Pref.NonogramGame.LastPlayTimeForLevel.Property().Value(), 0u);
}

TEST_F(PlayTimeSnapshotTest, LevelEventsCarryTheirParametersInOrder) {
    auto user = GameModels::UserData::CreateNewbie(StandardTime(100));
    MemoryAnalyticsSink sink;
    NonogramGameStopwatch watch(Pref.NonogramGame, A);
    // The 40 s are stored after the watch is constructed but before it starts, so they count only
    // because StartOrResume is what reads the slot.
    Pref.NonogramGame.LastPlayTimeForLevel.Set(A, Second(40));
    watch.StartOrResume(StandardTime(1000));
    // The logger's clock stands still at 1030. While the watch runs, the hint event reports 40 +
    // 30 = 70 s; once it has stopped at 1050, the pause event reports 40 + 50 = 90 s, whatever the
    // clock says.
    NonogramGameEventLogger logger(user, watch, sink, [] { return StandardTime(1030); });
    logger.LogLevelStart(A);
    logger.LogHintUseTried(A, 2);
    watch.StopAndYield(StandardTime(1050));
    logger.LogLevelPaused(A, 3);
    logger.LogExit(A, NonogramGameExitMode::Tower);
    ASSERT_EQ(sink.Events.size(), 4u);
    EXPECT_EQ(sink.Events[0].Name, "NonogramGame_LevelStart");
    EXPECT_EQ(sink.Events[0].ParamNames(),
              (std::vector<std::string>{"LD", "LI", "IsReplay", "IsResume", "G", "P", "MC", "GPT"}));
    EXPECT_EQ(sink.Events[0].Int("LI"), 7);
    EXPECT_EQ(sink.Events[0].Int("IsResume"), 1);
    EXPECT_EQ(sink.Events[0].Int("IsReplay"), 0);
    EXPECT_EQ(sink.Events[1].Int("LevelPlayTime"), 70);
    EXPECT_EQ(sink.Events[2].ParamNames(), (std::vector<std::string>{"LD", "LI", "WrongGuessCount", "LevelPlayTime"}));
    EXPECT_EQ(sink.Events[2].Int("LevelPlayTime"), 90);
    EXPECT_EQ(sink.Events[2].Int("WrongGuessCount"), 3);
    EXPECT_EQ(sink.Events[3].Name, "NonogramGame_Exit");
    EXPECT_EQ(sink.Events[3].ParamNames().back(), "ExitMode");
    // The mode is expected as a plain number, so renumbering the enum would change what the event
    // reports.
    EXPECT_EQ(sink.Events[3].Int("ExitMode"), 3);
}

TEST_F(PlayTimeSnapshotTest, BoardsRoundTripThroughTheSnapshotFileForEachSize) {
    for (int size : {5, 10, 15}) {
        SCOPED_TRACE(size);
        std::vector<std::string> rows(static_cast<std::size_t>(size), std::string(static_cast<std::size_t>(size), '.'));
        // The text rows run from the top, so the diagonal goes from the top left to the bottom
        // right. The extra corner cell gives the top row two cells to fill, at both ends.
        for (int i = 0; i < size; ++i) rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(i)] = '#';
        rows[0][static_cast<std::size_t>(size - 1)] = '#';
        GameModel model(A, NonogramTest::Level(rows));
        FillWhitelist w;
        GameCompleteBlockFlag b;
        NonogramEventBus bus;
        NonogramRules rules(model, w, b, bus, nullptr);
        rules.HandleStroke(FillState::Positive, Stroke({0, size - 1}, LaneDirection::Right, size));  // top row: 2 fills, 1 wrong
        // Cells (1, 0) and (2, 0) are empty in the picture at each size, since the bottom row's
        // only fill is its last cell. These crosses are therefore correct and leave the
        // wrong-guess count at 1.
        rules.HandleStroke(FillState::Negative, Stroke({1, 0}, LaneDirection::Right, 2));
        ASSERT_TRUE(GameModels::GameSnapshotIO::Save(A, model.CreateSnapshot()));
        GameModels::GameSnapshot loaded;
        ASSERT_TRUE(GameModels::GameSnapshotIO::TryLoad(A, loaded));
        EXPECT_EQ(loaded.CalculateBoardSize(), size);
        EXPECT_TRUE(loaded.IsValid(model.LevelData));
        GameModel restored(A, model.LevelData, loaded);
        EXPECT_EQ(NonogramTest::Draw(restored.BoardModel), NonogramTest::Draw(model.BoardModel));
        EXPECT_EQ(restored.WrongGuessCount().Value(), model.WrongGuessCount().Value());
        EXPECT_EQ(restored.WrongGuessCount().Value(), 1);
        // A fresh model's snapshot equals the snapshot made from the level alone.
        GameModel fresh(A, model.LevelData);
        EXPECT_EQ(fresh.CreateSnapshot(), GameModels::GameSnapshot(model.LevelData));
    }
}

}  // namespace
