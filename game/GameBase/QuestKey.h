#pragma once
// What the quest widget currently offers: accept a mission, finish a mission, or
// welcome a new cat.
#include <cstdint>
#include <functional>
#include <string>

#include "GameBase/CatType.h"
#include "GameBase/MissionKey.h"

namespace GameBase {

enum class QuestType : std::int32_t {
    MissionAccept = 0,
    Mission = 1,
    NewCat = 2,
};

struct QuestKey {
    GameBase::QuestType QuestType = GameBase::QuestType::MissionAccept;
    std::int32_t Arg0 = 0;  // the requester (mission types) or the cat (NewCat)
    std::int32_t Arg1 = 0;  // the sub-index (mission types) or 0 (NewCat)

    constexpr QuestKey() = default;
    constexpr QuestKey(GameBase::QuestType type, std::int32_t arg0, std::int32_t arg1)
        : QuestType(type), Arg0(arg0), Arg1(arg1) {}

    static constexpr QuestKey CreateMissionAccept(MissionKey key) {
        return {GameBase::QuestType::MissionAccept, static_cast<int>(key.Requester), static_cast<int>(key.SubIndex)};
    }
    static constexpr QuestKey CreateMission(MissionKey key) {
        return {GameBase::QuestType::Mission, static_cast<int>(key.Requester), static_cast<int>(key.SubIndex)};
    }
    static constexpr QuestKey CreateNewCat(CatType cat) { return {GameBase::QuestType::NewCat, static_cast<int>(cat), 0}; }

    // Meaningful for the two mission types: the low bytes of the two arguments.
    constexpr MissionKey GetMissionKey() const {
        return {static_cast<CatType>(static_cast<std::uint8_t>(Arg0)),
                static_cast<MissionSubIndex>(static_cast<std::uint8_t>(Arg1))};
    }

    constexpr bool operator==(const QuestKey&) const = default;
    bool Equals(const QuestKey& other) const { return *this == other; }
    int GetHashCode() const;

    // "NewCat:5:0".
    std::string ToString() const;
};

}  // namespace GameBase

template <>
struct std::hash<GameBase::QuestKey> {
    std::size_t operator()(const GameBase::QuestKey& k) const noexcept {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(k.GetHashCode()));
    }
};
