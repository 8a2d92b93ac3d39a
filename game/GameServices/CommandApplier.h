#pragma once
// The one place where a command changes the player record. Each command type maps to
// one operation on one part of the record; the parts are read through the record on
// every command. A completed level also deletes the level's snapshot file and marks
// the theme-done badge when it finishes its theme. Checks that fail are logged and the
// change is made all the same; a command type outside the set throws.
#include <memory>

#include "Core/DebugLogger.h"
#include "Framework/ITransactor.h"
#include "GameModels/UserData.h"

namespace GameServices {

class CommandApplier final : public Framework::ICommandApplier {
public:
    static inline const Core::DebugLogger Logger{"CommandApplier"};

    explicit CommandApplier(std::shared_ptr<GameModels::UserData> userData) : _userData(std::move(userData)) {}

    void Apply(const Framework::Command& command) override;

private:
    void ApplyNonogramLevelComplete(const Framework::Command& command);

    std::shared_ptr<GameModels::UserData> _userData;
};

}  // namespace GameServices
