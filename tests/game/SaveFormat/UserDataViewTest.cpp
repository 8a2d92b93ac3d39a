// IUserData over every version: the vectors each version has, and length 0 where a
// version has none.
#include <gtest/gtest.h>

#include "Core/Exceptions.h"
#include "FlatBufGen/SaveBufferVerifier.h"
#include "FlatBufGen/UserDataView.h"
#include "SaveFixtures.h"

namespace {

using namespace FlatBufGen;

// Writes one fixed content in each schema version, verifies the bytes and reads them back through
// IUserData. Content supplies distinct values, CheckView runs the round trip for one version, and
// the later tests cover omitted vectors and the version byte. A vector the version lacks has
// length 0 and throws NotSupportedException when an element is asked for.
SaveFixtures::SaveContent Content() {
    SaveFixtures::SaveContent c;
    c.Cats = {CatModel(static_cast<FlatBufGen::CatType>(14), 100, 2, 3, 0xF0, 1),
              CatModel(static_cast<FlatBufGen::CatType>(0), 50, 0, 1, 0, 0)};
    c.NormalResults = {0x3F, 0, 7};
    c.HardResults = {9};
    c.Achievements = {{4, 2}, {31, 5}};
    c.Badges = {NotiBadgeId(2, 5), NotiBadgeId(3, 1)};
    c.InteriorUnlock = {1, 0, 0x8000000000000000ull};
    c.Reserved = {ReservedRecord(1, 2, 3)};
    return c;
}

// The version is a template argument because it selects the table type, UserDataTable<V>.
template <int V>
void CheckView(const SaveFixtures::SaveContent& c) {
    SCOPED_TRACE(V);
    const auto bytes = SaveFixtures::BuildSave(V, c);
    std::string reason;
    // FlatBuffers reads in place, so root and the view built on it point into bytes, which must
    // outlive both.
    const auto* root = VerifySaveBuffer<UserDataTable<V>>(bytes, reason);
    ASSERT_NE(root, nullptr) << reason;
    const UserDataView<UserDataTable<V>> view(*root);
    const IUserData& u = view;

    ASSERT_EQ(u.CatModelLength(), 2);
    EXPECT_EQ(static_cast<int>(u.CatModel(0)->Type()), 14);
    EXPECT_EQ(u.CatModel(0)->InteriorInven(), 0xF0u);
    EXPECT_EQ(u.CatModel(1)->FirstMetTime(), 50u);
    // For this struct vector a bad index, one past the end or negative, gives an empty optional;
    // the scalar vector below throws instead.
    EXPECT_FALSE(u.CatModel(2).has_value());
    EXPECT_FALSE(u.CatModel(-1).has_value());

    ASSERT_EQ(u.NonogramNormalModeResultLength(), 3);
    EXPECT_EQ(u.NonogramNormalModeResult(2), 7u);
    EXPECT_THROW(u.NonogramNormalModeResult(3), Core::ArgumentOutOfRangeException);

    // An ordinary if, so both branches compile for all versions; that works because the calls go
    // through IUserData.
    if (V >= 6) {
        ASSERT_EQ(u.NonogramHardModeResultLength(), 1);
        EXPECT_EQ(u.NonogramHardModeResult(0), 9u);
    } else {
        EXPECT_EQ(u.NonogramHardModeResultLength(), 0);
        EXPECT_THROW(u.NonogramHardModeResult(0), Core::NotSupportedException);
    }

    std::uint8_t key = 0, stage = 0;
    if (V >= 2) {
        ASSERT_EQ(u.AchievementModelLength(), 2);
        // The pair comes back through the two reference arguments; index 1 is {31, 5}.
        u.AchievementModel(1, key, stage);
        EXPECT_EQ(key, 31);
        EXPECT_EQ(stage, 5);
    } else {
        EXPECT_EQ(u.AchievementModelLength(), 0);
        EXPECT_THROW(u.AchievementModel(0, key, stage), Core::NotSupportedException);
    }

    ASSERT_EQ(u.NotiBadgeLength(), 2);
    EXPECT_EQ(u.NotiBadge(1)->Category(), 3);
    EXPECT_EQ(u.NotiBadge(1)->Which(), 1);
    ASSERT_EQ(u.InteriorUnlockLength(), 3);
    // Only the top bit is set, so a read narrowed to 32 bits would show up here.
    EXPECT_EQ(u.InteriorUnlock(2), 0x8000000000000000ull);
    ASSERT_EQ(u.ReservedLength(), 1);
    EXPECT_EQ(u.Reserved(0)->Word2(), 3u);
}

TEST(UserDataViewTest, EveryVersionAnswersWithItsOwnVectors) {
    const auto c = Content();
    // One call for each version, since the argument must be a compile-time constant; a new version
    // needs its own line.
    CheckView<1>(c);
    CheckView<2>(c);
    CheckView<3>(c);
    CheckView<4>(c);
    CheckView<5>(c);
    CheckView<6>(c);
    CheckView<7>(c);
    CheckView<8>(c);
    CheckView<9>(c);
    CheckView<10>(c);
}

TEST(UserDataViewTest, AbsentVectorsReadAsEmpty) {
    SaveFixtures::SaveContent c;
    c.OmitEmptyVectors = true;
    const auto bytes = SaveFixtures::BuildSave(10, c);
    std::string reason;
    const auto* root = VerifySaveBuffer<UserDataV10>(bytes, reason);
    ASSERT_NE(root, nullptr) << reason;
    // Makes sure the field is really absent, not an empty vector, or the lengths below would prove
    // nothing about null.
    ASSERT_EQ(root->CatModel_(), nullptr);
    const UserDataView<UserDataV10> u(*root);
    EXPECT_EQ(u.CatModelLength(), 0);
    EXPECT_EQ(u.NonogramHardModeResultLength(), 0);
    EXPECT_EQ(u.AchievementModelLength(), 0);
    EXPECT_EQ(u.ReservedLength(), 0);
    EXPECT_FALSE(u.NotiBadge(0).has_value());
}

TEST(UserDataViewTest, VersionsSixAndSevenDifferOnlyInTheVersionByte) {
    const auto v6 = SaveFixtures::BuildSave(6, Content());
    auto v7 = SaveFixtures::BuildSave(7, Content());
    ASSERT_EQ(v6.size(), v7.size());
    // The version is the last byte of the buffer, so patching that byte alone must make the two
    // saves identical.
    EXPECT_EQ(v6.back(), 6);
    v7.back() = 6;
    EXPECT_EQ(v6, v7);
}

}  // namespace
