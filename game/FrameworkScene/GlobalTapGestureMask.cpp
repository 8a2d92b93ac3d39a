/*
 * Keeps the live scopes in creation order, each under its own id, so that they may end in any
 * order while the mask in force follows the newest.
 */
#include "FrameworkScene/GlobalTapGestureMask.h"

#include <algorithm>

namespace Framework {

void GlobalTapGestureMask::Scope::Dispose() {
    if (!_mask) return;
    // Both fields are cleared before Release runs, so a second Dispose does nothing.
    std::exchange(_mask, nullptr)->Release(std::exchange(_id, 0));
}

void GlobalTapGestureMask::Set(Core::LayerMask mask) {
    _base = mask;
    _mask = mask;
}

GlobalTapGestureMask::Scope GlobalTapGestureMask::Narrow(Core::LayerMask mask) {
    const std::uint64_t id = _nextId++;
    _scopes.emplace_back(id, mask);
    _mask = mask;
    return Scope(this, id);
}

void GlobalTapGestureMask::Release(std::uint64_t id) {
    auto it = std::find_if(_scopes.begin(), _scopes.end(), [id](const auto& s) { return s.first == id; });
    if (it == _scopes.end()) return;
    // Worked out before the erase, which invalidates the iterator.
    const bool newest = std::next(it) == _scopes.end();
    _scopes.erase(it);
    // Only the newest scope's mask is in force; an older one going changes nothing.
    if (newest) _mask = _scopes.empty() ? _base : _scopes.back().second;
}

}  // namespace Framework
