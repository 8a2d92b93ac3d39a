/*
 * Keeps the back-key receivers sorted and offers a key press down the list until one answers true.
 * The order is made on insertion, so a delivery only has to copy the list and walk the copy. That
 * copy also serves as the busy flag: it is non-empty only during a delivery.
 */
#include "FrameworkScene/BackKeyInputManager.h"

#include <algorithm>

#include "engine/Input/Input.h"

namespace Framework {

const Core::DebugLogger BackKeyInputManager::_logger("BackKeyInputManager");

void BackKeyInputManager::Tick() {
    if (Engine::Input::BackKeyDown() && !Lock->IsLocked()) Invoke();
}

void BackKeyInputManager::Invoke() {
    if (!_delBuffer.empty()) {
        _logger.Error("이미 백키를 처리 중입니다.");
        return;
    }
    if (_delegates.empty()) return;
    _delBuffer.assign(_delegates.begin(), _delegates.end());
    // Empties the buffer on every way out, an early return or an exception included; entries left
    // behind would make each later Invoke refuse.
    struct Clear {
        std::vector<Entry>& Buffer;
        ~Clear() { Buffer.clear(); }
    } clear{_delBuffer};
    // By index: the buffer stays in place while the delegates run (a nested delivery
    // is refused above, so nothing reallocates it).
    for (std::size_t i = 0; i < _delBuffer.size(); ++i) {
        IBackKeyDelegate* d = _delBuffer[i].Delegate;
        if (d && d->Invoke()) return;
    }
}

void BackKeyInputManager::Add(IBackKeyDelegate* backKeyDelegate, int priority) {
    // Stopping at an equal priority puts the newcomer ahead of its equals: with -100, -50 and 100
    // listed, another -50 goes in at index 1.
    auto it = std::find_if(_delegates.begin(), _delegates.end(), [&](const Entry& e) { return e.Priority >= priority; });
    _delegates.insert(it, Entry{backKeyDelegate, priority});
}

bool BackKeyInputManager::TryRemove(IBackKeyDelegate* backKeyDelegate) {
    auto it = std::find_if(_delegates.begin(), _delegates.end(),
                           [&](const Entry& e) { return e.Delegate == backKeyDelegate; });
    if (it == _delegates.end()) return false;
    _delegates.erase(it);
    return true;
}

int BackKeyInputManager::IndexOf(const IBackKeyDelegate* backKeyDelegate) const {
    for (std::size_t i = 0; i < _delegates.size(); ++i)
        if (_delegates[i].Delegate == backKeyDelegate) return static_cast<int>(i);
    return -1;
}

}  // namespace Framework
