#pragma once
// The player choices and small pieces of screen state that belong to one save but not
// to its buffer, kept in the preference store under keys that begin with the save id
// (UserPrefAccessor). Each value reads and writes the store on every access; copies
// address the same entries.
#include <cstdint>

#include "Core/GameDateV2.h"
#include "Core/PrefProperty_Bool.h"
#include "Core/PrefProperty_Int.h"
#include "Core/PrefProperty_UInt.h"
#include "Core/Second.h"
#include "GameBase/InteriorBitField.h"
#include "GameBase/MissionKey.h"
#include "GameBase/Nonogram/NonogramControlType.h"
#include "GameBase/Nonogram/NonogramDifficulty.h"
#include "GameBase/Nonogram/NonogramLevelKey.h"
#include "GameBase/NonogramSkinKey.h"
#include "GameBase/TowerSkinKey.h"
#include "GameModels/UserPrefAccessor.h"

namespace GameModels {

enum class OtherlandEntranceStage : std::int32_t {
    Hiding = 0,
    Obstructing = 1,
    Open = 2,
};

// The play time of the level in progress: the level's flat key in bits 16 to 31, whole
// seconds (at most 65535) in bits 0 to 15.
class UserPrefProperty_NonogramPlayTimeForLevel {
public:
    static constexpr const char* Name = "_currentNonogramLevelPlayTimeKey";
    explicit UserPrefProperty_NonogramPlayTimeForLevel(const UserPrefAccessor& accessor)
        : _property(accessor.CreateProperty(Name, std::uint32_t{0})) {}

    // The stored seconds when they belong to this level, else 0.
    Core::Second Get(GameBase::Nonogram::NonogramLevelKey key) const;
    // Stores the level with the play time held to 0 to 65535 seconds.
    void Set(GameBase::Nonogram::NonogramLevelKey key, Core::Second playTime) const;
    void Delete() const { _property.Delete(); }
    const Core::PrefProperty_UInt& Property() const { return _property; }

private:
    Core::PrefProperty_UInt _property;
};

// The mission and the owned required interiors last shown: the mission's canonical key
// in bits 24 to 31, up to three interior indices in increasing order in the bytes below
// it, each unused byte 255. All bits set means nothing seen.
class UserPrefProperty_MissionProgress {
public:
    static constexpr const char* Name = "_lastSeenMissionProgressKeyV2";
    static constexpr std::uint32_t NothingSeen = 0xFFFFFFFFu;
    explicit UserPrefProperty_MissionProgress(const UserPrefAccessor& accessor)
        : _property(accessor.CreateProperty(Name, NothingSeen)) {}

    // Records the mission and the given interiors (at most three are kept) as seen and
    // returns those of them that were not seen before for that mission; all of them
    // when another mission (or nothing) was recorded.
    GameBase::InteriorBitField ResetAndMask(GameBase::MissionKey missionKey,
                                            GameBase::InteriorBitField ownedInteriors) const;
    void Clear() const { _property.Delete(); }
    const Core::PrefProperty_UInt& Property() const { return _property; }

private:
    Core::PrefProperty_UInt _property;
};

class UserPrefProperty_TowerSkin {
public:
    static constexpr const char* Name = "SelectedTowerSkin";
    explicit UserPrefProperty_TowerSkin(const UserPrefAccessor& accessor)
        : _property(accessor.CreateProperty(Name, std::int32_t{0})) {}

    // The low byte of the stored integer; Day when nothing is stored.
    GameBase::TowerSkinKey Get() const {
        return static_cast<GameBase::TowerSkinKey>(static_cast<std::uint8_t>(_property.Value()));
    }
    void Set(GameBase::TowerSkinKey key) const { _property.SetValue(static_cast<std::uint8_t>(key)); }
    const Core::PrefProperty_Int& Property() const { return _property; }

private:
    Core::PrefProperty_Int _property;
};

// The day count (GameDateV2) of the last daily rewarded advert, or -12341234 for never.
class UserPrefProperty_DailyAdsWatchDate {
public:
    static constexpr const char* Name = "DailyAdsWatchDate";
    static constexpr std::int32_t Never = -12341234;
    explicit UserPrefProperty_DailyAdsWatchDate(const UserPrefAccessor& accessor)
        : _property(accessor.CreateProperty(Name, Never)) {}

    // True when no advert was watched or the last one was on another day.
    bool CanWatch(Core::GameDateV2 today) const;
    void Set(Core::GameDateV2 date) const { _property.SetValue(date.Days()); }
    const Core::PrefProperty_Int& Property() const { return _property; }

private:
    Core::PrefProperty_Int _property;
};

class UserPrefProperty_OtherlandEntranceStage {
public:
    static constexpr const char* Name = "_otherlandEntranceStage";
    UserPrefProperty_OtherlandEntranceStage(const UserPrefAccessor& accessor, OtherlandEntranceStage defaultStage)
        : _property(accessor.CreateProperty(Name, static_cast<std::int32_t>(defaultStage))) {}

    OtherlandEntranceStage Value() const { return static_cast<OtherlandEntranceStage>(_property.Value()); }
    void SetValue(OtherlandEntranceStage stage) const { _property.SetValue(static_cast<std::int32_t>(stage)); }
    const Core::PrefProperty_Int& Property() const { return _property; }

private:
    Core::PrefProperty_Int _property;
};

// The puzzle's per-save settings.
class UserNonogramGamePref {
public:
    explicit UserNonogramGamePref(const UserPrefAccessor& accessor);

    // Each reads the low byte of its stored integer and stores the key's byte value.
    GameBase::NonogramSkinKey SelectedSkinKey() const {
        return static_cast<GameBase::NonogramSkinKey>(static_cast<std::uint8_t>(_selectedSkinKey.Value()));
    }
    void SetSelectedSkinKey(GameBase::NonogramSkinKey key) const { _selectedSkinKey.SetValue(static_cast<std::uint8_t>(key)); }
    GameBase::Nonogram::NonogramDifficulty SelectedDifficulty() const {
        return static_cast<GameBase::Nonogram::NonogramDifficulty>(static_cast<std::uint8_t>(_selectedDifficulty.Value()));
    }
    void SetSelectedDifficulty(GameBase::Nonogram::NonogramDifficulty difficulty) const {
        _selectedDifficulty.SetValue(static_cast<std::uint8_t>(difficulty));
    }
    GameBase::Nonogram::NonogramControlType ControlType() const {
        return static_cast<GameBase::Nonogram::NonogramControlType>(static_cast<std::uint8_t>(_controlType.Value()));
    }
    void SetControlType(GameBase::Nonogram::NonogramControlType type) const {
        _controlType.SetValue(static_cast<std::uint8_t>(type));
    }

private:
    Core::PrefProperty_Int _selectedSkinKey;
    Core::PrefProperty_Int _selectedDifficulty;
    Core::PrefProperty_Int _controlType;

public:
    Core::PrefProperty_Bool ActionButtonTutorialDone;
    UserPrefProperty_NonogramPlayTimeForLevel LastPlayTimeForLevel;
};

class UserPref {
public:
    explicit UserPref(std::uint32_t saveId) : UserPref(UserPrefAccessor::Get(saveId)) {}

    UserNonogramGamePref NonogramGame;
    UserPrefProperty_MissionProgress LastSeenMissionProgress;
    UserPrefProperty_TowerSkin SelectedTowerSkinKey;
    Core::PrefProperty_Bool TowerPremiumSkinNotiBadgeOn;
    Core::PrefProperty_Bool NonogramPremiumSkinNotiBadgeOn;
    UserPrefProperty_DailyAdsWatchDate LastDailyAdsWatchDate;
    UserPrefProperty_OtherlandEntranceStage OtherlandEntranceStage;

private:
    explicit UserPref(const UserPrefAccessor& accessor);
};

}  // namespace GameModels
