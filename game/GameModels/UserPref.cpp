/*
 * Keeps typed per-save values in the preference store, some of them packed into one 32-bit
 * integer. UserPrefAccessor builds the keys, and the UserPref constructor passes one accessor to
 * its members, which then use the store on their own. The last accessor is held per runtime.
 */
#include "GameModels/UserPref.h"
#include "engine/Core/Runtime.h"

#include <algorithm>

namespace GameModels {

namespace {
// The accessor handed out last in the current runtime.
struct LastAccessor {
    std::optional<std::uint32_t> _lastSaveId;
    std::optional<UserPrefAccessor> _last;
};
LastAccessor& S() { return Engine::Runtime::Current().Get<LastAccessor>(); }
}  // namespace


UserPrefAccessor UserPrefAccessor::Get(std::uint32_t saveId) {
    // If building a new accessor throws, _last is left empty while _lastSaveId still names the old
    // save, so both are tested.
    if (S()._lastSaveId == saveId && S()._last) return *S()._last;
    S()._last.emplace(saveId);
    S()._lastSaveId = saveId;
    return *S()._last;
}

UserPrefAccessor::UserPrefAccessor(std::uint32_t saveId) : _saveId(saveId) {
    std::string prefix = std::to_string(saveId) + ":";
    _prefixLength = prefix.size();
    _builder = std::make_shared<std::string>(std::move(prefix));
    _builder->reserve(_prefixLength + 50);
}

std::string UserPrefAccessor::CreateKey(std::string_view name) const {
    // Cutting back to the prefix drops the name left by the previous call, which may have come
    // through another copy. The key is returned by value, so later calls cannot change it.
    _builder->resize(_prefixLength);
    _builder->append(name);
    return *_builder;
}

Core::Second UserPrefProperty_NonogramPlayTimeForLevel::Get(GameBase::Nonogram::NonogramLevelKey key) const {
    const std::uint32_t stored = _property.Value();
    if ((stored >> 16) != key.Flat()) return Core::Second(0);
    return Core::Second(static_cast<std::int32_t>(stored & 0xFFFFu));
}

void UserPrefProperty_NonogramPlayTimeForLevel::Set(GameBase::Nonogram::NonogramLevelKey key,
                                                    Core::Second playTime) const {
    // Without the clamp a long time would carry into the level bits. Flat key 3 with 90 seconds is
    // stored as 3 * 65536 + 90 = 196698.
    const auto seconds = static_cast<std::uint32_t>(std::clamp(playTime.Value(), 0, 65535));
    _property.SetValue((static_cast<std::uint32_t>(key.Flat()) << 16) + seconds);
}

GameBase::InteriorBitField UserPrefProperty_MissionProgress::ResetAndMask(GameBase::MissionKey missionKey,
                                                                          GameBase::InteriorBitField ownedInteriors) const {
    const auto c = static_cast<std::uint32_t>(static_cast<std::uint8_t>(missionKey.ToCanonicalKey()));
    // Read before SetValue below overwrites it, since the comparison needs the earlier record.
    const std::uint32_t old = _property.Value();

    // Mission key 5 with interiors 2 and 7 becomes 0x05FF0702.
    std::uint32_t stored = c << 24;
    int slot = 0;
    for (const GameBase::InteriorIndex index : ownedInteriors) {
        if (slot == 3) break;
        stored |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(index)) << (8 * slot);
        ++slot;
    }
    for (; slot < 3; ++slot) stored |= 0xFFu << (8 * slot);
    _property.SetValue(stored);

    if ((old >> 24) != c) return ownedInteriors;
    GameBase::InteriorBitField seen(ownedInteriors.CatType);
    for (int k = 0; k < 3; ++k) {
        const auto index = static_cast<std::uint8_t>(old >> (8 * k));
        // Slots are filled from the lowest byte up, so the first 255 ends the list. An old value
        // of 0x05FFFF02 marks only interior 2 as seen, and owned interiors 2 and 7 then return 7.
        if (index == 0xFF) break;
        seen.Set(static_cast<GameBase::InteriorIndex>(index));
    }
    return ownedInteriors - seen;
}

bool UserPrefProperty_DailyAdsWatchDate::CanWatch(Core::GameDateV2 today) const {
    const std::int32_t stored = _property.Value();
    // Must come before the 16-bit cast, which would turn Never into 45070 and refuse the advert on
    // that day.
    if (stored == Never) return true;
    return static_cast<std::uint16_t>(stored) != today.Days();
}

UserNonogramGamePref::UserNonogramGamePref(const UserPrefAccessor& accessor)
    : _selectedSkinKey(accessor.CreateProperty("_nonogramSelectedSkinKey", std::int32_t{0})),
      _selectedDifficulty(accessor.CreateProperty("_nonogramSelectedDifficulty", std::int32_t{0})),
      _controlType(accessor.CreateProperty("_nonogramControlType", std::int32_t{0})),
      ActionButtonTutorialDone(accessor.CreateProperty("_nonogramActionButtonTutorialDoneKey", false)),
      LastPlayTimeForLevel(accessor) {}

// The name strings are the stored keys, uneven underscores included; renaming one loses sight of
// the value saved under it.
UserPref::UserPref(const UserPrefAccessor& accessor)
    : NonogramGame(accessor),
      LastSeenMissionProgress(accessor),
      SelectedTowerSkinKey(accessor),
      TowerPremiumSkinNotiBadgeOn(accessor.CreateProperty("TowerPremiumSkinNotiBadgeOn", false)),
      NonogramPremiumSkinNotiBadgeOn(accessor.CreateProperty("_nonogramPremiumSkinNotiBadgeOn", false)),
      LastDailyAdsWatchDate(accessor),
      OtherlandEntranceStage(accessor, GameModels::OtherlandEntranceStage::Hiding) {}

}  // namespace GameModels
