/*
 * Turns a source's state and the validity of its loaded advert into the load and play decisions
 * used by the sentinel and the waterfall.
 */
#include "Ads/AdsUtils.h"

#include "Core/Exceptions.h"

namespace Ads {

std::string_view ToString(AdProviderState state) {
    switch (state) {
        case AdProviderState::Empty: return "Empty";
        case AdProviderState::Loading: return "Loading";
        case AdProviderState::LoadedAnyway: return "LoadedAnyway";
    }
    return "Unknown";
}

std::string_view ToString(PlayAdResult result) {
    switch (result) {
        case PlayAdResult::Success: return "Success";
        case PlayAdResult::Failed: return "Failed";
        case PlayAdResult::Cancelled: return "Cancelled";
    }
    return "Unknown";
}

bool AdsUtils::IsLoadRequired(const IAdProvider& thiz) {
    switch (thiz.State()) {
        case AdProviderState::Empty: return true;
        case AdProviderState::Loading: return false;
        case AdProviderState::LoadedAnyway: return !thiz.IsLoadedAdValid();
    }
    // Reached only by a value outside the enum, as the switch returns for each named state.
    throw Core::ArgumentOutOfRangeException("thiz");
}

bool AdsUtils::CanPlay(const IAdProvider& thiz) {
    // The state is tested first because a waterfall without a current source throws from
    // IsLoadedAdValid.
    return thiz.State() == AdProviderState::LoadedAnyway && thiz.IsLoadedAdValid();
}

void AdsUtils::LoadImmediateIfNecessary(IAdProvider& thiz) {
    // The result is dropped; callers learn the outcome from the source's state.
    if (IsLoadRequired(thiz)) thiz.LoadAsync().Forget();
}

}  // namespace Ads
