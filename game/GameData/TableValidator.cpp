/*
 * Holds the game's data tables against the rules that tie them together and throws a
 * TableDataException at the first rule that is broken. The container overload runs one helper per
 * table in a fixed order, because later helpers index into tables whose size and row order an
 * earlier helper has already proved. Missions lean on the tower floors, and the mission
 * requirements and achievements lean on the interiors. The gift, treasure, cat diary and gallery
 * theme overloads need no other table and can run alone. Nothing is changed or collected: a normal
 * return means that no tested rule was broken.
 */
#include <set>
#include <string>
#include <utility>

#include "GameBase/Nonogram/NonogramThemeCollection.h"
#include "GameData/TableLoader.h"

namespace GameData {

using namespace GameBase;

namespace {

// An empty row marks a fault of the whole table: Fail("Chore", "3", "has no item icon") gives
// "Chore, row 3: has no item icon", while an empty row gives "Chore: has no item icon". Since it
// never returns, code after a failed check can count on that check having passed.
[[noreturn]] void Fail(const std::string& table, const std::string& row, const std::string& what) {
    throw TableDataException(row.empty() ? table + ": " + what : table + ", row " + row + ": " + what);
}

std::string Name(CatType c) { return CatTypeUtils::ToStringFast(c); }
std::string N(int v) { return std::to_string(v); }
// Pads the index to two digits, so index 7 reads ":07" after the cat's name and index 12 reads
// ":12".
std::string InteriorRow(CatType c, int i) { return Name(c) + ":" + (i < 10 ? "0" : "") + N(i); }

// Proves two views of the same data: the floors stand in the cats' unlock order, and the map from
// cat number to floor position is the exact inverse of it.
void ValidateTowerFloor(const TowerFloorTable& t) {
    const std::string table = "TowerFloor";
    // Both sizes must be settled first, as the loops below index AllInUnlockOrder and the map
    // without further bounds checks. The 15 in the texts is written out and has to follow
    // CatTypeUtils::Count.
    if (t.Data.size() != CatTypeUtils::Count)
        Fail(table, "", "has " + N(static_cast<int>(t.Data.size())) + " floors; the tower has one per cat, 15");
    if (t._catTypeToInfoMap.size() != CatTypeUtils::Count)
        Fail(table, "", "CatTypeToInfoMap has " + N(static_cast<int>(t._catTypeToInfoMap.size())) +
                            " entries; it needs one per cat, 15");
    for (std::size_t i = 0; i < t.Data.size(); ++i) {
        const TowerFloorInfo& row = t.Data[i];
        const std::string r = N(static_cast<int>(i)) + " (" + Name(row.CatType) + ")";
        if (row.CatType != CatTypeUtils::AllInUnlockOrder[i])
            Fail(table, r, "the floors must follow the cats' unlock order, which has " +
                               Name(CatTypeUtils::AllInUnlockOrder[i]) + " here");
        if (i == 0 && (static_cast<int>(row.UnlockTowerLevelOnNormalPlay) != 1 || row._price != 0))
            Fail(table, r, "the first cat lives in the tower from the start: tower level 1 and no price");
        // Equal levels pass, so several cats may arrive together. As the first floor is at level 1
        // and levels never fall, no floor can have a level below 1.
        if (i > 0 && row.UnlockTowerLevelOnNormalPlay < t.Data[i - 1].UnlockTowerLevelOnNormalPlay)
            Fail(table, r, "unlocks at tower level " + N(static_cast<int>(row.UnlockTowerLevelOnNormalPlay)) +
                               ", before the floor above it in the order");
        // The tower level runs one ahead of the play position, so completing the last mission
        // leads to level Count + 1. With play positions 0 to 60 that is 62: a cat at level 62
        // passes and one at 63 fails.
        const int maxLevel = MissionKeyUtils::Count + 1;
        if (static_cast<int>(row.UnlockTowerLevelOnNormalPlay) > maxLevel)
            Fail(table, r, "unlocks at tower level " + N(static_cast<int>(row.UnlockTowerLevelOnNormalPlay)) +
                               ", above " + N(maxLevel) + ", which no play reaches");
        if (row._price < 0) Fail(table, r, "has a negative price");
    }
    for (int c = 0; c < CatTypeUtils::Count; ++c) {
        // If floor 3 houses cat number 7, entry 7 must hold 3. The range is tested before the
        // position is used, so a bad entry is reported and not read through.
        const int pos = t._catTypeToInfoMap[static_cast<std::size_t>(c)];
        if (pos < 0 || pos >= static_cast<int>(t.Data.size()) ||
            t.Data[static_cast<std::size_t>(pos)].CatType != static_cast<CatType>(c))
            Fail(table, "CatTypeToInfoMap[" + N(c) + "]", "points at row " + N(pos) + ", which is not the floor of " +
                                                            Name(static_cast<CatType>(c)));
    }
}

// Checks the number of rows only; the colours themselves are not looked at.
void ValidateColours(const CatColorSchemeTable& t) {
    if (t._data.size() != CatTypeUtils::Count)
        Fail("CatColorScheme", "", "has " + N(static_cast<int>(t._data.size())) + " rows; it needs one per cat, 15");
}

// Establishes that a room's position is its cat's number and an interior's position is its index.
// The requirement and achievement checks rely on this when they look up rooms by cat.
void ValidateInteriors(const InteriorTable& t) {
    const std::string table = "Interior";
    if (t.Tables.size() != CatTypeUtils::Count)
        Fail(table, "", "has " + N(static_cast<int>(t.Tables.size())) + " rooms; it needs one per cat, 15");
    for (std::size_t b = 0; b < t.Tables.size(); ++b) {
        const BoxInteriorTable& box = t.Tables[b];
        const CatType cat = static_cast<CatType>(b);
        if (box.CatType() != cat) Fail(table, "box " + N(static_cast<int>(b)), "is not the room of " + Name(cat));
        if (box.Count() == 0) Fail(table, "box " + Name(cat), "the room has no interiors");
        // Each interior takes one bit of the 64-bit field built below, so this limit must hold
        // before the loop sets bits.
        if (box.Count() > 64) Fail(table, "box " + Name(cat), "the room has more than 64 interiors");
        // The set is made anew for each room, so ids must be unique within a room but may recur in
        // another one.
        std::set<std::string> ids;
        Core::BitField64 all{};
        for (int i = 0; i < box.Count(); ++i) {
            const InteriorInfo& row = box[i];
            const std::string r = InteriorRow(cat, i);
            // The key carries both the owner and the index, and both must agree with where the row
            // stands.
            if (row.Owner() != cat || static_cast<int>(row.Index()) != i)
                Fail(table, r, "holds the key " + N(row._key) + "; the row at position i of a room must be index i");
            if (row._id.empty()) Fail(table, r, "has no id");
            if (!ids.insert(row._id).second) Fail(table, r, "repeats the id \"" + row._id + "\" of an earlier interior");
            // -1 is accepted beside the mission numbers 0 to Count - 1; any other value is
            // refused.
            const int unlock = row._missionKeyToCompleteForUnlock;
            if (unlock < -1 || unlock >= MissionKeyUtils::Count)
                Fail(table, r, "is unlocked by mission " + N(unlock) + ", which does not exist");
            all.Set(i);
        }
        // The stored mask must cover exactly the existing rows: a room of three interiors needs
        // bits 0, 1 and 2 and no others.
        if (box.AllInteriors.BitField != all) Fail(table, "box " + Name(cat), "AllInteriors does not match the rows");
    }
}

// Checks the missions and their play order against each other. It needs the tower floors validated
// first, since it asks them when each requester moves in.
void ValidateMissions(const TableContainer& c) {
    const MissionTable& m = c.Mission;
    const MissionOrderTable& o = c.MissionOrder;
    if (m.Count() != MissionKeyUtils::Count)
        Fail("Mission", "", "has " + N(m.Count()) + " missions; the game has " + N(MissionKeyUtils::Count));
    if (o.Count() != MissionKeyUtils::Count)
        Fail("MissionOrder", "", "lists " + N(o.Count()) + " missions; the game has " + N(MissionKeyUtils::Count));
    std::set<int> indices;
    for (int k = 0; k < m.Count(); ++k) {
        const MissionInfo& row = m[static_cast<MissionCanonicalKey>(k)];
        const std::string r = N(k) + " (" + row.ToString() + ")";
        // The row number doubles as the canonical key, which is what lets other code turn a
        // mission key into a row.
        if (static_cast<int>(row.Key().ToCanonicalKey()) != k)
            Fail("Mission", r, "row k must hold the mission of canonical key k, " +
                                   MissionKeyUtils::ToMissionKey(static_cast<MissionCanonicalKey>(k)).ToString());
        const int index = static_cast<int>(row.Index);
        if (index < 0 || index >= MissionKeyUtils::Count) Fail("Mission", r, "play position " + N(index) + " is outside 0 to 60");
        // With as many rows as positions, in-range and unrepeated values mean that every play
        // position is taken exactly once.
        if (!indices.insert(index).second) Fail("Mission", r, "repeats the play position " + N(index));
        // The order table must say the same from the other side: a mission with play position 12
        // has to be entry 12 there. The range check above keeps this lookup in bounds.
        if (!(o[index] == row.Key()))
            Fail("Mission", r, "has play position " + N(index) + " but the mission order lists " + o[index].ToString() + " there");
        if (row.CompleteScenarioId.empty()) Fail("Mission", r, "has no completion story");
        // A cat asks for its missions only once it lives in the tower.
        const int arrival = static_cast<int>(c.TowerFloor.GetCatUnlockingTowerLevelOnNormalPlay(row.Requester));
        // Position p is played at tower level p + 1. A cat arriving at level 5 can therefore have
        // its first mission at position 4, and one at position 3 fails.
        if (index < arrival - 1)
            Fail("Mission", r, "is played at position " + N(index) + ", before " + Name(row.Requester) +
                                   " moves in at tower level " + N(arrival));
        if (row.SubIndex != MissionSubIndex::First) {
            // Comparing each mission with its direct predecessor is enough to put the cat's whole
            // chain in order.
            const MissionInfo& prev = m[MissionKey(row.Requester, static_cast<MissionSubIndex>(static_cast<int>(row.SubIndex) - 1))];
            if (prev.Index >= row.Index)
                Fail("Mission", r, "is played before " + prev.ToString() + "; a cat's missions come in their own order");
        }
    }
    if (!(o[0] == MissionKey::First)) Fail("MissionOrder", "0", "the game starts with the mission Normal:0");
}

// Makes sure that every mission has exactly one row of wanted interiors, and that the player can
// have unlocked them by the time it is played.
void ValidateRequirements(const TableContainer& c) {
    const std::string table = "MissionRequirement";
    // Canonical keys of the missions met so far; used in the loop to find duplicates and after it
    // to find missions without a row.
    std::set<int> seen;
    for (std::size_t i = 0; i < c.MissionRequirement._data.size(); ++i) {
        const InteriorBatchInfo& row = c.MissionRequirement._data[i];
        const MissionKey key(row.CatType(), static_cast<MissionSubIndex>(row.Index));
        const std::string r = N(static_cast<int>(i)) + " (" + key.ToString() + ")";
        if (row.Index >= MissionSubIndexUtils::GetMissionCount(row.CatType())) Fail(table, r, "names no mission");
        if (!seen.insert(static_cast<int>(key.ToCanonicalKey())).second) Fail(table, r, "is a second row for the mission");
        if (row.Count() < 1 || row.Count() > 3)
            Fail(table, r, "asks for " + N(row.Count()) + " interiors; a mission asks for 1 to 3");
        const BoxInteriorTable& box = c.Interior[row.CatType()];
        const int due = static_cast<int>(c.Mission[key].Index);
        for (InteriorIndex ii : row.Interiors) {
            const int idx = static_cast<int>(ii);
            // Must come before the lookup in the room, which takes the same index.
            if (idx >= box.Count()) Fail(table, r, "asks for interior " + N(idx) + ", which the room does not have");
            const InteriorInfo& interior = box[ii];
            MissionKey unlock;
            // The unlocking mission has to come strictly earlier. For a mission at position 8, an
            // interior unlocked at position 7 is fine, while one unlocked at 8 fails, because the
            // mission would wait for its own reward. Interiors that yield no unlocking mission
            // skip the test.
            if (interior.TryGetMissionKeyToCompleteForUnlock(unlock) && c.Mission[unlock].Index >= c.Mission[key].Index)
                Fail(table, r, "asks for " + InteriorRow(row.CatType(), idx) + ", which is unlocked only by " +
                                   unlock.ToString() + " at play position " + N(static_cast<int>(c.Mission[unlock].Index)) +
                                   ", not before this mission at " + N(due));
        }
    }
    // Duplicates were refused above, so finding every key here leaves exactly one row per mission.
    for (int k = 0; k < MissionKeyUtils::Count; ++k)
        if (!seen.count(k))
            Fail(table, "", "has no row for the mission " + MissionKeyUtils::ToMissionKey(static_cast<MissionCanonicalKey>(k)).ToString());
}

void ValidateChores(const ChoreTable& t) {
    // The pair is the identity of a chore: a type may recur as long as its sub-key differs.
    std::set<std::pair<int, int>> keys;
    for (std::size_t i = 0; i < t._data.size(); ++i) {
        const ChoreInfo& row = t._data[i];
        const std::string r = N(static_cast<int>(i));
        if (!keys.insert({static_cast<int>(row.ChoreType), row.SubKey}).second)
            Fail("Chore", r, "repeats the chore type and sub-key of an earlier row");
        if (row.ItemIcon.empty()) Fail("Chore", r, "has no item icon");
        if (row.ItemPrefabs.empty()) Fail("Chore", r, "has no item template to pick from");
        if (row.ItemSprites.empty()) Fail("Chore", r, "has no item picture to pick from");
    }
    // An empty table passes through the loop untouched, so it needs this check of its own.
    if (t._data.empty()) Fail("Chore", "", "has no chores");
}

// Tower skins may stand in any order and are counted by key, whereas a board skin's row number
// must equal its key.
void ValidateSkins(const TableContainer& c) {
    for (TowerSkinKey k : TowerSkinKeyUtils::All) {
        int n = 0;
        for (const auto& row : c.TowerSkin.Data) n += row.Key == k;
        // Catches both a missing skin (0 rows) and a repeated one (2 or more).
        if (n != 1) Fail("TowerSkin", "", "needs one row for " + TowerSkinKeyUtils::ToStringFast(k) + ", has " + N(n));
    }
    if (c.NonogramSkin.Count() != NonogramSkinKeyUtils::Count)
        Fail("NonogramSkin", "", "has " + N(c.NonogramSkin.Count()) + " rows; there are 17 board skins");
    for (int i = 0; i < c.NonogramSkin.Count(); ++i)
        if (static_cast<int>(c.NonogramSkin.Data[static_cast<std::size_t>(i)].Key) != i)
            Fail("NonogramSkin", N(i), "holds " + NonogramSkinKeyUtils::ToStringFast(c.NonogramSkin.Data[static_cast<std::size_t>(i)].Key) +
                                          "; row i must hold the skin of number i");
}

// Checks that the stages of an achievement get harder and that its last goal can be reached with
// the content the game has.
void ValidateAchievements(const TableContainer& c) {
    const std::string table = "Achievement";
    const AchievementTable& t = c.Achievement;
    if (t.Count() == 0 || t.Count() >= 32)
        Fail(table, "", "has " + N(t.Count()) + " achievements; there must be 1 to 31");
    for (int i = 0; i < t.Count(); ++i) {
        const AchievementInfo& row = t._data[static_cast<std::size_t>(i)];
        const std::string r = N(i);
        if (static_cast<int>(row.Key) != i) Fail(table, r, "holds the key " + N(static_cast<int>(row.Key)) + "; row i must be key i");
        // Gathers the five goal fields so that stages can be walked by number. Goals past
        // StageCount() are ignored.
        const int goals[5] = {row.Goal0, row.Goal1, row.Goal2, row.Goal3, row.Goal4};
        if (goals[0] < 1) Fail(table, r, "the first stage's goal must be at least 1");
        // Goals must rise strictly: 5, 10, 10 fails with stage 2 named, as stages count from 0 in
        // the message.
        for (int s = 1; s < row.StageCount(); ++s)
            if (goals[s] <= goals[s - 1])
                Fail(table, r, "the goal of stage " + N(s) + " (" + N(goals[s]) + ") is not above the one before (" +
                                   N(goals[s - 1]) + ")");
        const int last = goals[row.StageCount() - 1];
        // The goals rise, so the last is the highest and capping it caps them all. A goal equal to
        // the limit passes: with 15 cats, 15 is allowed and 16 is not.
        auto cap = [&](int most, const std::string& what) {
            if (last > most) Fail(table, r, "its last goal " + N(last) + " is above " + N(most) + ", " + what);
        };
        switch (row.ConditionType) {
            case AchievementConditionType::CatCount: cap(CatTypeUtils::Count, "the number of cats"); break;
            case AchievementConditionType::MissionCompleteCount: cap(MissionKeyUtils::Count, "the number of missions"); break;
            case AchievementConditionType::NonogramNormalLevelCompleteCount:
                cap(Nonogram::NonogramThemeCollection::NormalLevelCount, "the number of Normal levels"); break;
            case AchievementConditionType::NonogramHardLevelCompleteCount:
                cap(Nonogram::NonogramThemeCollection::HardLevelCount, "the number of Hard levels"); break;
            case AchievementConditionType::NonogramThemeCompleteCount:
                cap(Nonogram::NonogramThemeCollection::TotalThemeCount, "the number of themes"); break;
            case AchievementConditionType::NonogramSkinCount: cap(NonogramSkinKeyUtils::Count, "the number of board skins"); break;
            case AchievementConditionType::TowerSkinCount: cap(static_cast<int>(TowerSkinKeyUtils::All.size()), "the number of tower skins"); break;
            case AchievementConditionType::BoxInteriorCount: {
                if (row.ConditionArgument >= CatTypeUtils::Count) Fail(table, r, "its cat " + N(row.ConditionArgument) + " does not exist");
                const CatType cat = static_cast<CatType>(row.ConditionArgument);
                // The limit is the size of this one room, so removing interiors from it can make
                // an achievement fail here.
                cap(c.Interior[cat].Count(), "the number of interiors in " + Name(cat) + "'s room");
                break;
            }
            case AchievementConditionType::InteriorCount: {
                int total = 0;
                // Sums the rooms afresh, so the limit follows the interior data.
                for (const auto& box : c.Interior.Tables) total += box.Count();
                cap(total, "the number of interiors");
                break;
            }
            // Gold and days played in a row have no limit in the tables, so their goals only have
            // to rise.
            case AchievementConditionType::GoldEarn:
            case AchievementConditionType::ConsecutivePlayDays: break;
            // A new condition type needs a case above, or every achievement using it is refused.
            default: Fail(table, r, "has an unknown condition type");
        }
    }
}

}  // namespace

// Keep this order: the missions read the tower floors, the requirements read missions and
// interiors, and the achievements read the interiors.
void TableValidator::Validate(const TableContainer& tables) {
    ValidateTowerFloor(tables.TowerFloor);
    ValidateColours(tables.CatColorScheme);
    ValidateInteriors(tables.Interior);
    ValidateMissions(tables);
    ValidateRequirements(tables);
    ValidateChores(tables.Chore);
    ValidateSkins(tables);
    ValidateAchievements(tables);
}

// Gifts are keyed by their row number. An empty table passes.
void TableValidator::Validate(const GiftTable& table) {
    for (int i = 0; i < table.Count(); ++i) {
        const GiftInfo& row = table[i];
        if (row._key != i) Fail("GiftTable", N(i), "holds the key " + N(row._key) + "; row i must be key i");
        if (row.SpriteName.empty()) Fail("GiftTable", N(i), "has no picture name");
    }
}

// Treasures are compared by the hash code of their key, and their order is free.
void TableValidator::Validate(const TreasureTable& table) {
    std::set<int> keys;
    for (std::size_t i = 0; i < table._data.size(); ++i)
        if (!keys.insert(table._data[i].TreasureKey.GetHashCode()).second)
            Fail("TreasureTable", N(static_cast<int>(i)), "repeats the treasure " + table._data[i].TreasureKey.ToString());
}

// Demands one row per cat, placed at the cat's number.
void TableValidator::Validate(const CatDiaryTable& table) {
    if (table._data.size() != CatTypeUtils::Count)
        Fail("CatDiaryTable", "", "has " + N(static_cast<int>(table._data.size())) + " rows; it needs one per cat, 15");
    for (std::size_t i = 0; i < table._data.size(); ++i)
        if (static_cast<std::size_t>(table._data[i].CatType) != i)
            Fail("CatDiaryTable", N(static_cast<int>(i)), "holds " + Name(table._data[i].CatType) + "; row i must be cat number i");
}

void TableValidator::Validate(const NonogramGalleryThemeList& table) {
    // The catalogue joins the Normal and Hard themes, and seen holds the themes listed so far. The
    // gallery may leave themes out and choose its own order, but each listed theme must be in the
    // catalogue and appear once.
    std::set<int> catalogue, seen;
    for (auto k : Nonogram::NonogramThemeCollection::NormalArr()) catalogue.insert(static_cast<int>(k));
    for (auto k : Nonogram::NonogramThemeCollection::HardArr()) catalogue.insert(static_cast<int>(k));
    for (int i = 0; i < table.Count(); ++i) {
        const int key = static_cast<int>(table.Data[static_cast<std::size_t>(i)]);
        if (!catalogue.count(key))
            Fail("NonogramGalleryThemeList", N(i), "theme " + N(key) + " is not in the catalogue");
        if (!seen.insert(key).second) Fail("NonogramGalleryThemeList", N(i), "lists theme " + N(key) + " twice");
    }
}

}  // namespace GameData
