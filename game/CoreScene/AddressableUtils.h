#pragma once
// Awaitable loads of addressable assets by address. Every call starts a new load (no
// sharing between calls for one address); the task completes with the loaded asset
// (null for an empty result) or fails with the load's error. Loaded assets are never
// released here: they stay in memory for the rest of the run.
//
// Main thread only; completions arrive on the main loop.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Assets/Addressables.h"
#include "engine/Core/Runtime.h"
#include "engine/Scene/Prefab.h"
#include "engine/Tasks/Task.h"
#include "engine/Tasks/TaskCompletionSource.h"

namespace Core {

class AddressableUtils {
public:
    // Pending loads of one asset type, in the order started (kept by the current runtime);
    // one shared completion callback finds an operation's entry and completes its source.
    template <class T>
    class Loader {
    public:
        static Engine::Task<std::shared_ptr<T>> Load(std::string address) {
            Engine::TaskCompletionSource<std::shared_ptr<T>> source;
            auto op = Engine::Addressables::LoadAssetAsync<T>(address);
            // The entry goes in before the subscription: an operation that has already
            // completed calls back at once and must find it.
            Buffer().push_back(Entry{std::move(address), op, source});
            op.Completed(_handleOnCompleted);
            return source.Task();
        }

        static std::size_t PendingCount() { return Buffer().size(); }

    private:
        struct Entry {
            std::string Address;
            Engine::AsyncOperationHandle<T> Operation;
            Engine::TaskCompletionSource<std::shared_ptr<T>> Source;
        };

        struct Pending {
            std::vector<Entry> Entries;
        };
        static std::vector<Entry>& Buffer() { return Engine::Runtime::Current().Get<Pending>().Entries; }

        static void HandleOnCompleted(const Engine::AsyncOperationHandle<T>& op) {
            auto& buffer = Buffer();
            for (auto it = buffer.begin(); it != buffer.end(); ++it) {
                if (!(it->Operation == op)) continue;
                auto source = it->Source;
                buffer.erase(it);
                if (op.Status() == Engine::AsyncOperationStatus::Succeeded) {
                    source.TrySetResult(op.Result());
                } else if (auto error = op.OperationException()) {
                    source.TrySetException(error);
                } else {
                    source.TrySetException(
                        Engine::AssetError("the load of \"" + op.Address() + "\" failed: " + op.Error()));
                }
                return;
            }
        }

        static inline const std::function<void(const Engine::AsyncOperationHandle<T>&)> _handleOnCompleted =
            &HandleOnCompleted;
    };

    // A scene-object template by address.
    static Engine::Task<std::shared_ptr<Engine::Prefab>> LoadPrefabAsync(std::string address) {
        return Loader<Engine::Prefab>::Load(std::move(address));
    }
    // Any asset by address, as T.
    template <class T>
    static Engine::Task<std::shared_ptr<T>> LoadAssetAsync(std::string address) {
        return Loader<T>::Load(std::move(address));
    }
};

}  // namespace Core
