/*
 * Takes a transaction from Begin through buffering and applying to the announcement, and back to
 * idle. The optional type marks it as open, the applied count splits the buffer into done and
 * pending commands, and the notifying flag freezes the buffer while subscribers run. Every way out
 * goes through Close, which resets all of these together.
 */
#include "Framework/TransactorCore.h"

#include "Core/Exceptions.h"

namespace Framework {

TransactorCore::TransactorCore(std::shared_ptr<ICommandApplier> applier, std::shared_ptr<TransactionNotifier> notifier)
    : _applier(std::move(applier)), _notifier(std::move(notifier)) {
    _commandBuffer.reserve(8);
}

bool TransactorCore::TryGetCommand(CommandType type, Command& command) const {
    for (const Command& c : _commandBuffer) {
        if (c.Type == type) {
            command = c;
            return true;
        }
    }
    // Overwrites whatever the caller passed in, so a failed lookup leaves no stale command behind.
    command = Command();
    return false;
}

void TransactorCore::AddCommand(const Command& command) {
    if (!IsRunning())
        throw Core::InvalidOperationException("트랜잭션이 열려 있지 않은 상태에서 커맨드를 추가했습니다: " +
                                              command.ToString());
    if (_isNotifying)
        throw Core::InvalidOperationException("트랜잭션을 알리는 중에는 커맨드를 추가할 수 없습니다: " + command.ToString());
    _commandBuffer.push_back(command);
    // Commands may follow an Apply. With two applied and a third added, the count stays 2 and the
    // next Apply or End applies just the third.
    _isApplied = false;
}

bool TransactorCore::Begin(TransactionType type) {
    if (IsRunning()) {
        Logger.Error("이전 트랜잭션이 아직 끝나지 않았습니다: " + ToStringSafe(*_lastTransactionType));
        return false;
    }
    _commandBuffer.clear();
    _appliedCount = 0;
    _isApplied = false;
    _lastTransactionType = type;
    return true;
}

void TransactorCore::ApplyPending() {
    _isApplied = true;
    // Counted before the call, so a command whose change throws is not applied again.
    while (_appliedCount < _commandBuffer.size()) {
        // A copy, because the applier may call AddCommand, and growing the buffer would invalidate
        // a reference into it. The loop rereads the size, so commands added that way are applied
        // in the same pass.
        const Command command = _commandBuffer[_appliedCount++];
        _applier->Apply(command);
    }
}

void TransactorCore::Apply() {
    if (!IsRunning()) {
        Logger.Error("현재 트랜잭션이 진행 중이지 않습니다.");
        return;
    }
    if (_isNotifying) return;  // everything is applied before the announcement
    try {
        ApplyPending();
    } catch (...) {
        Close();
        throw;
    }
}

void TransactorCore::End() {
    if (!IsRunning()) {
        Logger.Error("현재 트랜잭션이 진행 중이지 않습니다.");
        return;
    }
    if (_isNotifying) {
        Logger.Error("트랜잭션을 알리는 중에는 끝낼 수 없습니다: " + ToStringSafe(*_lastTransactionType));
        return;
    }
    try {
        if (!_isApplied || _appliedCount < _commandBuffer.size()) ApplyPending();
        // From here AddCommand throws and Apply, End and Begin return early, so the buffer cannot
        // change under the loop below.
        _isNotifying = true;
        for (const Command& command : _commandBuffer) _notifier->InvokeCommand(command);
        _notifier->InvokeTransaction(*_lastTransactionType);
    } catch (...) {
        Close();
        throw;
    }
    Close();
}

void TransactorCore::Cancel() {
    if (!IsRunning()) {
        Logger.Error("현재 트랜잭션이 진행 중이지 않습니다.");
        return;
    }
    if (_isNotifying)
        throw Core::InvalidOperationException("트랜잭션을 알리는 중에는 취소할 수 없습니다: " + ToStringSafe(*_lastTransactionType));
    // Nothing here can undo an applied command, so cancelling is possible only before the first
    // one reaches the applier.
    if (_appliedCount > 0)
        throw Core::InvalidOperationException("이미 적용된 트랜잭션은 취소할 수 없습니다: " + ToStringSafe(*_lastTransactionType));
    Close();
}

void TransactorCore::Close() {
    _commandBuffer.clear();
    _lastTransactionType.reset();
    _appliedCount = 0;
    _isApplied = false;
    _isNotifying = false;
}

Command TransactorUtils::GetCommand(const ITransactor& transactor, CommandType type) {
    Command command;
    if (!transactor.TryGetCommand(type, command))
        throw Core::InvalidOperationException("주어진 커맨드를 찾을 수 없습니다: " + CommandTypeUtils::ToStringFast(type));
    return command;
}

}  // namespace Framework
