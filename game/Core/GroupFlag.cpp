/*
 * Keeps a flag on while its shared list holds at least one key, and tells the caller when a change
 * crosses between empty and non-empty.
 */
#include "Core/GroupFlag.h"

#include <algorithm>

#include "Core/Exceptions.h"

namespace Core {

std::vector<FlagKey>& GroupFlag::List() const {
    if (!_objects) throw NullReferenceException("GroupFlag used before GroupFlag::Create.");
    return *_objects;
}

bool GroupFlag::Set(const FlagKey& key) {
    auto& list = List();
    const bool wasEmpty = list.empty();
    list.push_back(key);
    return wasEmpty;
}

// Duplicates count separately: after two Sets of one key, the first Unset returns false and the
// second true. On an already empty list the result is false, since before is 0.
bool GroupFlag::Unset(const FlagKey& key) {
    auto& list = List();
    const size_t before = list.size();
    auto it = std::find(list.begin(), list.end(), key);
    if (it != list.end()) list.erase(it);
    return before == 1 && list.empty();
}

bool GroupFlag::Contains(const FlagKey& key) const {
    return _objects && std::find(_objects->begin(), _objects->end(), key) != _objects->end();
}

}  // namespace Core
