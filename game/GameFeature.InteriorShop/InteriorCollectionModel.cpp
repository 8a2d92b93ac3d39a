/*
 * Builds and searches the sorted list of one cat's interiors. Bake walks the table rows, asks
 * ResolveOwnState for each row's state, adds the mission and wallet flags, and sorts with the
 * comparer. Models keep pointers to the rows they were baked from, so those rows must outlive the
 * list. The states are a snapshot: after a purchase or a finished mission the list has to be baked
 * again.
 */
#include "GameFeature.InteriorShop/InteriorCollectionModel.h"

#include <algorithm>

#include "Core/Exceptions.h"
#include "GameData/MissionTable.h"
#include "GameModels/CatModel.h"
#include "GameModels/MissionResultRepo.h"
#include "GameModels/Wallet.h"

namespace GameFeature::InteriorShop {

using GameBase::InteriorOwnState;

// The returned reference points into List and is no longer valid once List is reallocated or
// reordered.
const InteriorModel& InteriorCollectionModel::operator[](GameBase::InteriorKey key) const {
    for (const InteriorModel& m : List)
        if (m.InteriorKey() == key) return m;
    throw Core::KeyNotFoundException(key.ToString());
}

void InteriorCollectionModel::CollectUnlocked(std::vector<InteriorModel>& output) const {
    for (const InteriorModel& m : List)
        if (m.OwnState == InteriorOwnState::Unlocked) output.push_back(m);
}

namespace {
// Explicit ranks keep the shop's order independent of the enum's numeric values; a value outside
// the three sorts last.
int Rank(InteriorOwnState s) {
    switch (s) {
        case InteriorOwnState::Unlocked: return 0;
        case InteriorOwnState::Locked: return 1;
        case InteriorOwnState::Owned: return 2;
    }
    return 3;
}
}  // namespace

// Unlocked against Owned gives 0 - 2 = -2, so the unlocked model leads. For two Locked models,
// mission indices 12 and 15 give -3, so the sooner mission leads.
int InteriorModelComparer::Compare(const InteriorModel& a, const InteriorModel& b) const {
    if (a.OwnState != b.OwnState) return Rank(a.OwnState) - Rank(b.OwnState);
    if (a.IsRequiredByMission != b.IsRequiredByMission) return a.IsRequiredByMission ? -1 : 1;
    if (a.OwnState == InteriorOwnState::Locked) {
        const int ia = static_cast<int>((*_missions)[a.InteriorInfo->ForceGetMissionKeyToCompleteForUnlock()].Index);
        const int ib = static_cast<int>((*_missions)[b.InteriorInfo->ForceGetMissionKeyToCompleteForUnlock()].Index);
        if (ia != ib) return ia - ib;
    }
    // std::sort is not stable, so models equal up to here need this last key to get a fixed order.
    return a.InteriorInfo->CompareTo(*b.InteriorInfo);
}

InteriorOwnState InteriorCollectionBaker::ResolveOwnState(const GameData::InteriorInfo& row, const GameModels::CatModel& cat,
                                                          const GameBase::InteriorBitField& requirement,
                                                          const GameModels::MissionResultRepo& missionResults) {
    // Ownership is tested first, so an owned piece stays Owned even when the mission needs it.
    if (cat.InteriorInven.Owns(row.Index())) return InteriorOwnState::Owned;
    // The bits are looked up by index within one cat, so the cat must match too. A needed piece is
    // open even while its unlocking mission is unfinished.
    if (requirement.CatType == row.Owner() && requirement[row.Index()]) return InteriorOwnState::Unlocked;
    GameBase::MissionKey unlock;
    if (!row.TryGetMissionKeyToCompleteForUnlock(unlock)) return InteriorOwnState::Unlocked;
    // Locked is returned only here, where the row has an unlocking mission; the comparer relies on
    // that when it looks the mission up.
    return missionResults.IsCompleted(unlock) ? InteriorOwnState::Unlocked : InteriorOwnState::Locked;
}

InteriorCollectionModel InteriorCollectionBaker::Bake(const GameData::BoxInteriorTable& rows,
                                                      const InteriorModelComparer& comparer,
                                                      const GameModels::CatModel* ownedCat,
                                                      const GameBase::InteriorBitField& requirement,
                                                      const GameModels::MissionResultRepo& missionResults,
                                                      const GameModels::Wallet& wallet) {
    InteriorCollectionModel result;
    result.List.reserve(rows._list.size());
    for (const GameData::InteriorInfo& row : rows) {
        if (!ownedCat) {
            result.List.emplace_back(row, InteriorOwnState::Locked, false, false);
            continue;
        }
        const bool required = requirement.CatType == row.Owner() && requirement[row.Index()];
        result.List.emplace_back(row, ResolveOwnState(row, *ownedCat, requirement, missionResults), required,
                                 wallet.Affordable(row.Price()));
    }
    // A cat the player does not own is never shown (every row Locked, maybe without an
    // unlocking mission): keep table order there rather than compare what cannot be.
    if (ownedCat) std::sort(result.List.begin(), result.List.end(), comparer);
    return result;
}

}  // namespace GameFeature::InteriorShop
