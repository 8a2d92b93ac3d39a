#pragma once
// Addressable assets: assets loaded by a string address, asynchronously.
//
// The registry maps an address either to a data file below the addressable folders,
// Paths::AssetsFolder()/"Addressables" and then Paths::GeneratedAssetsFolder()/
// "Addressables" (decoded like a built-in resource: ".png" a Texture2D, a registered
// decoder, else a TextAsset), or to a builder: a C++ function that makes the asset (a
// template, a typed value). Every LoadAssetAsync starts a new load that makes its own
// asset; nothing is shared between loads of one address. The file or builder runs when
// the load completes (see AsyncOperationHandle.h for when that is).
//
// Main thread only.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Assets/AsyncOperationHandle.h"
#include "engine/DI/TypeId.h"

namespace Engine {

class Addressables {
public:
    template <class T>
    static AsyncOperationHandle<T> LoadAssetAsync(std::string address) {
        return AsyncOperationHandle<T>(Start(std::move(address), TypeId::Of<T>(), &Retype<T>));
    }
    template <class T>
    static void Release(AsyncOperationHandle<T>& handle) {
        handle.Release();
    }

    template <class T>
    static void RegisterBuilder(std::string address, std::function<std::shared_ptr<T>()> builder) {
        RegisterBuilderValue(std::move(address), [b = std::move(builder)] { return AssetValue::Of<T>(b()); });
    }
    // relativePath: below the addressable folders, extension included.
    static void RegisterFile(std::string address, std::string relativePath);
    static bool IsRegistered(std::string_view address);
    static void Unregister(std::string_view address);

    // Loads started and not yet completed.
    static std::size_t PendingCount();

private:
    template <class T>
    static AssetValue Retype(const AssetValue& v) {
        return AssetValue::Of<T>(v.As<T>());
    }
    static std::shared_ptr<detail::AssetOperation> Start(std::string address, TypeId wanted,
                                                         AssetValue (*retype)(const AssetValue&));
    static void RegisterBuilderValue(std::string address, std::function<AssetValue()> builder);
};

}  // namespace Engine
