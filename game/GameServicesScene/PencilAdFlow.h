#pragma once
// The rewarded advert that pays pencils: shows the advert with the loading indicator
// up, logs the attempt ("AdPencil<reward>_Begin", "_Failed", "_End" with "Result"),
// and on success adds the pencils through one transaction and plays the pencil earn
// effect from the button that asked. A refused transaction shows no reward.
//
// The earn effect belongs to the currency widgets; until it is wired the flow calls
// the PlayPencilEarn hook given at construction (an empty hook plays nothing).
#include <functional>
#include <memory>

#include "Ads/IAdProvider.h"
#include "GameBase/Pencil.h"
#include "GameBase/PencilUpdateFlag.h"
#include "engine/Core/Math.h"

namespace Framework {
class LoadingIndicator;
}
namespace GameServices {
class Transactor;
}

namespace GameServicesScene {

struct PencilEarnEffectHook {
    // Starts the pencil earn effect (detached): amount, from the screen position, with
    // a move delay in seconds.
    std::function<void(GameBase::Pencil amount, Engine::Vector2 from, float moveDelay)> PlayPencilEarn;
    // The pause of pencil regeneration the effect uses; may be null.
    GameBase::PencilUpdateFlag* PencilUpdateFlag = nullptr;
};

class PencilAdFlow {
public:
    static constexpr float EarnMoveDelay = 0.2f;

    PencilAdFlow(std::shared_ptr<GameServices::Transactor> transactor,
                 std::shared_ptr<Framework::LoadingIndicator> loadingIndicator, PencilEarnEffectHook earnEffect = {});

    // True when the pencils were granted.
    Engine::Task<bool> RunAsync(Ads::IAdProvider& ad, GameBase::Pencil reward, Engine::Vector2 earnEffectPosition);

private:
    std::shared_ptr<GameServices::Transactor> _transactor;
    std::shared_ptr<Framework::LoadingIndicator> _loadingIndicator;
    PencilEarnEffectHook _earnEffect;
};

}  // namespace GameServicesScene
