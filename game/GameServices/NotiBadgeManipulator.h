#pragma once
// Changes the badge registry and tells the badge event bus in one step. Only a real
// change is broadcast: marking a marked id or unmarking an unmarked one does nothing.
#include <memory>

#include "Core/DebugLogger.h"
#include "Framework/NotiBadgeEventBus.h"
#include "GameModels/NotiBadgeRegistry.h"

namespace GameServices {

class NotiBadgeManipulator {
public:
    static inline const Core::DebugLogger Logger{"NotiBadgeManipulator"};

    NotiBadgeManipulator(std::shared_ptr<GameModels::NotiBadgeRegistry> badgeRegistry,
                         std::shared_ptr<Framework::NotiBadgeEventBus> eventBus)
        : _badgeRegistry(std::move(badgeRegistry)), _eventBus(std::move(eventBus)) {}

    void Mark(GameModels::NotiBadgeId id) {
        if (_badgeRegistry->TryMark(id)) _eventBus->Broadcast(id, true);
    }
    bool Unmark(GameModels::NotiBadgeId id) {
        if (!_badgeRegistry->TryUnmark(id)) return false;
        _eventBus->Broadcast(id, false);
        return true;
    }
    // Unmarks every id of the category, each with its broadcast.
    void UnmarkCategory(GameModels::NotiBadgeCategory category) {
        std::vector<GameModels::NotiBadgeId> ids;
        for (const auto id : _badgeRegistry->IterateCategory(category)) ids.push_back(id);
        for (const auto id : ids) Unmark(id);
    }

private:
    std::shared_ptr<GameModels::NotiBadgeRegistry> _badgeRegistry;
    std::shared_ptr<Framework::NotiBadgeEventBus> _eventBus;
};

}  // namespace GameServices
