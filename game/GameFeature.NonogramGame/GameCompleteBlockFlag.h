#pragma once
// Holds a level's win back while any holder keeps it set (a tutorial's story). A
// holder takes it through a scope, so that it is released on every path.
#include "Core/FlagKey.h"
#include "Core/GroupFlag.h"

namespace GameFeature::NonogramGame {

class GameCompleteBlockFlag {
public:
    GameCompleteBlockFlag() : _flag(Core::GroupFlag::Create()) {}

    void Set(const Core::FlagKey& key) { _flag.Set(key); }
    // A key that does not hold the flag is logged and changes nothing.
    void Unset(const Core::FlagKey& key);
    bool IsBlocked() const { return static_cast<bool>(_flag); }
    // Holds the flag until the scope ends.
    [[nodiscard]] Core::GroupFlagScope Scope(Core::FlagKey key) const { return _flag.Scope(std::move(key)); }

private:
    Core::GroupFlag _flag;
};

}  // namespace GameFeature::NonogramGame
