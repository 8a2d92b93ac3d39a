#pragma once
// Test-only writers of save buffers in any schema version 1 to 10. Nothing in the game
// writes versions 1 to 9 any more, so the fixtures of old saves are made here from
// one version-neutral description; each version takes the fields it has.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "FlatBufGen/SaveSchema.h"

namespace SaveFixtures {

struct SaveContent {
    std::uint32_t SaveId = 0;
    std::uint32_t Timestamp = 0;
    std::uint32_t PlayTime = 0;
    std::uint16_t PlayDate = 0;  // never read; versions 2 and later

    std::optional<FlatBufGen::Wallet> Wallet = FlatBufGen::Wallet(0, 0, 10);
    bool HasPencil = true;
    std::uint16_t Pencil = 15;  // versions 1 to 8 keep the low byte
    std::uint32_t NextFillTime = 0;

    std::vector<FlatBufGen::CatModel> Cats;

    bool HasMissionProgress = true;
    std::int8_t Completed = -1;  // versions 1 to 7
    bool IsInProgress = false;
    std::uint8_t Requester = 255;  // versions 8 to 10
    std::uint8_t SubIndex = 0;
    std::vector<std::uint8_t> MissionResult;

    bool HasChoreSchedule = true;
    std::uint32_t ChoreStart = 2'000'000'000u;

    bool HasNonogramProgress = true;
    std::uint16_t NormalLevel = 0;
    std::uint16_t HardLevel = 0;  // versions 6 and later
    std::uint16_t EasySwitchOffLevel = 65535;  // versions 4 and later

    std::vector<std::uint32_t> NormalResults;
    std::vector<std::uint32_t> HardResults;  // versions 6 and later
    std::uint32_t TowerSkins = 0;  // version 10
    std::uint32_t BoardSkins = 0;  // versions 6 and later

    std::vector<std::pair<std::uint8_t, std::uint8_t>> Achievements;  // (key, stage); versions 2 and later

    bool HasTotem = true;  // versions 5 and later
    std::uint8_t TotemCat = 255;
    std::uint32_t HappyCats = 0;

    std::vector<FlatBufGen::ShardProgressModel> Shards;  // versions 1 to 9, never read
    std::uint64_t GiftUnlock = 0;                        // versions 1 to 9, never read
    std::uint64_t CatFavorite = 0;                       // never read

    std::vector<FlatBufGen::NotiBadgeId> Badges;
    std::vector<std::uint64_t> InteriorUnlock;

    bool HasStatistics = true;  // versions 2 and later
    std::uint16_t LastPlayDate = 0;
    std::uint16_t ConsecutivePlayDays = 0;
    std::uint32_t GoldEarn = 0;

    std::uint8_t Flags = 1;
    std::vector<FlatBufGen::ReservedRecord> Reserved;

    // Leave empty vectors out of the table instead of storing them empty.
    bool OmitEmptyVectors = false;
};

// The committed fixture of each version (tests/fixtures/save/UserDataV<n>.bin): one
// save as that version's game would have written it, with values chosen so that each
// version's conversions and repairs show (see OldVersionLoadTest).
SaveContent VersionFixture(int version);

// One buffer of the version, framed as the game frames it: root offset first, the
// version byte last.
std::vector<std::uint8_t> BuildSave(int version, const SaveContent& content);

}  // namespace SaveFixtures
