#pragma once
// Passes every badge mark and unmark that a transaction makes on to the badge event
// bus (marked for a mark, unmarked for an unmark) when the transaction ends, so badge
// views follow the record. Subscribes when made, unsubscribes when disposed; lives
// with the tower scene.
#include <memory>

#include "engine/Reactive/IDisposable.h"

namespace Engine {
class InjectContext;
}
namespace Framework {
class NotiBadgeEventBus;
class TransactionNotifier;
}

namespace GameUtils {

class NotiBadgeBroadcastDaemon final : public Engine::IDisposable {
public:
    NotiBadgeBroadcastDaemon(std::shared_ptr<Framework::TransactionNotifier> notifier,
                             std::shared_ptr<Framework::NotiBadgeEventBus> bus);
    explicit NotiBadgeBroadcastDaemon(Engine::InjectContext& context);
    ~NotiBadgeBroadcastDaemon() override;

    void Dispose() override;

private:
    std::shared_ptr<Framework::TransactionNotifier> _transactionNotifier;
    std::shared_ptr<Framework::NotiBadgeEventBus> _bus;
};

}  // namespace GameUtils
