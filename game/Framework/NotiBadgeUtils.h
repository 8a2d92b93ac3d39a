#pragma once
// Subscribing and testing lists of badge ids or categories at once.
#include <functional>
#include <span>

#include "Framework/NotiBadgeEventBus.h"
#include "GameModels/NotiBadgeRegistry.h"

namespace Framework {

class NotiBadgeUtils {
public:
    // One shared listener for all the ids (categories) that calls the callback.
    static void Subscribe(NotiBadgeEventBus& bus, NotiBadgeEventBus::Key key, std::span<const GameModels::NotiBadgeId> ids,
                          std::function<void()> callback);
    static void Unsubscribe(NotiBadgeEventBus& bus, NotiBadgeEventBus::Key key,
                            std::span<const GameModels::NotiBadgeId> ids);
    static void Subscribe(NotiBadgeEventBus& bus, NotiBadgeEventBus::Key key,
                          std::span<const GameModels::NotiBadgeCategory> categories, std::function<void()> callback);
    static void Unsubscribe(NotiBadgeEventBus& bus, NotiBadgeEventBus::Key key,
                            std::span<const GameModels::NotiBadgeCategory> categories);

    static bool IsAnyMarked(const GameModels::NotiBadgeRegistry& registry, std::span<const GameModels::NotiBadgeId> ids);
    static bool IsAnyCategoryMarked(const GameModels::NotiBadgeRegistry& registry,
                                    std::span<const GameModels::NotiBadgeCategory> categories);
};

}  // namespace Framework
