/*
 * Builds save buffers of schema versions 1 to 10 for the tests, from one version-independent
 * description of the content. VersionFixture fills in that description with values common to the
 * versions and then the special ones of the version asked for; a test may change it before passing
 * it to BuildSave. BuildSave picks the template instance for the version, which writes only the
 * fields that version has, so content set for another version is dropped without notice.
 */
#include "SaveFixtures.h"

#include <stdexcept>

#include "flatbuffers/flatbuffers.h"

namespace SaveFixtures {

using namespace FlatBufGen;

namespace {

// An offset of 0 makes the table builder skip the field, so the reader finds no vector at all.
// With omitEmpty false an empty vector is stored instead, which is a different input for the
// loader.
template <class T>
flatbuffers::Offset<flatbuffers::Vector<T>> Scalars(flatbuffers::FlatBufferBuilder& fbb, const std::vector<T>& v,
                                                   bool omitEmpty) {
    if (v.empty() && omitEmpty) return 0;
    return fbb.CreateVector(v);
}

// Struct elements are stored inline, one after another, and not through offsets. An empty list
// follows the same rule as in Scalars.
template <class T>
flatbuffers::Offset<flatbuffers::Vector<const T*>> Structs(flatbuffers::FlatBufferBuilder& fbb,
                                                           const std::vector<T>& v, bool omitEmpty) {
    if (v.empty() && omitEmpty) return 0;
    return fbb.CreateVectorOfStructs(v.data(), v.size());
}

// The field differences are chosen with if constexpr because the builder of one version may lack
// another version's add methods; the branches not taken are never instantiated. Moving such a
// choice to a plain if would stop the template from compiling.
template <int Version>
std::vector<std::uint8_t> Build(const SaveContent& c) {
    using Table = UserDataTable<Version>;
    using Builder = typename Table::Builder;
    flatbuffers::FlatBufferBuilder fbb(1024);
    // FlatBuffers fills its buffer from the back to the front, so the element pushed first ends up
    // as the last byte. Pushed any later, the version would land inside the data, where the loader
    // does not look for it.
    fbb.PushElement<std::uint8_t>(static_cast<std::uint8_t>(Version));
    const bool omit = c.OmitEmptyVectors;

    // Vectors must be complete before the table is started, as FlatBuffers does not allow one
    // object to be built inside another. That is why they are gathered here and only attached
    // further down.
    auto cats = Structs(fbb, c.Cats, omit);
    flatbuffers::Offset<flatbuffers::Vector<std::uint8_t>> missionResult = 0;
    if constexpr (Version >= 8) missionResult = Scalars(fbb, c.MissionResult, omit);
    auto normal = Scalars(fbb, c.NormalResults, omit);
    flatbuffers::Offset<flatbuffers::Vector<std::uint32_t>> hard = 0;
    if constexpr (Version >= 6) hard = Scalars(fbb, c.HardResults, omit);

    // The element type depends on the version, so the offset is kept untyped until the table field
    // gives it its type again. For version 1 it stays 0 and is not used.
    flatbuffers::Offset<void> achievements = 0;
    if constexpr (Version == 2) {
        std::vector<AchievementModelV2> v;
        // Version 2 needs five more numbers per achievement. They are plain filler, for example 5
        // * 7 + 1 = 36 for key 5, and the loaded repository must not depend on them.
        for (auto [key, stage] : c.Achievements)
            v.emplace_back(key, stage, std::uint16_t(key * 7 + 1), std::uint16_t(2), std::uint16_t(3),
                           std::uint16_t(4), std::uint16_t(0xFFFF));
        achievements = Structs(fbb, v, omit).Union();
    } else if constexpr (Version >= 3) {
        std::vector<AchievementModelV3> v;
        for (auto [key, stage] : c.Achievements) v.emplace_back(key, stage);
        achievements = Structs(fbb, v, omit).Union();
    }
    flatbuffers::Offset<flatbuffers::Vector<const ShardProgressModel*>> shards = 0;
    if constexpr (Version <= 9) shards = Structs(fbb, c.Shards, omit);
    auto interiorUnlock = Scalars(fbb, c.InteriorUnlock, omit);
    auto reserved = Structs(fbb, c.Reserved, omit);
    auto badges = Structs(fbb, c.Badges, omit);

    Builder b(fbb);
    b.add_SaveId(c.SaveId);
    b.add_Timestamp(c.Timestamp);
    b.add_PlayTimeOnStartup(c.PlayTime);
    if constexpr (Version >= 2) b.add_PlayDateOnStartup(c.PlayDate);
    if (c.Wallet) b.add_Wallet_(&*c.Wallet);
    // Structs are copied into the table when they are added, so the short-lived locals below may
    // go out of scope at once. Leaving the call out leaves the field absent.
    if (c.HasPencil) {
        if constexpr (Version >= 9) {
            PencilStateV9 p(c.Pencil, c.NextFillTime);
            b.add_PencilState(&p);
        } else {
            // Before version 9 the count has one byte, so a larger number wraps: 300 would be
            // stored as 44.
            PencilStateV1 p(static_cast<std::uint8_t>(c.Pencil), c.NextFillTime);
            b.add_PencilState(&p);
        }
    }
    b.add_CatModel_(cats);
    if (c.HasMissionProgress) {
        // From version 8 on a mission is a requester and a sub-index; before that it is the last
        // completed number and a flag. Setting Completed for a newer version, or Requester for an
        // older one, has no effect on the bytes.
        if constexpr (Version >= 8) {
            MissionProgressModelV8 m(c.Requester, c.SubIndex);
            b.add_MissionProgress(&m);
        } else {
            MissionProgressModelV1 m(c.Completed, c.IsInProgress);
            b.add_MissionProgress(&m);
        }
    }
    if constexpr (Version >= 8) b.add_MissionResult(missionResult);
    if (c.HasChoreSchedule) {
        ChoreScheduleModel chore(c.ChoreStart, FlatBufGen::CatType::NONE);
        b.add_ChoreSchedule(&chore);
    }
    if (c.HasNonogramProgress) {
        // The progress struct grows in two steps: the easy switch-off level arrives with version 4
        // and the Hard level with version 6.
        if constexpr (Version >= 6) {
            NonogramProgressModelV6 p(c.NormalLevel, c.HardLevel, c.EasySwitchOffLevel);
            b.add_NonogramProgress(&p);
        } else if constexpr (Version >= 4) {
            NonogramProgressModelV4 p(c.NormalLevel, c.EasySwitchOffLevel);
            b.add_NonogramProgress(&p);
        } else {
            NonogramProgressModelV1 p(c.NormalLevel);
            b.add_NonogramProgress(&p);
        }
    }
    b.add_NonogramNormalModeResult(normal);
    if constexpr (Version >= 6) b.add_NonogramHardModeResult(hard);
    if constexpr (Version >= 10) b.add_TowerSkinInven(c.TowerSkins);
    // Board skins are stored from version 6, tower skins only from version 10. The skins expected
    // of older saves therefore come from loading, not from the fixture's numbers.
    if constexpr (Version >= 6) b.add_NonogramSkinInven(c.BoardSkins);
    if constexpr (Version >= 2) {
        using AchievementVector = std::remove_const_t<std::remove_pointer_t<decltype(std::declval<Table>().AchievementModel())>>;
        // The vector type is taken from the table's own accessor, so the raw offset receives the
        // element type that this version declares.
        b.add_AchievementModel(flatbuffers::Offset<AchievementVector>(achievements.o));
    }
    if constexpr (Version >= 5) {
        if (c.HasTotem) {
            TotemStateV5 t(c.TotemCat, c.HappyCats);
            b.add_TotemState(&t);
        }
    }
    if constexpr (Version <= 9) b.add_ShardProgress(shards);
    b.add_NotiBadge(badges);
    b.add_InteriorUnlock(interiorUnlock);
    if constexpr (Version <= 9) b.add_GiftUnlock(c.GiftUnlock);
    b.add_CatFavorite(c.CatFavorite);
    if constexpr (Version >= 2) {
        if (c.HasStatistics) {
            FlatBufGen::Statistics s(c.LastPlayDate, c.ConsecutivePlayDays, c.GoldEarn);
            b.add_Statistics_(&s);
        }
    }
    b.add_FlagList(c.Flags);
    b.add_Reserved(reserved);
    fbb.Finish(b.Finish());
    // The bytes are copied out because the builder frees its buffer when the function returns.
    return {fbb.GetBufferPointer(), fbb.GetBufferPointer() + fbb.GetSize()};
}

}  // namespace

// Any number other than 1 to 9 takes the default branch, so 11 would give version-10 content; it
// is BuildSave that rejects such a version.
SaveContent VersionFixture(int version) {
    SaveContent c;
    c.SaveId = 0xC0FFEE00u + static_cast<std::uint32_t>(version);
    c.Timestamp = 50'000'000u + static_cast<std::uint32_t>(version);
    c.PlayTime = 3600u * static_cast<std::uint32_t>(version);
    c.PlayDate = 0x1234;
    c.Wallet = FlatBufGen::Wallet(120, 3, 7);
    c.Cats = {CatModel(static_cast<FlatBufGen::CatType>(0), 1000, 2, 3, 0b1011, 1),
              CatModel(static_cast<FlatBufGen::CatType>(1), 2000, 1, 1, 0x8000000000000001ull, 0)};
    c.ChoreStart = 40'000'000u;
    c.Badges = {NotiBadgeId(2, 0), NotiBadgeId(0, 1)};
    c.InteriorUnlock = {0, 4, 0};
    c.Reserved = {ReservedRecord(1, 2, 3), ReservedRecord(0xDEADBEEFu, 0, 0xFFFFFFFFu)};
    c.Flags = 1 | 2;  // the tutorial flag and the reserved bit
    c.Shards = {ShardProgressModel(static_cast<FlatBufGen::CatType>(1), 0, 5)};
    c.GiftUnlock = 0x55;
    c.CatFavorite = 0x77;
    // Packed as year, month and day from the high bits down, with five bits for the day and four
    // for the month: 3072 + 96 + 14 = 3182.
    c.LastPlayDate = static_cast<std::uint16_t>((6 << 9) | (3 << 5) | 14);
    c.ConsecutivePlayDays = 4;
    c.GoldEarn = 500;
    c.Achievements = {{0, 2}, {5, 1}, {7, 5}};
    c.TowerSkins = 5;
    c.BoardSkins = 257;

    // Stars of theme levels 1, 2, ... packed two bits each.
    auto word = [](std::initializer_list<std::uint32_t> stars) {
        std::uint32_t w = 0, shift = 0;
        for (auto s : stars) {
            // The first level takes the lowest two bits: 3, 3, 2, 2, 1 gives 3 + 12 + 32 + 128 +
            // 256 = 431. A 32-bit word has room for at most 16 entries, since a larger shift is
            // undefined.
            w |= s << shift;
            shift += 2;
        }
        return w;
    };

    switch (version) {
        case 1:
            // Five Normal levels with 11 stars; the play level is already cleared.
            c.Pencil = 3;
            c.NextFillTime = 0;
            // Together with the flag this means that missions 0 to 2 are done and mission 3 is
            // running.
            c.Completed = 2;
            c.IsInProgress = true;
            c.NormalResults = {word({3, 3, 2, 2, 1})};
            c.NormalLevel = 2;
            break;
        case 2:
        case 3:
            // Versions 2 and 3 share their content, so their loaded achievements can be compared
            // directly.
            c.Pencil = 12;
            c.NextFillTime = 999;
            // No mission is done yet, and the flag makes mission 0 the running one.
            c.Completed = -1;
            c.IsInProgress = true;
            c.NormalResults = {word({1, 1})};
            c.NormalLevel = 2;
            break;
        case 4:
            // Play level 1 is cleared; the highest cleared level is 12 (theme 1, level 1).
            c.Pencil = 8;
            c.NextFillTime = 0;
            c.Completed = 5;
            c.IsInProgress = false;
            // A Normal theme has 12 levels, so the first entry of the second word is level 12.
            c.NormalResults = {word({2, 2, 2}), word({1})};
            c.NormalLevel = 1;
            c.EasySwitchOffLevel = 3;
            break;
        case 5:
            // The last old mission done and flagged in progress: nothing can follow it.
            c.Pencil = 0;
            c.NextFillTime = 123456;
            c.Completed = 40;
            c.IsInProgress = true;
            c.NormalResults = {word({3})};
            c.NormalLevel = 1;
            c.EasySwitchOffLevel = 0;
            c.TotemCat = 4;
            c.HappyCats = 0b101;
            break;
        case 6:
        case 7:
            // Normal levels 4, 5, 6 and 10 cleared, play level 4; Hard level 0 cleared.
            c.Pencil = 6;
            c.NextFillTime = 5000;
            c.Completed = 0;
            c.IsInProgress = false;
            // Levels 4 to 6 are cleared, 7 is the first gap and 10 the highest. Version 6
            // therefore moves on to 11 and version 7 only to 7.
            c.NormalResults = {word({0, 0, 0, 0, 3, 2, 1, 0, 0, 0, 3})};
            c.HardResults = {word({2})};
            c.NormalLevel = 4;
            c.HardLevel = 0;
            c.BoardSkins = 1u << 3;  // CheckRed only: the repair adds Premium
            c.TotemCat = 255;
            c.HappyCats = 0;
            break;
        case 8:
            c.Pencil = 5;
            c.NextFillTime = 77777;
            c.Requester = 2;
            c.SubIndex = 1;
            // Ten counts and not 15, so that loading has to lengthen the list.
            c.MissionResult = {3, 2, 1, 0, 0, 0, 0, 0, 0, 0};
            c.NormalResults = {word({1, 1, 1})};
            c.NormalLevel = 3;
            c.HardResults = {};
            break;
        case 9:
            // Too large for one byte, which needs the wider count of version 9.
            c.Pencil = 300;
            c.NextFillTime = 0;
            // 255 stands for no requester, so no mission is running.
            c.Requester = 255;
            c.SubIndex = 0;
            c.MissionResult = {5, 4, 4, 4, 4, 4, 4, 4, 4, 4, 0, 0, 0, 0, 0};
            // 0xFFFFFF is 24 bits, or three stars on all 12 levels of the first theme. The third
            // word clears level 2 * 12 + 1 = 25, beyond the gap, so play level 12 is uncleared and
            // stays.
            c.NormalResults = {0xFFFFFF, 0, word({0, 1})};
            c.NormalLevel = 12;
            // 16 bits hold three stars for eight Hard levels, 0 to 7, which makes 8 the next to
            // play.
            c.HardResults = {0xFFFF};
            c.HardLevel = 8;
            break;
        default:
            // Version 10: the tower skins stored without the premium one.
            c.Pencil = 2;
            c.NextFillTime = 1'000'000;
            c.Requester = 0;
            c.SubIndex = 1;
            c.MissionResult = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
            // Levels 0 to 4 and level 6 are cleared. Play level 4 is thus already done, and the
            // repair moves it to the gap at 5.
            c.NormalResults = {word({3, 3, 3, 3, 3, 0, 3})};
            c.NormalLevel = 4;
            c.HardResults = {};
            c.TowerSkins = 1;
            c.BoardSkins = 1;
            c.TotemCat = 255;
            break;
    }
    return c;
}

// The schema version is a template argument, so a number known only at run time needs one case per
// version. A new version needs a case here as well as its field rules in Build.
std::vector<std::uint8_t> BuildSave(int version, const SaveContent& content) {
    switch (version) {
        case 1: return Build<1>(content);
        case 2: return Build<2>(content);
        case 3: return Build<3>(content);
        case 4: return Build<4>(content);
        case 5: return Build<5>(content);
        case 6: return Build<6>(content);
        case 7: return Build<7>(content);
        case 8: return Build<8>(content);
        case 9: return Build<9>(content);
        case 10: return Build<10>(content);
        default: throw std::invalid_argument("no such schema version");
    }
}

}  // namespace SaveFixtures
