// Writing the record as a version-10 buffer and reading it back.
#include <gtest/gtest.h>

#include "FlatBufGen/SaveBufferVerifier.h"
#include "GameModels/UserData.h"
#include "SaveFixtures.h"
#include "SaveTestSupport.h"
#include "engine/Core/FrameLoop.h"

namespace {

using namespace GameModels;
using FlatBufGen::UserDataV10;

// Verifies before giving access, and returns a pointer into the caller's bytes, which must outlive
// it. A fatal assertion cannot be used in a function that returns a value, so callers assert on
// null themselves before reading fields.
const UserDataV10* Root(const std::vector<std::uint8_t>& bytes) {
    std::string reason;
    const auto* root = FlatBufGen::VerifySaveBuffer<UserDataV10>(bytes, reason);
    EXPECT_NE(root, nullptr) << reason;
    return root;
}

// Measures from the start of the buffer to the first element, past the length field, so the result
// does not depend on where the vector's memory happens to lie. The table vector must belong to the
// same buffer.
template <class V>
std::size_t OffsetOfElements(const std::vector<std::uint8_t>& bytes, const V* v) {
    return static_cast<std::size_t>(v->Data() - bytes.data());
}

TEST(UserDataRoundTripTest, AFullRecordReadsBackPartForPart) {
    const auto record = SaveTestSupport::FullRecord();
    const auto bytes = record->Flat();

    EXPECT_EQ(bytes.back(), UserData::CurrentSchemaVersion);
    EXPECT_EQ(UserData::GetSchemaVersion(bytes), 10);
    // FlatBuffers writes from the end towards the front, so offsets counted from the start are
    // aligned only when the total length is aligned too.
    EXPECT_EQ(bytes.size() % 8, 0u);

    const auto back = UserData::CreateV10(bytes);
    SaveTestSupport::ExpectSameParts(*record, *back);
    // Play time moves with the frame loop, and no frame is stepped in this test, so the value
    // stored by Flat still equals the one calculated now. The byte comparison at the end depends
    // on this as well.
    EXPECT_EQ(back->PlayTimeOnStartup, record->CalculatePlayTime());
    EXPECT_EQ(back->TowerLevel(), record->TowerLevel());
    // A fixed number, because comparing the two records alone would pass if both were wrong in the
    // same way.
    EXPECT_EQ(back->TowerStorey(), 15);
    // Writing the record read back gives the same bytes.
    EXPECT_EQ(back->Flat(), bytes);
}

TEST(UserDataRoundTripTest, VectorsStartAtTheirElementAlignment) {
    const auto bytes = SaveTestSupport::FullRecord()->Flat();
    const auto* root = Root(bytes);
    ASSERT_NE(root, nullptr);
    // Cats and interior unlocks hold 64-bit values and need 8; reserved records and level results
    // are checked for 4.
    EXPECT_EQ(OffsetOfElements(bytes, root->CatModel_()) % 8, 0u);
    EXPECT_EQ(OffsetOfElements(bytes, root->InteriorUnlock()) % 8, 0u);
    EXPECT_EQ(OffsetOfElements(bytes, root->Reserved()) % 4, 0u);
    EXPECT_EQ(OffsetOfElements(bytes, root->NonogramNormalModeResult()) % 4, 0u);
    // Each vector's length stands right before its first element.
    EXPECT_EQ(flatbuffers::ReadScalar<std::uint32_t>(root->CatModel_()->Data() - 4), 15u);
    // Any padding must come before the length, not between it and the elements, so an 8-aligned
    // vector has its length at an offset of 4 modulo 8.
    EXPECT_EQ(flatbuffers::ReadScalar<std::uint32_t>(root->Reserved()->Data() - 4), 2u);
}

TEST(UserDataRoundTripTest, ZeroScalarsAreAbsentAndEveryVectorIsPresent) {
    // A new record with every zero-able scalar at zero.
    const auto record = UserData::CreateNewbie(Core::StandardTime(70'000'000u));
    // FlatBuffers leaves out a scalar that equals its default of 0, so a nonzero save id would put
    // its slot into the table and fail the check below.
    record->SaveId = 0;
    *record->TowerSkinInven = TowerSkinInven(0u);
    *record->NonogramSkinInven = NonogramSkinInven(0u);
    *record->FlagList = FlagList(std::uint8_t{0});
    const auto bytes = record->Flat();
    const auto* root = Root(bytes);
    ASSERT_NE(root, nullptr);
    const auto* table = reinterpret_cast<const flatbuffers::Table*>(root);

    // A vtable starts with two 16-bit sizes, followed by one 16-bit entry per field, so slot 0 is
    // at 4 and slot 21 at 4 + 2 * 21 = 46. These slots are the scalars.
    for (int slot : {0, 1, 2, 3, 13, 14, 19, 21})
        EXPECT_FALSE(table->CheckField(static_cast<flatbuffers::voffset_t>(4 + 2 * slot))) << slot;
    // The slots of the inline structs, which are stored even when all their fields are zero.
    for (int slot : {4, 5, 7, 9, 10, 16, 20})
        EXPECT_TRUE(table->CheckField(static_cast<flatbuffers::voffset_t>(4 + 2 * slot))) << slot;
    // The slots of the vectors. An empty vector is still written with length 0, so a reader finds
    // a pointer and not null.
    for (int slot : {6, 8, 11, 12, 15, 17, 18, 22})
        EXPECT_TRUE(table->CheckField(static_cast<flatbuffers::voffset_t>(4 + 2 * slot))) << slot;

    EXPECT_EQ(root->NonogramNormalModeResult()->size(), 0u);
    EXPECT_EQ(root->NonogramHardModeResult()->size(), 0u);
    EXPECT_EQ(root->AchievementModel()->size(), 0u);
    EXPECT_EQ(root->NotiBadge()->size(), 0u);
    EXPECT_EQ(root->InteriorUnlock()->size(), 0u);
    EXPECT_EQ(root->Reserved()->size(), 0u);
    // The mission counts are stored whole, trailing zeros included.
    EXPECT_EQ(root->MissionResult()->size(), 15u);

    // Absent scalars must come back as 0, not as some other starting value of the record.
    const auto back = UserData::CreateV10(bytes);
    EXPECT_EQ(back->SaveId, 0u);
    EXPECT_EQ(back->SaveTimestamp.Value(), 0u);
    EXPECT_EQ(back->TowerSkinInven->Flat(), 0u);
    EXPECT_EQ(back->FlagList->Flat(), 0);
}

TEST(UserDataRoundTripTest, TrimmedVectorsKeepInnerEmptiesAndOrder) {
    const auto record = UserData::CreateNewbie(Core::StandardTime(70'000'000u));
    // Two cats with a gap between them: only the empty entries after the last used one are
    // trimmed, so the vector has three elements and the middle one stays as 0. Dropping it would
    // move the later cat's bits to another cat.
    record->InteriorUnlockRegistry->ForceSet(GameBase::InteriorBitField(GameBase::CatType::Normal, Core::BitField64(1)));
    record->InteriorUnlockRegistry->ForceSet(GameBase::InteriorBitField(GameBase::CatType::Nerd, Core::BitField64(6)));
    (*record->AchievementRepo)[GameBase::AchievementKey{9}].CurrentStage = GameBase::AchievementStage::Stage2;
    (*record->AchievementRepo)[GameBase::AchievementKey{3}];  // stage 0: not stored
    (*record->AchievementRepo)[GameBase::AchievementKey{1}].CurrentStage = GameBase::AchievementStage::Stage1;
    (*record->AchievementRepo)[GameBase::AchievementKey{20}].CurrentStage = GameBase::AchievementStage::AllCompleted;
    // Level 13 must land in the second element, two bits up. That fits twelve levels per element
    // at two bits each: 13 = 12 + 1, so the result 2 is shifted by 2.
    record->NonogramNormalModeResultRepo->SetCompleted(GameBase::Nonogram::NonogramLevelIndex{13}, 2);
    record->NotiBadgeRegistry->Mark(NotiBadgeId(NotiBadgeCategory::NonogramNormalThemeDone, 5));
    record->NotiBadgeRegistry->Mark(NotiBadgeId(NotiBadgeCategory::NonogramHardThemeDone, 1));

    const auto bytes = record->Flat();
    const auto* root = Root(bytes);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->InteriorUnlock()->size(), 3u);
    EXPECT_EQ(root->InteriorUnlock()->Get(1), 0u);
    EXPECT_EQ(root->InteriorUnlock()->Get(2), 6u);
    ASSERT_EQ(root->AchievementModel()->size(), 3u);
    // Keys come out in the order their models were created, 9, 1, 20, and are not sorted. Key 3
    // was created between them but is left out for its stage 0.
    EXPECT_EQ(root->AchievementModel()->Get(0)->Key(), 9);
    EXPECT_EQ(root->AchievementModel()->Get(1)->Key(), 1);
    EXPECT_EQ(root->AchievementModel()->Get(2)->Key(), 20);
    ASSERT_EQ(root->NonogramNormalModeResult()->size(), 2u);
    EXPECT_EQ(root->NonogramNormalModeResult()->Get(1), 2u << 2);
    ASSERT_EQ(root->NotiBadge()->size(), 2u);
    EXPECT_EQ(root->NotiBadge()->Get(0)->Category(), 2);
    EXPECT_EQ(root->NotiBadge()->Get(0)->Which(), 5);
    EXPECT_EQ(root->NotiBadge()->Get(1)->Category(), 3);
    EXPECT_EQ(root->NotiBadge()->Get(1)->Which(), 1);
}

// A FlatBuffers builder pads the end only to the largest alignment it has met, so without 8-byte
// elements the multiple of eight must be asked for separately. Badge counts 0 to 7 add 0 to 14
// bytes and so reach each even remainder modulo 8.
TEST(UserDataRoundTripTest, TheLengthIsAMultipleOfEightWithoutAny8ByteElement) {
    // No cats and no interior unlocks; the badge count moves the length by 2 bytes.
    for (std::uint8_t badges = 0; badges < 8; ++badges) {
        SaveFixtures::SaveContent c;
        for (std::uint8_t i = 0; i < badges; ++i) c.Badges.emplace_back(2, i);
        const auto record = UserData::CreateV10(SaveFixtures::BuildSave(10, c));
        // Guards the premise: a single cat would bring in 8-byte alignment and the loop would
        // prove nothing.
        ASSERT_EQ(record->CatRepo->Count(), 0);
        const auto bytes = record->Flat();
        EXPECT_EQ(bytes.size() % 8, 0u) << int{badges};
        EXPECT_EQ(bytes.back(), 10);
    }
}

TEST(UserDataRoundTripTest, TheStoredPlayTimeIsThePlayTimeAtWriting) {
    const auto record = UserData::CreateNewbie(Core::StandardTime(70'000'000u));
    // Thirty frames of one second each, stepped after the record exists, so its play time grows
    // from 0 to 30.
    Engine::FrameLoop::Main().StepFrames(30, 1.0);
    const auto back = UserData::CreateV10(record->Flat());
    EXPECT_EQ(back->PlayTimeOnStartup.Value(), 30);
    // The record read back starts counting at its own loading. Were the time before that counted
    // again, this would give more than 30.
    EXPECT_EQ(back->CalculatePlayTime().Value(), 30);
}

// Flat uses a builder that is kept between calls. Writing the much larger record in between would
// leave data behind if the builder were not cleared, and the small record's second buffer would
// then differ from its first.
TEST(UserDataRoundTripTest, TheSharedBuilderStartsEmptyEveryTime) {
    const auto full = SaveTestSupport::FullRecord();
    const auto small = UserData::CreateNewbie(Core::StandardTime(70'000'000u));
    const auto first = small->Flat();
    (void)full->Flat();
    EXPECT_EQ(small->Flat(), first);
}

}  // namespace
