#pragma once
// Runs one open transaction at a time: buffers its commands, applies them in order
// through the applier, and on End tells the notifier about each command and then the
// transaction type. Subscribers run while the transaction is still open: they can read
// its commands, a Begin from them is refused, and they cannot add commands or end it.
//
// The core never stays wedged: whatever the applier or End throws, the transaction is
// closed (buffer emptied, open type cleared) before the exception leaves, and commands
// already applied stay applied. Each buffered command is applied exactly once, however
// often Apply is called; End applies whatever Apply has not. Adding a command with no
// open transaction is a programming error and throws instead of leaking the command
// into the next transaction. Main thread only.
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "Core/DebugLogger.h"
#include "Framework/ITransactor.h"
#include "Framework/TransactionNotifier.h"

namespace Framework {

class TransactorCore final : public ITransactor {
public:
    static inline const Core::DebugLogger Logger{"TransactorCore"};

    TransactorCore(std::shared_ptr<ICommandApplier> applier, std::shared_ptr<TransactionNotifier> notifier);

    bool IsRunning() const { return _lastTransactionType.has_value(); }
    std::optional<TransactionType> OpenType() const { return _lastTransactionType; }
    const std::vector<Command>& Commands() const { return _commandBuffer; }

    bool TryGetCommand(CommandType type, Command& command) const override;
    // Throws InvalidOperationException with no open transaction, or from a subscriber
    // while the transaction is being announced.
    void AddCommand(const Command& command) override;
    bool Begin(TransactionType type) override;
    // Logged and ignored while idle, or when a subscriber calls it during the
    // announcement.
    void End() override;
    // Applies the commands not applied yet. Logged and ignored while idle.
    void Apply() override;
    // Closes the open transaction without applying or announcing anything: for an
    // operation that, once it holds the transaction, finds it must refuse. Throws
    // InvalidOperationException when commands are already applied or from a subscriber
    // during the announcement; logged and ignored while idle.
    void Cancel();

    const std::shared_ptr<TransactionNotifier>& Notifier() const { return _notifier; }

private:
    void Close();
    void ApplyPending();

    std::shared_ptr<ICommandApplier> _applier;
    std::shared_ptr<TransactionNotifier> _notifier;
    std::vector<Command> _commandBuffer;
    std::optional<TransactionType> _lastTransactionType;
    bool _isApplied = false;
    std::size_t _appliedCount = 0;  // the first _appliedCount buffered commands are applied
    bool _isNotifying = false;
};

// Reading the open transaction through any transactor.
class TransactorUtils {
public:
    // The first buffered command of that type; throws InvalidOperationException
    // "주어진 커맨드를 찾을 수 없습니다: " + the type's name when there is none.
    static Command GetCommand(const ITransactor& transactor, CommandType type);
};

}  // namespace Framework
