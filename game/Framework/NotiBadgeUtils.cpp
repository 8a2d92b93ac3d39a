/*
 * Spreads one no-argument callback over a list of badge ids or categories on the event bus, and
 * reduces such a list to a single yes or no from the registry. Nothing is remembered here between
 * calls, so a caller unsubscribes by passing the same key and the same list it subscribed with.
 */
#include "Framework/NotiBadgeUtils.h"

#include <algorithm>
#include <memory>

namespace Framework {

void NotiBadgeUtils::Subscribe(NotiBadgeEventBus& bus, NotiBadgeEventBus::Key key,
                               std::span<const GameModels::NotiBadgeId> ids, std::function<void()> callback) {
    // Copying the listener copies only this pointer, so whatever state the callback carries is
    // common to all the ids.
    auto shared = std::make_shared<const std::function<void()>>(std::move(callback));
    const std::function<void(bool)> listener = [shared](bool) {
        // Calling an empty std::function throws std::bad_function_call; with this test an empty
        // callback gives a listener that does nothing.
        if (*shared) (*shared)();
    };
    for (const auto id : ids) bus.Subscribe(key, id, listener);
}

void NotiBadgeUtils::Unsubscribe(NotiBadgeEventBus& bus, NotiBadgeEventBus::Key key,
                                 std::span<const GameModels::NotiBadgeId> ids) {
    for (const auto id : ids) bus.Unsubscribe(key, id);
}

void NotiBadgeUtils::Subscribe(NotiBadgeEventBus& bus, NotiBadgeEventBus::Key key,
                               std::span<const GameModels::NotiBadgeCategory> categories,
                               std::function<void()> callback) {
    auto shared = std::make_shared<const std::function<void()>>(std::move(callback));
    // The event's byte is dropped, so the callback has to query the registry for the current
    // marks.
    const std::function<void(std::uint8_t)> listener = [shared](std::uint8_t) {
        if (*shared) (*shared)();
    };
    for (const auto category : categories) bus.Subscribe(key, category, listener);
}

void NotiBadgeUtils::Unsubscribe(NotiBadgeEventBus& bus, NotiBadgeEventBus::Key key,
                                 std::span<const GameModels::NotiBadgeCategory> categories) {
    for (const auto category : categories) bus.Unsubscribe(key, category);
}

bool NotiBadgeUtils::IsAnyMarked(const GameModels::NotiBadgeRegistry& registry,
                                 std::span<const GameModels::NotiBadgeId> ids) {
    // Stops at the first marked id; an empty list gives false.
    return std::any_of(ids.begin(), ids.end(), [&](GameModels::NotiBadgeId id) { return registry.IsMarked(id); });
}

bool NotiBadgeUtils::IsAnyCategoryMarked(const GameModels::NotiBadgeRegistry& registry,
                                         std::span<const GameModels::NotiBadgeCategory> categories) {
    return std::any_of(categories.begin(), categories.end(),
                       [&](GameModels::NotiBadgeCategory c) { return registry.IsCategoryMarked(c); });
}

}  // namespace Framework
