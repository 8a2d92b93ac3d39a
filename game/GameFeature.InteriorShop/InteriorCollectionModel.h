#pragma once
// The shop's list of one cat's interiors: one model per interior with its own state,
// whether the mission in progress needs it and whether the wallet can pay for it, in
// the shop's order (what can be bought now, the mission's needs first; then what a
// later mission unlocks, the sooner mission first; then what the cat owns).
#include <vector>

#include "GameBase/InteriorBitField.h"
#include "GameBase/InteriorKey.h"
#include "GameData/InteriorTable.h"

namespace GameData {
class MissionTable;
}
namespace GameModels {
class CatModel;
class MissionResultRepo;
class Wallet;
}

namespace GameFeature::InteriorShop {

class InteriorModel {
public:
    InteriorModel(const GameData::InteriorInfo& info, GameBase::InteriorOwnState ownState, bool isRequiredByMission,
                  bool canPurchase)
        : InteriorInfo(&info), OwnState(ownState), IsRequiredByMission(isRequiredByMission), CanPurchase(canPurchase) {}

    const GameData::InteriorInfo* InteriorInfo;  // a row of the interior table
    GameBase::InteriorOwnState OwnState;
    bool IsRequiredByMission;
    bool CanPurchase;

    GameBase::InteriorKey InteriorKey() const { return InteriorInfo->Key(); }
    GameBase::CatType CatType() const { return InteriorKey().CatType(); }
};

class InteriorCollectionModel {
public:
    std::vector<InteriorModel> List;

    // The first model of the key; throws Core::KeyNotFoundException with the key's text
    // when none matches.
    const InteriorModel& operator[](GameBase::InteriorKey key) const;
    // Appends the Unlocked models in list order.
    void CollectUnlocked(std::vector<InteriorModel>& output) const;
};

// The list order; needs the unlocking mission of every Locked model.
class InteriorModelComparer {
public:
    explicit InteriorModelComparer(const GameData::MissionTable& missions) : _missions(&missions) {}
    // Negative when a comes first.
    int Compare(const InteriorModel& a, const InteriorModel& b) const;
    bool operator()(const InteriorModel& a, const InteriorModel& b) const { return Compare(a, b) < 0; }

private:
    const GameData::MissionTable* _missions;
};

class InteriorCollectionBaker {
public:
    // The list of the cat whose rows are given. ownedCat is the player's model of that
    // cat, or null when the player does not own it (then every row is Locked);
    // requirement holds the interiors the mission in progress needs when that mission
    // is this cat's.
    static InteriorCollectionModel Bake(const GameData::BoxInteriorTable& rows, const InteriorModelComparer& comparer,
                                        const GameModels::CatModel* ownedCat, const GameBase::InteriorBitField& requirement,
                                        const GameModels::MissionResultRepo& missionResults,
                                        const GameModels::Wallet& wallet);
    static GameBase::InteriorOwnState ResolveOwnState(const GameData::InteriorInfo& row, const GameModels::CatModel& cat,
                                                      const GameBase::InteriorBitField& requirement,
                                                      const GameModels::MissionResultRepo& missionResults);
};

}  // namespace GameFeature::InteriorShop
