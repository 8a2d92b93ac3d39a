#pragma once
// Values that last for one run of the app and are never saved.
#include <cstdint>

namespace GameServices {

class SessionStore {
public:
    // Levels started in this run.
    std::int32_t NonogramGameStartCount = 0;
    // First Normal clears in a row under 9 seconds while easy mode was on.
    std::int32_t Under9SecondsInARow = 0;
    // The community-visit reward was offered in this run and is not claimed yet.
    bool CommunityVisitRewardActive = false;
};

}  // namespace GameServices
