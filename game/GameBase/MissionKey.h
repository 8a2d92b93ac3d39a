#pragma once
// Missions: each cat asks for a fixed, numbered list of them (Normal 5, every other
// cat 4; 61 in the whole game). MissionKey names one by its requester and sub-index;
// MissionCanonicalKey numbers them 0 to 60 over the game (the form saves, commands and
// the mission table use); MissionIndex counts the play order; TowerLevel follows from
// the number of missions done.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "GameBase/CatType.h"
#include "GameBase/ConfigConstants.h"
#include "GameBase/Relationship.h"

namespace GameBase {

// A mission's number among its requester's missions.
enum class MissionSubIndex : std::uint8_t { First = 0, Second = 1 };

// A mission's number over the whole game, 0 to 60 (Normal: its sub-index; another cat
// c: c x 4 + 1 + sub-index). Tables mark a missing mission with -1.
enum class MissionCanonicalKey : std::int16_t {};

// A mission's position in the play order.
enum class MissionIndex : std::int8_t { First = 0, Second = 1 };

// The tower's level, 1-based: completed missions + 1.
enum class TowerLevel : std::uint8_t {};

class MissionSubIndexUtils {
public:
    static constexpr int GetMissionCount(CatType cat) {
        return cat == CatType::Normal ? ConfigConstants::Mission_PerCatCountForNormal
                                      : ConfigConstants::Mission_PerCatCountExceptNormal;
    }
    static constexpr MissionSubIndex Last(CatType cat) {
        return static_cast<MissionSubIndex>(GetMissionCount(cat) - 1);
    }
    static std::string ToStringFast(MissionSubIndex subIndex) { return std::to_string(static_cast<int>(subIndex)); }
};

struct MissionKey {
    GameBase::CatType Requester = GameBase::CatType::Normal;
    MissionSubIndex SubIndex = MissionSubIndex::First;

    static const MissionKey First;   // (Normal, 0)
    static const MissionKey Second;  // (Normal, 1)

    constexpr MissionKey() = default;
    constexpr MissionKey(GameBase::CatType requester, MissionSubIndex subIndex) : Requester(requester), SubIndex(subIndex) {}

    static constexpr MissionKey Last(GameBase::CatType cat) { return {cat, MissionSubIndexUtils::Last(cat)}; }
    constexpr std::pair<GameBase::CatType, MissionSubIndex> Deconstruct() const { return {Requester, SubIndex}; }

    // The game-wide number. Mission tables are indexed by it, so debug builds stop on a
    // key that names no mission (such as the one made from the "none" value -1).
    MissionCanonicalKey ToCanonicalKey() const;

    constexpr bool IsFirst() const { return Requester == GameBase::CatType::Normal && SubIndex == MissionSubIndex::First; }
    constexpr bool IsSecond() const { return Requester == GameBase::CatType::Normal && SubIndex == MissionSubIndex::Second; }

    // What completing this mission raises its requester to: the sub-index, plus one for
    // every cat but Normal.
    constexpr Relationship GetRelationshipAfterMissionComplete() const {
        const int r = static_cast<int>(SubIndex) + (Requester == GameBase::CatType::Normal ? 0 : 1);
        return static_cast<Relationship>(static_cast<std::uint8_t>(r));
    }

    constexpr bool operator==(const MissionKey&) const = default;
    bool Equals(const MissionKey& other) const { return *this == other; }
    // The canonical key, computed without the debug check so that any key hashes.
    constexpr int GetHashCode() const {
        const int c = static_cast<int>(Requester), s = static_cast<int>(SubIndex);
        return c == 0 ? s : c * 4 + 1 + s;
    }

    // "Nerd:1".
    std::string ToString() const;
};

inline constexpr MissionKey MissionKey::First{GameBase::CatType::Normal, MissionSubIndex::First};
inline constexpr MissionKey MissionKey::Second{GameBase::CatType::Normal, MissionSubIndex::Second};

class MissionKeyUtils {
public:
    static constexpr int Count = 61;
    // The exact inverse of ToCanonicalKey over 0 to 60. Callers test for -1 first: -1
    // gives (Normal, 255), a key that names no mission.
    static constexpr MissionKey ToMissionKey(MissionCanonicalKey key) {
        const int k = static_cast<int>(key);
        if (k <= 4)
            return {GameBase::CatType::Normal, static_cast<MissionSubIndex>(static_cast<std::uint8_t>(k))};
        return {static_cast<GameBase::CatType>((k - 1) / 4), static_cast<MissionSubIndex>((k - 1) % 4)};
    }
    static std::string ToStringFast(MissionCanonicalKey key) { return std::to_string(static_cast<int>(key)); }
    // The canonical key as an array index (debug builds stop outside 0 to 60).
    static int ToIndex(MissionCanonicalKey key);
};

// All for normal play, where the missions are done in play order.
class MissionIndexUtils {
public:
    static constexpr TowerLevel GetTowerLevelBeforeCompleteMissionOnNormalPlay(MissionIndex i) {
        return static_cast<TowerLevel>(static_cast<std::uint8_t>(static_cast<int>(i) + 1));
    }
    static constexpr TowerLevel GetTowerLevelAfterCompleteMissionOnNormalPlay(MissionIndex i) {
        return static_cast<TowerLevel>(static_cast<std::uint8_t>(static_cast<int>(i) + 2));
    }
    static constexpr int GetCompletedMissionCountAtTowerLevelOnNormalPlay(TowerLevel level) {
        return static_cast<int>(level) - 1;
    }
    static constexpr MissionIndex GetMissionIndexToCompleteToReachTowerLevelOnNormalPlay(TowerLevel level) {
        return static_cast<MissionIndex>(static_cast<std::int8_t>(static_cast<int>(level) - 2));
    }
    static constexpr MissionIndex FromArrayIndex(int index) {
        return static_cast<MissionIndex>(static_cast<std::int8_t>(index));
    }
    static std::string ToStringFast(MissionIndex i) { return std::to_string(static_cast<int>(i)); }
};

class TowerLevelUtils {
public:
    static constexpr int ToIndex(TowerLevel level) { return static_cast<int>(level) - 1; }
    static constexpr TowerLevel FromIndex(int index) {
        return static_cast<TowerLevel>(static_cast<std::uint8_t>(index + 1));
    }
    static constexpr TowerLevel Prev(TowerLevel level) {
        return static_cast<TowerLevel>(static_cast<std::uint8_t>(static_cast<int>(level) - 1));
    }
    static constexpr TowerLevel Next(TowerLevel level) {
        return static_cast<TowerLevel>(static_cast<std::uint8_t>(static_cast<int>(level) + 1));
    }
    static std::string ToStringFast(TowerLevel level) { return std::to_string(static_cast<int>(level)); }
};

}  // namespace GameBase

template <>
struct std::hash<GameBase::MissionKey> {
    std::size_t operator()(const GameBase::MissionKey& k) const noexcept {
        return static_cast<std::size_t>(k.GetHashCode());
    }
};
