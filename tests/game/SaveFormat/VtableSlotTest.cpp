// The vtable slot of every field of every root-table version. The slots are the file
// format: a field that moves makes every older save unreadable.
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FlatBufGen/SaveSchema.h"
#include "SaveFixtures.h"

namespace {

using namespace FlatBufGen;

// Pins the binary layout of the root tables from three sides. Expected() pairs each field's
// generated VT_ constant with a literal slot number, and the tests compare the two, check that a
// version's slots run from 0 without gaps, and look for the fields in buffers that were really
// built. The version loops run from OldestSchemaVersion to NewestSchemaVersion, so a new schema
// version fails here until its rows are added.
struct SlotEntry {
    int Version;
    // Used only to label failures; a misspelt name does not change what is checked.
    std::string Field;
    int VtableOffset;  // the generated constant
    int Slot;          // the slot the format gives the field
};

// V is pasted onto UserDataV, so it must be a literal number and not a variable. The constant is
// looked up in that version's own type, so a row for a field the version does not have fails to
// compile.
#define ZEL_SLOT(V, NAME, VT, SLOT) SlotEntry{V, NAME, static_cast<int>(UserDataV##V::VT), SLOT}

// The common head of every version.
#define ZEL_HEAD(V) \
    ZEL_SLOT(V, "SaveId", VT_SAVEID, 0), ZEL_SLOT(V, "Timestamp", VT_TIMESTAMP, 1), \
        ZEL_SLOT(V, "PlayTimeOnStartup", VT_PLAYTIMEONSTARTUP, 2)

// A slot number means something only together with its version, because fields were inserted in
// the middle and not just appended. InteriorUnlock, for instance, sits at slot 12 in version 1, 14
// in versions 2 to 4, 15 in 5, 17 in 6 and 7, and 18 from 8 on. Version 10 adds TowerSkinInven but
// has no ShardProgress or GiftUnlock, so its Reserved is at 22 where version 9 has 23.
std::vector<SlotEntry> Expected() {
    // Versions with the same layout share one macro (2 to 4, 6 and 7, 8 and 9), so editing a macro
    // changes the expectation for its whole group. The macros are defined in the middle of the
    // initialiser, which is allowed because directives are handled before the list is parsed.
    return {
        ZEL_HEAD(1),
        ZEL_SLOT(1, "Wallet", VT_WALLET_, 3), ZEL_SLOT(1, "PencilState", VT_PENCILSTATE, 4),
        ZEL_SLOT(1, "CatModel", VT_CATMODEL_, 5), ZEL_SLOT(1, "MissionProgress", VT_MISSIONPROGRESS, 6),
        ZEL_SLOT(1, "ChoreSchedule", VT_CHORESCHEDULE, 7), ZEL_SLOT(1, "NonogramProgress", VT_NONOGRAMPROGRESS, 8),
        ZEL_SLOT(1, "NonogramNormalModeResult", VT_NONOGRAMNORMALMODERESULT, 9),
        ZEL_SLOT(1, "ShardProgress", VT_SHARDPROGRESS, 10), ZEL_SLOT(1, "NotiBadge", VT_NOTIBADGE, 11),
        ZEL_SLOT(1, "InteriorUnlock", VT_INTERIORUNLOCK, 12), ZEL_SLOT(1, "GiftUnlock", VT_GIFTUNLOCK, 13),
        ZEL_SLOT(1, "CatFavorite", VT_CATFAVORITE, 14), ZEL_SLOT(1, "FlagList", VT_FLAGLIST, 15),
        ZEL_SLOT(1, "Reserved", VT_RESERVED, 16),

#define ZEL_V2_TO_V4(V)                                                                                        \
    ZEL_HEAD(V), ZEL_SLOT(V, "PlayDateOnStartup", VT_PLAYDATEONSTARTUP, 3), ZEL_SLOT(V, "Wallet", VT_WALLET_, 4), \
        ZEL_SLOT(V, "PencilState", VT_PENCILSTATE, 5), ZEL_SLOT(V, "CatModel", VT_CATMODEL_, 6),               \
        ZEL_SLOT(V, "MissionProgress", VT_MISSIONPROGRESS, 7), ZEL_SLOT(V, "ChoreSchedule", VT_CHORESCHEDULE, 8), \
        ZEL_SLOT(V, "NonogramProgress", VT_NONOGRAMPROGRESS, 9),                                               \
        ZEL_SLOT(V, "NonogramNormalModeResult", VT_NONOGRAMNORMALMODERESULT, 10),                              \
        ZEL_SLOT(V, "AchievementModel", VT_ACHIEVEMENTMODEL, 11), ZEL_SLOT(V, "ShardProgress", VT_SHARDPROGRESS, 12), \
        ZEL_SLOT(V, "NotiBadge", VT_NOTIBADGE, 13), ZEL_SLOT(V, "InteriorUnlock", VT_INTERIORUNLOCK, 14),      \
        ZEL_SLOT(V, "GiftUnlock", VT_GIFTUNLOCK, 15), ZEL_SLOT(V, "CatFavorite", VT_CATFAVORITE, 16),          \
        ZEL_SLOT(V, "Statistics", VT_STATISTICS_, 17), ZEL_SLOT(V, "FlagList", VT_FLAGLIST, 18),               \
        ZEL_SLOT(V, "Reserved", VT_RESERVED, 19)
        ZEL_V2_TO_V4(2), ZEL_V2_TO_V4(3), ZEL_V2_TO_V4(4),

        ZEL_HEAD(5), ZEL_SLOT(5, "PlayDateOnStartup", VT_PLAYDATEONSTARTUP, 3), ZEL_SLOT(5, "Wallet", VT_WALLET_, 4),
        ZEL_SLOT(5, "PencilState", VT_PENCILSTATE, 5), ZEL_SLOT(5, "CatModel", VT_CATMODEL_, 6),
        ZEL_SLOT(5, "MissionProgress", VT_MISSIONPROGRESS, 7), ZEL_SLOT(5, "ChoreSchedule", VT_CHORESCHEDULE, 8),
        ZEL_SLOT(5, "NonogramProgress", VT_NONOGRAMPROGRESS, 9),
        ZEL_SLOT(5, "NonogramNormalModeResult", VT_NONOGRAMNORMALMODERESULT, 10),
        ZEL_SLOT(5, "AchievementModel", VT_ACHIEVEMENTMODEL, 11), ZEL_SLOT(5, "TotemState", VT_TOTEMSTATE, 12),
        ZEL_SLOT(5, "ShardProgress", VT_SHARDPROGRESS, 13), ZEL_SLOT(5, "NotiBadge", VT_NOTIBADGE, 14),
        ZEL_SLOT(5, "InteriorUnlock", VT_INTERIORUNLOCK, 15), ZEL_SLOT(5, "GiftUnlock", VT_GIFTUNLOCK, 16),
        ZEL_SLOT(5, "CatFavorite", VT_CATFAVORITE, 17), ZEL_SLOT(5, "Statistics", VT_STATISTICS_, 18),
        ZEL_SLOT(5, "FlagList", VT_FLAGLIST, 19), ZEL_SLOT(5, "Reserved", VT_RESERVED, 20),

#define ZEL_V6_V7(V)                                                                                           \
    ZEL_HEAD(V), ZEL_SLOT(V, "PlayDateOnStartup", VT_PLAYDATEONSTARTUP, 3), ZEL_SLOT(V, "Wallet", VT_WALLET_, 4), \
        ZEL_SLOT(V, "PencilState", VT_PENCILSTATE, 5), ZEL_SLOT(V, "CatModel", VT_CATMODEL_, 6),               \
        ZEL_SLOT(V, "MissionProgress", VT_MISSIONPROGRESS, 7), ZEL_SLOT(V, "ChoreSchedule", VT_CHORESCHEDULE, 8), \
        ZEL_SLOT(V, "NonogramProgress", VT_NONOGRAMPROGRESS, 9),                                               \
        ZEL_SLOT(V, "NonogramNormalModeResult", VT_NONOGRAMNORMALMODERESULT, 10),                              \
        ZEL_SLOT(V, "NonogramHardModeResult", VT_NONOGRAMHARDMODERESULT, 11),                                  \
        ZEL_SLOT(V, "NonogramSkinInven", VT_NONOGRAMSKININVEN, 12),                                            \
        ZEL_SLOT(V, "AchievementModel", VT_ACHIEVEMENTMODEL, 13), ZEL_SLOT(V, "TotemState", VT_TOTEMSTATE, 14), \
        ZEL_SLOT(V, "ShardProgress", VT_SHARDPROGRESS, 15), ZEL_SLOT(V, "NotiBadge", VT_NOTIBADGE, 16),        \
        ZEL_SLOT(V, "InteriorUnlock", VT_INTERIORUNLOCK, 17), ZEL_SLOT(V, "GiftUnlock", VT_GIFTUNLOCK, 18),    \
        ZEL_SLOT(V, "CatFavorite", VT_CATFAVORITE, 19), ZEL_SLOT(V, "Statistics", VT_STATISTICS_, 20),         \
        ZEL_SLOT(V, "FlagList", VT_FLAGLIST, 21), ZEL_SLOT(V, "Reserved", VT_RESERVED, 22)
        ZEL_V6_V7(6), ZEL_V6_V7(7),

#define ZEL_V8_V9(V)                                                                                           \
    ZEL_HEAD(V), ZEL_SLOT(V, "PlayDateOnStartup", VT_PLAYDATEONSTARTUP, 3), ZEL_SLOT(V, "Wallet", VT_WALLET_, 4), \
        ZEL_SLOT(V, "PencilState", VT_PENCILSTATE, 5), ZEL_SLOT(V, "CatModel", VT_CATMODEL_, 6),               \
        ZEL_SLOT(V, "MissionProgress", VT_MISSIONPROGRESS, 7), ZEL_SLOT(V, "MissionResult", VT_MISSIONRESULT, 8), \
        ZEL_SLOT(V, "ChoreSchedule", VT_CHORESCHEDULE, 9), ZEL_SLOT(V, "NonogramProgress", VT_NONOGRAMPROGRESS, 10), \
        ZEL_SLOT(V, "NonogramNormalModeResult", VT_NONOGRAMNORMALMODERESULT, 11),                              \
        ZEL_SLOT(V, "NonogramHardModeResult", VT_NONOGRAMHARDMODERESULT, 12),                                  \
        ZEL_SLOT(V, "NonogramSkinInven", VT_NONOGRAMSKININVEN, 13),                                            \
        ZEL_SLOT(V, "AchievementModel", VT_ACHIEVEMENTMODEL, 14), ZEL_SLOT(V, "TotemState", VT_TOTEMSTATE, 15), \
        ZEL_SLOT(V, "ShardProgress", VT_SHARDPROGRESS, 16), ZEL_SLOT(V, "NotiBadge", VT_NOTIBADGE, 17),        \
        ZEL_SLOT(V, "InteriorUnlock", VT_INTERIORUNLOCK, 18), ZEL_SLOT(V, "GiftUnlock", VT_GIFTUNLOCK, 19),    \
        ZEL_SLOT(V, "CatFavorite", VT_CATFAVORITE, 20), ZEL_SLOT(V, "Statistics", VT_STATISTICS_, 21),         \
        ZEL_SLOT(V, "FlagList", VT_FLAGLIST, 22), ZEL_SLOT(V, "Reserved", VT_RESERVED, 23)
        ZEL_V8_V9(8), ZEL_V8_V9(9),

        ZEL_HEAD(10), ZEL_SLOT(10, "PlayDateOnStartup", VT_PLAYDATEONSTARTUP, 3),
        ZEL_SLOT(10, "Wallet", VT_WALLET_, 4), ZEL_SLOT(10, "PencilState", VT_PENCILSTATE, 5),
        ZEL_SLOT(10, "CatModel", VT_CATMODEL_, 6), ZEL_SLOT(10, "MissionProgress", VT_MISSIONPROGRESS, 7),
        ZEL_SLOT(10, "MissionResult", VT_MISSIONRESULT, 8), ZEL_SLOT(10, "ChoreSchedule", VT_CHORESCHEDULE, 9),
        ZEL_SLOT(10, "NonogramProgress", VT_NONOGRAMPROGRESS, 10),
        ZEL_SLOT(10, "NonogramNormalModeResult", VT_NONOGRAMNORMALMODERESULT, 11),
        ZEL_SLOT(10, "NonogramHardModeResult", VT_NONOGRAMHARDMODERESULT, 12),
        ZEL_SLOT(10, "TowerSkinInven", VT_TOWERSKININVEN, 13),
        ZEL_SLOT(10, "NonogramSkinInven", VT_NONOGRAMSKININVEN, 14),
        ZEL_SLOT(10, "AchievementModel", VT_ACHIEVEMENTMODEL, 15), ZEL_SLOT(10, "TotemState", VT_TOTEMSTATE, 16),
        ZEL_SLOT(10, "NotiBadge", VT_NOTIBADGE, 17), ZEL_SLOT(10, "InteriorUnlock", VT_INTERIORUNLOCK, 18),
        ZEL_SLOT(10, "CatFavorite", VT_CATFAVORITE, 19), ZEL_SLOT(10, "Statistics", VT_STATISTICS_, 20),
        ZEL_SLOT(10, "FlagList", VT_FLAGLIST, 21), ZEL_SLOT(10, "Reserved", VT_RESERVED, 22),
    };
}

TEST(VtableSlotTest, EveryFieldOfEveryVersionHasItsSlot) {
    // A vtable starts with two 16-bit numbers, its own size and the table's size, followed by one
    // 16-bit offset for each field. Slot 0 is therefore at byte 4, and slot 22, Reserved in
    // version 10, at 4 + 2 * 22 = 48.
    for (const auto& e : Expected())
        EXPECT_EQ(e.VtableOffset, 4 + 2 * e.Slot) << "V" << e.Version << " " << e.Field;
}

TEST(VtableSlotTest, EachVersionFillsExactlyItsSlotsWithoutGaps) {
    std::map<int, std::set<int>> slots;
    // insert reports false in second when the slot is already taken, which catches two fields of
    // one version sharing a number. The set comparison below could not see that, since a set keeps
    // a single copy.
    for (const auto& e : Expected()) EXPECT_TRUE(slots[e.Version].insert(e.Slot).second) << "V" << e.Version;
    for (int v = OldestSchemaVersion; v <= NewestSchemaVersion; ++v) {
        std::set<int> all;
        // The full range is built from the schema's own field count: version 1 has rows for slots
        // 0 to 16, so FieldCountOf(1) has to be 17.
        for (int s = 0; s < FieldCountOf(v); ++s) all.insert(s);
        // Equality catches a gap, a missing row and a slot beyond the count alike. For a version
        // without rows, operator[] creates an empty set, so the comparison fails with the version
        // named.
        EXPECT_EQ(slots[v], all) << "V" << v;
    }
}

// A buffer with every field set stores each one at its slot, and its vtable has
// exactly the version's number of entries.
TEST(VtableSlotTest, AFullBufferOfEachVersionStoresEveryFieldAtItsSlot) {
    // FlatBuffers builders normally leave out a scalar that equals its default, usually zero, and
    // the vtable entry then stays 0. The plain numbers here are therefore all nonzero, and each
    // vector gets one element so that it is not empty.
    SaveFixtures::SaveContent c;
    c.SaveId = 1;
    c.Timestamp = 2;
    c.PlayTime = 3;
    c.PlayDate = 4;
    c.Cats = {CatModel(FlatBufGen::CatType::NONE, 5, 0, 0, 0, 0)};
    c.MissionResult = {1};
    c.NormalResults = {1};
    c.HardResults = {1};
    // The same two values a new player's record holds for its tower and nonogram skins.
    c.TowerSkins = 5;
    c.BoardSkins = 257;
    c.Achievements = {{1, 2}};
    c.Shards = {ShardProgressModel(FlatBufGen::CatType::NONE, 0, 1)};
    c.GiftUnlock = 1;
    c.CatFavorite = 1;
    c.Badges = {NotiBadgeId(2, 1)};
    c.InteriorUnlock = {1};
    c.Reserved = {ReservedRecord(1, 2, 3)};
    // The same content goes into each version, including parts an older one has no field for; only
    // the rows of version v are checked below.
    for (int v = OldestSchemaVersion; v <= NewestSchemaVersion; ++v) {
        const auto bytes = SaveFixtures::BuildSave(v, c);
        // Read as the generic flatbuffers::Table, because v is a runtime value here and cannot
        // choose a generated type. It also keeps this check independent of the generated
        // accessors.
        const auto* table = flatbuffers::GetRoot<flatbuffers::Table>(bytes.data());
        const std::uint8_t* vtable = table->GetVTable();
        // The first number in the vtable is its size in bytes: 4 for the two header numbers plus 2
        // for each field, so 50 for the 23 fields of version 10. The builder cuts the vtable off
        // after the last field that was set, so the size matches only if the highest slot,
        // Reserved in each version, was written.
        EXPECT_EQ(flatbuffers::ReadScalar<flatbuffers::voffset_t>(vtable), 4 + 2 * FieldCountOf(v)) << "V" << v;
        for (const auto& e : Expected()) {
            if (e.Version != v) continue;
            // CheckField is true when the vtable holds a nonzero offset for the field, that is,
            // when the field is stored in this table. It tests presence only, not the value.
            EXPECT_TRUE(table->CheckField(static_cast<flatbuffers::voffset_t>(4 + 2 * e.Slot)))
                << "V" << v << " " << e.Field;
        }
    }
}

}  // namespace
