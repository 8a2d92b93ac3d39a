/*
 * Keeps back-key handlers sorted by ascending priority number and offers a key press to them from
 * the front until one takes it. Push maintains the order that Invoke relies on.
 */
#include "FrameworkScene/BackKeyCallbackChain.h"

namespace Framework {

// Searches from the back, so of several entries with the same key the one nearest the end is
// found, and Erase removes just that one.
int BackKeyCallbackChain::IndexOf(BackKeyKey key) const {
    for (int i = static_cast<int>(_callbacks.size()) - 1; i >= 0; --i)
        if (_callbacks[static_cast<std::size_t>(i)].Key == key) return i;
    return -1;
}

void BackKeyCallbackChain::Push(BackKeyKey key, int priority, BackKeyCallback callback) {
    // Stops at the first entry that is not lower, so a newcomer goes before its equals: pushing 5
    // into 0, 5, 5 puts it at index 1, and the newest runs first.
    auto it = _callbacks.begin();
    while (it != _callbacks.end() && it->Priority < priority) ++it;
    _callbacks.insert(it, Entry{key, std::move(callback), priority});
}

void BackKeyCallbackChain::Erase(BackKeyKey key) {
    int i = IndexOf(key);
    if (i >= 0) _callbacks.erase(_callbacks.begin() + i);
}

bool BackKeyCallbackChain::Invoke() {
    for (std::size_t i = 0; i < _callbacks.size(); ++i) {
        // A copy: the callback may change the list it stands in.
        BackKeyCallback callback = _callbacks[i].Callback;
        // Copied as well, since the entry may be gone once the callback runs.
        BackKeyKey key = _callbacks[i].Key;
        if (auto* a = std::get_if<std::function<void()>>(&callback)) {
            // An empty function does not use up the key press. A void callback that runs always
            // does, whereas the bool kinds below pass it on by returning false.
            if (!*a) continue;
            (*a)();
            return true;
        }
        if (auto* a = std::get_if<std::function<void(BackKeyKey)>>(&callback)) {
            if (!*a) continue;
            (*a)(key);
            return true;
        }
        if (auto* p = std::get_if<std::function<bool()>>(&callback)) {
            if (*p && (*p)()) return true;
            continue;
        }
        if (auto* p = std::get_if<std::function<bool(BackKeyKey)>>(&callback)) {
            if (*p && (*p)(key)) return true;
            continue;
        }
        if (auto* d = std::get_if<IBackKeyDelegate*>(&callback)) {
            if (*d && (*d)->Invoke()) return true;
            continue;
        }
        // Any other kind is skipped.
    }
    return false;
}

}  // namespace Framework
