/*
 * Turns mission keys into range-checked numbers and readable text.
 */
#include "GameBase/MissionKey.h"

#include "GameBase/IndexCheck.h"

namespace GameBase {

MissionCanonicalKey MissionKey::ToCanonicalKey() const {
    CheckedIndex(static_cast<int>(Requester), CatTypeUtils::Count);
    // The limit depends on the requester: cat 1 with sub-index 4 would give 9, the number of cat
    // 2's first mission.
    CheckedIndex(static_cast<int>(SubIndex), MissionSubIndexUtils::GetMissionCount(Requester));
    return static_cast<MissionCanonicalKey>(static_cast<std::int16_t>(GetHashCode()));
}

std::string MissionKey::ToString() const {
    return CatTypeUtils::ToStringFast(Requester) + ":" + std::to_string(static_cast<int>(SubIndex));
}

int MissionKeyUtils::ToIndex(MissionCanonicalKey key) { return CheckedIndex(static_cast<int>(key), Count); }

}  // namespace GameBase
