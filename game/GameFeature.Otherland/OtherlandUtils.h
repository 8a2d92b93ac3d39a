#pragma once
// The Otherland's shared routines: the entrance's hint for a stage, whether the totem
// has progress to offer, and the totem zone's model built from the player record.
#include <optional>
#include <string>

#include "GameBase/CatTypeBitField.h"
#include "GameBase/OptionalCatType.h"
#include "GameBase/OtherlandEntranceStage.h"
#include "engine/Tasks/Task.h"

namespace GameModels {
class UserData;
}
namespace ScenarioPlayer {
class DivineMessagePlayer;
}

namespace GameFeature::Otherland {

// What the totem offers on this visit; updated in place by the zone's transactions.
struct OtherlandTotemZoneModel {
    GameBase::OptionalCatType TargetCat;
    bool IsStartable = false;
    bool IsCompletable = false;
    GameBase::CatTypeBitField HappyCats;
};

class OtherlandUtils {
public:
    // "Silence" while hiding, "ComeBackLater" while obstructing, none once open.
    static std::optional<std::string> ResolveEntranceMessage(GameBase::OtherlandEntranceStage stage);
    // Plays the stage's hint (then waits 0.3 s); returns at once when there is none.
    static Engine::Task<void> PlayMessageForEntranceStageAsync(ScenarioPlayer::DivineMessagePlayer* player,
                                                               GameBase::OtherlandEntranceStage stage, bool ducking);
    // False while the entrance is not open; with no totem mission running, true when some
    // owned cat's bond is exactly Fourth; otherwise true when some owned cat at Last is
    // not happy yet.
    static bool CanMakeProgressOnTotemMission(const GameModels::UserData& userData);
    // The first rule that matches: the cat in progress at Last (completable); a random
    // unhappy cat at Last (completable); the cat in progress (neither); a random cat at
    // Fourth (startable), or nothing.
    static OtherlandTotemZoneModel CreateTotemZoneModel(const GameModels::UserData& userData);
};

}  // namespace GameFeature::Otherland
