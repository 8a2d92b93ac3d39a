#pragma once
// The requests and announcements by which the features talk to the tower and to each
// other without referring to each other: a feature raises a delegate, the tower's event
// handler (and a few daemons and widgets) set it. It outlives scene loads; installing it
// (on every load of the tower scene) binds it and clears every delegate, so no handler
// of the previous tower scene runs. Raising an empty delegate does nothing (Raise*).
//
// Request delegates give the task of the flow they start; the two optional ones give
// none when no level flow starts (the auto-play one when the selected difficulty has
// no level left opens the difficulty selector instead).
#include <functional>
#include <optional>

#include "GameBase/CatType.h"
#include "GameBase/GiftKey.h"
#include "GameBase/InteriorKey.h"
#include "GameBase/MissionKey.h"
#include "GameBase/Nonogram/NonogramDifficulty.h"
#include "GameBase/Nonogram/NonogramLevelKey.h"
#include "engine/DI/Installer.h"
#include "engine/Tasks/Task.h"

namespace GameModels {
class CatModel;
}

namespace GameServices {

class GameEventBus final : public Engine::Installer, public std::enable_shared_from_this<GameEventBus> {
public:
    using OptionalTask = std::optional<Engine::Task<void>>;

    std::function<OptionalTask(GameBase::Nonogram::NonogramLevelKey)> RequestNonogramPlayLevel;
    std::function<OptionalTask()> RequestNonogramAutoPlayLevel;
    std::function<Engine::Task<void>(GameBase::Nonogram::NonogramLevelKey)> RequestNonogramReplayLevel;
    std::function<void(GameBase::Nonogram::NonogramDifficulty)> OnNonogramDifficultyChanged;
    std::function<Engine::Task<void>(GameBase::CatType)> RequestInteriorShopStart;
    std::function<void()> OnInteriorPurchased;
    std::function<void()> OnInteriorDeliveryTransition;
    std::function<void(GameBase::CatType)> OnAfterCatMoveIn;
    std::function<void(GameBase::MissionKey)> RequestRunMissionAccept;
    std::function<void()> RequestRunMissionComplete;
    std::function<void()> OnQuestChecked;
    std::function<void(GameBase::MissionKey)> OnMissionStarted;
    std::function<void(GameBase::MissionKey)> OnMissionCompleted;
    std::function<void(bool tookAction)> OnNotEnoughPencilPopupClosed;
    std::function<void(GameBase::GiftKey)> OnGiftGachaDone;

    // Binds this object, then clears all fifteen delegates.
    void InstallBindings(Engine::DiContainer& container) override;
    void Clear();

    // Raises a delegate when it is set; a request gives none (an empty optional or a
    // completed task) when nobody handles it.
    template <class F, class... A>
    static auto Raise(const F& delegate, A&&... args) {
        using R = decltype(delegate(std::forward<A>(args)...));
        if constexpr (std::is_void_v<R>) {
            if (delegate) delegate(std::forward<A>(args)...);
        } else if constexpr (std::is_same_v<R, Engine::Task<void>>) {
            if (delegate) return delegate(std::forward<A>(args)...);
            return Engine::Tasks::CompletedTask();
        } else {
            if (delegate) return delegate(std::forward<A>(args)...);
            return R{};
        }
    }
};

// The interior shop's own bus, made for each shop visit.
class InteriorShopEventBus {
public:
    std::function<void(const GameModels::CatModel&)> OnSelectBox;
    std::function<void(GameBase::InteriorKey, GameBase::InteriorOwnState)> OnSelectInterior;
};

}  // namespace GameServices
