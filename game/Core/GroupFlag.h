#pragma once
// A flag held by a list of holder keys: on while any holder is present. Copies of one
// flag share the list. Set reports the list leaving empty, Unset its return to
// empty. A default GroupFlag has no list; make one with Create before use.
#include <memory>
#include <utility>
#include <vector>

#include "Core/FlagKey.h"

namespace Core {

class GroupFlagScope;

class GroupFlag {
public:
    GroupFlag() = default;
    explicit GroupFlag(std::shared_ptr<std::vector<FlagKey>> objects) : _objects(std::move(objects)) {}
    static GroupFlag Create() { return GroupFlag(std::make_shared<std::vector<FlagKey>>()); }

    // Appends the key (also when present); true only when the list was empty.
    // Throws NullReferenceException on a flag that was never created.
    bool Set(const FlagKey& key);
    // Removes the first equal holder; true only when that emptied a list of one.
    bool Unset(const FlagKey& key);
    bool Contains(const FlagKey& key) const;
    explicit operator bool() const { return _objects && !_objects->empty(); }
    int Count() const { return _objects ? static_cast<int>(_objects->size()) : 0; }

    [[nodiscard]] GroupFlagScope Scope(FlagKey key) const;

private:
    std::vector<FlagKey>& List() const;
    std::shared_ptr<std::vector<FlagKey>> _objects;
};

// Sets a holder on a group flag for a stretch of code; unsets it once when disposed
// or destroyed. Move-only.
class GroupFlagScope {
public:
    GroupFlagScope(GroupFlag flag, FlagKey key) : _flag(std::move(flag)), _key(std::move(key)), _armed(true) {
        _flag.Set(_key);
    }
    GroupFlagScope(GroupFlagScope&& other) noexcept
        : _flag(other._flag), _key(other._key), _armed(std::exchange(other._armed, false)) {}
    GroupFlagScope& operator=(GroupFlagScope&& other) noexcept {
        if (this != &other) {
            Dispose();
            _flag = other._flag;
            _key = other._key;
            _armed = std::exchange(other._armed, false);
        }
        return *this;
    }
    GroupFlagScope(const GroupFlagScope&) = delete;
    GroupFlagScope& operator=(const GroupFlagScope&) = delete;
    ~GroupFlagScope() { Dispose(); }

    void Dispose() {
        if (std::exchange(_armed, false)) _flag.Unset(_key);
    }

private:
    GroupFlag _flag;
    FlagKey _key;
    bool _armed;
};

inline GroupFlagScope GroupFlag::Scope(FlagKey key) const { return GroupFlagScope(*this, std::move(key)); }

}  // namespace Core
