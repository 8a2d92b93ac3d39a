#include "engine/Reactive/CompositeDisposable.h"

namespace Engine {

void CompositeDisposable::Add(DisposablePtr item) {
    if (!item) return;
    if (_disposed) {
        item->Dispose();
        return;
    }
    _items.push_back(std::move(item));
}

void CompositeDisposable::Clear() {
    // An item's Dispose may add to or clear this group: work on a copy.
    auto items = std::move(_items);
    _items.clear();
    for (auto& item : items) item->Dispose();
}

void CompositeDisposable::Dispose() {
    if (_disposed) return;
    _disposed = true;
    Clear();
}

}  // namespace Engine
