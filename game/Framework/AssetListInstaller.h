#pragma once
// Binds a list of assets, each as the one instance of its own type, in list order; an
// empty entry ends the list (later entries are not bound).
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/DI/DiContainer.h"
#include "engine/DI/Installer.h"

namespace Framework {

class AssetListInstaller final : public Engine::Installer {
public:
    // One asset of the list, remembered with its type.
    class Entry {
    public:
        Entry() = default;
        template <class T>
        static Entry Of(std::shared_ptr<T> asset) {
            Entry e;
            if (asset) e._bind = [asset](Engine::DiContainer& c) { c.BindInstance(asset); };
            return e;
        }
        bool IsEmpty() const { return !_bind; }
        void BindIn(Engine::DiContainer& container) const { _bind(container); }

    private:
        std::function<void(Engine::DiContainer&)> _bind;
    };

    std::vector<Entry> _assets;

    void InstallBindings(Engine::DiContainer& container) override {
        for (const Entry& e : _assets) {
            if (e.IsEmpty()) break;
            e.BindIn(container);
        }
    }
};

}  // namespace Framework
