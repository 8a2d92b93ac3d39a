// The compressed save text of a real record: round trips and refusals.
#include <gtest/gtest.h>

#include "Core/Exceptions.h"
#include "GameModels/UserDataFormatException.h"
#include "GameServices/UserDataCompressor.h"
#include "TransactionsFixture.h"

using GameServices::UserDataCompressor;

namespace {
// Adds nothing to RecordFixture, which supplies Data and Now(); the subclass only gives these
// tests a suite name of their own.
class UserDataCompressorTest : public TransactionsTest::RecordFixture {};
}  // namespace

TEST_F(UserDataCompressorTest, TheTextReadsBackAsTheSameRecord) {
    Data->Wallet->PlusGold(GameBase::Gold(321));
    Data->CatRepo->Add(GameModels::CatModel::CreateNewlyMovedIn(GameBase::CatType::Rock, Now()));
    Data->NotiBadgeRegistry->Mark(GameModels::NotiBadgeId(GameModels::NotiBadgeCategory::NewShard, 1));

    // Taken after the three changes above, so the gold, the cat and the badge must survive both
    // the binary and the base64 route.
    const std::vector<std::uint8_t> flat = Data->Flat();
    EXPECT_EQ(UserDataCompressor::DecompressToBuffer(UserDataCompressor::Compress(*Data)), flat);

    const std::string text = UserDataCompressor::CompressToBase64(*Data);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(UserDataCompressor::DecompressFromBase64ToBuffer(text), flat);
    const auto back = UserDataCompressor::DecompressFromBase64(text);
    // The parts are compared by value through their pointers, because back is a separate object
    // with its own parts.
    EXPECT_EQ(back->SaveId, Data->SaveId);
    EXPECT_EQ(*back->Wallet, *Data->Wallet);
    EXPECT_EQ(*back->CatRepo, *Data->CatRepo);
    EXPECT_EQ(*back->NotiBadgeRegistry, *Data->NotiBadgeRegistry);
    EXPECT_EQ(back->Flat(), flat);
}

TEST_F(UserDataCompressorTest, WhatIsNotACompressedSaveIsRefused) {
    const std::vector<std::uint8_t> garbage = {1, 2, 3, 4, 5};
    // The same five bytes are refused in two ways: the buffer form returns an empty vector, which
    // its callers must check for, and the record form throws.
    EXPECT_TRUE(UserDataCompressor::DecompressToBuffer(garbage).empty());
    EXPECT_THROW(UserDataCompressor::Decompress(garbage), GameModels::UserDataFormatException);
    EXPECT_THROW(UserDataCompressor::DecompressFromBase64("not base64!"), Core::FormatException);
    // A brotli stream of something that is not a save.
    const auto notASave = GameServices::SaveCompression::Compress(std::vector<std::uint8_t>{0, 0, 0, 0, 99});
    // Decompression succeeds here, so the refusal has to come from reading the bytes as a record.
    EXPECT_THROW(UserDataCompressor::Decompress(notASave), GameModels::UserDataFormatException);
}
