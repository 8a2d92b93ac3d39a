#pragma once
// When the last advert of this run began to play.
#include "Core/DateTime.h"

namespace Ads {

class AdGlobalState {
public:
    // The zero value: no advert has played in this run.
    static Core::DateTime LastPlayTime();
    static void SetPlayTime();
    // True before the first play; otherwise whether at least `seconds` have passed.
    static bool IsTimePassedFromLastPlay(int seconds);
};

}  // namespace Ads
