#include "SaveFixtures.h"

#include <stdexcept>

#include "flatbuffers/flatbuffers.h"

namespace SaveFixtures {

using namespace FlatBufGen;

namespace {

template <class T>
flatbuffers::Offset<flatbuffers::Vector<T>> Scalars(flatbuffers::FlatBufferBuilder& fbb, const std::vector<T>& v,
                                                   bool omitEmpty) {
    if (v.empty() && omitEmpty) return 0;
    return fbb.CreateVector(v);
}

template <class T>
flatbuffers::Offset<flatbuffers::Vector<const T*>> Structs(flatbuffers::FlatBufferBuilder& fbb,
                                                           const std::vector<T>& v, bool omitEmpty) {
    if (v.empty() && omitEmpty) return 0;
    return fbb.CreateVectorOfStructs(v.data(), v.size());
}

template <int Version>
std::vector<std::uint8_t> Build(const SaveContent& c) {
    using Table = UserDataTable<Version>;
    using Builder = typename Table::Builder;
    flatbuffers::FlatBufferBuilder fbb(1024);
    fbb.PushElement<std::uint8_t>(static_cast<std::uint8_t>(Version));
    const bool omit = c.OmitEmptyVectors;

    auto cats = Structs(fbb, c.Cats, omit);
    flatbuffers::Offset<flatbuffers::Vector<std::uint8_t>> missionResult = 0;
    if constexpr (Version >= 8) missionResult = Scalars(fbb, c.MissionResult, omit);
    auto normal = Scalars(fbb, c.NormalResults, omit);
    flatbuffers::Offset<flatbuffers::Vector<std::uint32_t>> hard = 0;
    if constexpr (Version >= 6) hard = Scalars(fbb, c.HardResults, omit);

    flatbuffers::Offset<void> achievements = 0;
    if constexpr (Version == 2) {
        std::vector<AchievementModelV2> v;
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
    if (c.HasPencil) {
        if constexpr (Version >= 9) {
            PencilStateV9 p(c.Pencil, c.NextFillTime);
            b.add_PencilState(&p);
        } else {
            PencilStateV1 p(static_cast<std::uint8_t>(c.Pencil), c.NextFillTime);
            b.add_PencilState(&p);
        }
    }
    b.add_CatModel_(cats);
    if (c.HasMissionProgress) {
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
    if constexpr (Version >= 6) b.add_NonogramSkinInven(c.BoardSkins);
    if constexpr (Version >= 2) {
        using AchievementVector = std::remove_const_t<std::remove_pointer_t<decltype(std::declval<Table>().AchievementModel())>>;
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
    return {fbb.GetBufferPointer(), fbb.GetBufferPointer() + fbb.GetSize()};
}

}  // namespace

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
