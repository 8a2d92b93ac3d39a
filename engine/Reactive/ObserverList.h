#pragma once
// The subscriber list behind Subject and ReactiveProperty.
//
// A notification walks a copy of the list taken when it begins: a subscriber
// added during it is first called at the next notification, and one disposed
// during it (by itself or by another subscriber) is not called any more, not even
// later in the same notification. A subscriber's exception goes to the notifier's
// caller; the remaining subscribers of that notification are skipped.
#include "engine/Reactive/Disposable.h"

#include <functional>
#include <memory>
#include <vector>

namespace Engine::Detail {

template <class T>
class ObserverList {
public:
    struct Entry {
        std::function<void(const T&)> OnNext;
        std::function<void()> OnCompleted;
        bool Active = true;
    };

    std::shared_ptr<Entry> Add(std::function<void(const T&)> onNext, std::function<void()> onCompleted) {
        auto entry = std::make_shared<Entry>(Entry{std::move(onNext), std::move(onCompleted), true});
        _entries->push_back(entry);
        return entry;
    }

    // A disposable that removes the entry; safe after the list is gone.
    DisposablePtr Subscription(const std::shared_ptr<Entry>& entry) {
        std::weak_ptr<std::vector<std::shared_ptr<Entry>>> list = _entries;
        std::weak_ptr<Entry> weakEntry = entry;
        return Disposable::Create([list, weakEntry] {
            auto e = weakEntry.lock();
            if (!e) return;
            e->Active = false;
            if (auto l = list.lock()) {
                for (auto it = l->begin(); it != l->end(); ++it) {
                    if (*it == e) {
                        l->erase(it);
                        break;
                    }
                }
            }
        });
    }

    void Next(const T& value) {
        auto snapshot = *_entries;
        for (auto& e : snapshot) {
            if (e->Active && e->OnNext) e->OnNext(value);
        }
    }

    void Completed() {
        auto snapshot = std::move(*_entries);
        _entries->clear();
        for (auto& e : snapshot) {
            if (!e->Active) continue;
            e->Active = false;
            if (e->OnCompleted) e->OnCompleted();
        }
    }

    std::size_t Count() const { return _entries->size(); }

private:
    std::shared_ptr<std::vector<std::shared_ptr<Entry>>> _entries =
        std::make_shared<std::vector<std::shared_ptr<Entry>>>();
};

}  // namespace Engine::Detail
