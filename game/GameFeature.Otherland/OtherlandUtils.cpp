/*
 * Answers the questions the Otherland's entrance and totem ask of the player record. The entrance
 * half turns a stage into a hint and plays it. The totem half scans the cat repo together with the
 * totem state: one method gives a yes or no on progress, the other picks the target cat and what
 * can be done with it. Both scans read the same bond levels, Fourth to start and Last to complete,
 * so a change to one usually needs the other.
 */
#include "GameFeature.Otherland/OtherlandUtils.h"

#include <vector>

#include "GameBase/Relationship.h"
#include "GameData/Texts.h"
#include "GameModels/CatRepo.h"
#include "GameModels/FlagList.h"
#include "GameModels/TotemState.h"
#include "GameModels/UserData.h"
#include "Localization/TextKeys.h"
#include "ScenarioPlayer.Impl/DivineMessage.h"
#include "engine/Core/Random.h"
#include "engine/Tasks/Tasks.h"

namespace GameFeature::Otherland {

using GameBase::CatType;
using GameBase::OtherlandEntranceStage;
using GameBase::Relationship;

std::optional<std::string> OtherlandUtils::ResolveEntranceMessage(OtherlandEntranceStage stage) {
    switch (stage) {
        case OtherlandEntranceStage::Hiding: return GameData::Texts::Get(Localization::OtherlandEntrance::Silence);
        case OtherlandEntranceStage::Obstructing: return GameData::Texts::Get(Localization::OtherlandEntrance::ComeBackLater);
        case OtherlandEntranceStage::Open: break;
    }
    return std::nullopt;
}

Engine::Task<void> OtherlandUtils::PlayMessageForEntranceStageAsync(ScenarioPlayer::DivineMessagePlayer* player,
                                                                    OtherlandEntranceStage stage, bool ducking) {
    // The hint is held in the coroutine's own frame, so the text stays valid while the player is
    // still speaking it.
    std::optional<std::string> line = ResolveEntranceMessage(stage);
    if (!line || !player) co_return;
    co_await player->PlayAsync(*line, ducking);
    co_await Engine::Delay(0.3);
}

bool OtherlandUtils::CanMakeProgressOnTotemMission(const GameModels::UserData& userData) {
    if (userData.FlagList->IsOff(GameBase::FlagKey::OtherlandOpen)) return false;
    const GameModels::TotemState& totem = *userData.TotemState;
    const GameModels::CatRepo& cats = *userData.CatRepo;
    // A cat at Fourth counts only while no mission runs. When none is found, the search still goes
    // on to the cats at Last below.
    if (!totem.CatInProgress.HasValue()) {
        for (int i = 0; i < cats.Count(); ++i)
            if (cats[i].Relationship == Relationship::Fourth) return true;
    }
    for (int i = 0; i < cats.Count(); ++i)
        if (cats[i].Relationship == Relationship::Last && !totem.HappyCats[cats[i].Type]) return true;
    return false;
}

OtherlandTotemZoneModel OtherlandUtils::CreateTotemZoneModel(const GameModels::UserData& userData) {
    const GameModels::TotemState& totem = *userData.TotemState;
    const GameModels::CatRepo& cats = *userData.CatRepo;
    OtherlandTotemZoneModel model;
    model.HappyCats = totem.HappyCats;
    auto relationshipOf = [&](CatType cat) -> std::optional<Relationship> {
        for (int i = 0; i < cats.Count(); ++i)
            if (cats[i].Type == cat) return cats[i].Relationship;
        return std::nullopt;
    };
    auto randomOf = [](const std::vector<CatType>& list) { return list[Engine::Random::Range(0, static_cast<int>(list.size()))]; };

    // A finished mission goes first, so the running cat is offered for completion before the
    // random choice among other cats. A cat in progress that is not in the repo yields nullopt,
    // which never equals Last.
    if (totem.CatInProgress.HasValue() && relationshipOf(totem.CatInProgress.Value()) == Relationship::Last) {
        model.TargetCat = totem.CatInProgress;
        model.IsCompletable = true;
        return model;
    }
    std::vector<CatType> unhappyAtLast, atFourth;
    for (int i = 0; i < cats.Count(); ++i) {
        if (cats[i].Relationship == Relationship::Last && !totem.HappyCats[cats[i].Type]) unhappyAtLast.push_back(cats[i].Type);
        if (cats[i].Relationship == Relationship::Fourth) atFourth.push_back(cats[i].Type);
    }
    // The lists are tested for content before randomOf, which needs at least one entry to index.
    if (!unhappyAtLast.empty()) {
        model.TargetCat = GameBase::OptionalCatType(randomOf(unhappyAtLast));
        model.IsCompletable = true;
        return model;
    }
    // The running cat has not reached Last, so it is shown with both flags false and no new
    // mission can start beside it.
    if (totem.CatInProgress.HasValue()) {
        model.TargetCat = totem.CatInProgress;
        return model;
    }
    if (!atFourth.empty()) {
        model.TargetCat = GameBase::OptionalCatType(randomOf(atFourth));
        model.IsStartable = true;
    }
    return model;
}

}  // namespace GameFeature::Otherland
