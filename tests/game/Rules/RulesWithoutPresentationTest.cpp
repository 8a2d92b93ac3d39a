// The board data, the player record, the transactions and the save format together in
// a program that links no presentation library and no SDL (see CMakeLists.txt): a
// level is read from its built-in picture, won through a transaction, and the record
// written to a save buffer and read back.
#include <gtest/gtest.h>

#include "GameData/NonogramLevelLoader.h"
#include "GameServices/Commands.h"
#include "game/Transactions/TransactionsFixture.h"

namespace {

using GameBase::Nonogram::NonogramDifficulty;
using GameBase::Nonogram::NonogramLevelIndex;
using GameBase::Nonogram::NonogramLevelKey;

class RulesWithoutPresentationTest : public TransactionsTest::RecordFixture {};

TEST_F(RulesWithoutPresentationTest, ALevelIsLoadedWonSavedAndReadBack) {
    // The first level of the first theme, decoded from its picture.
    const GameBase::Nonogram::NonogramThemeLevelKey nature01{static_cast<GameBase::Nonogram::NonogramThemeKey>(1),
                                                             GameBase::Nonogram::NonogramThemeLevel::First};
    GameData::NonogramLevelLoader::LevelTexture texture;
    const auto level = GameData::NonogramLevelLoader::CreateNormalLevelData(nature01, texture);
    EXPECT_TRUE(level.Size == 5 || level.Size == 10 || level.Size == 15) << int(level.Size);

    const NonogramLevelKey first{NonogramDifficulty::Normal, NonogramLevelIndex::First};
    ASSERT_TRUE(Tx->BeginNonogramWin(first, 3, Core::Second(42)));
    Tx->End();
    EXPECT_TRUE(Flag->IsDirty);
    ASSERT_TRUE(Data->NonogramNormalModeResultRepo->IsCompleted(NonogramLevelIndex::First));

    const auto back = GameModels::UserData::CreateV10(Data->Flat());
    EXPECT_TRUE(back->NonogramNormalModeResultRepo->IsCompleted(NonogramLevelIndex::First));
    EXPECT_EQ(back->NonogramNormalModeResultRepo->GetStarCount(NonogramLevelIndex::First), 3);
}

}  // namespace
