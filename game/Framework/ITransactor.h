#pragma once
// The one road by which the player record changes: begin a transaction of one type,
// add its commands, apply them (early, or at the end), end it.
#include "Framework/Command.h"

namespace Framework {

class ITransactor {
public:
    virtual ~ITransactor() = default;
    // The first buffered command of that type; false and an all-zero command when none.
    virtual bool TryGetCommand(CommandType type, Command& command) const = 0;
    virtual void AddCommand(const Command& command) = 0;
    // False (and logged) while another transaction is open.
    virtual bool Begin(TransactionType type) = 0;
    virtual void End() = 0;
    virtual void Apply() = 0;
};

// Applies one command to the record.
class ICommandApplier {
public:
    virtual ~ICommandApplier() = default;
    virtual void Apply(const Command& command) = 0;
};

}  // namespace Framework
