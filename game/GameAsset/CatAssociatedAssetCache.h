#pragma once
// One loaded asset per cat (a template, a clip), loaded by an address made from the cat.
// Queue starts loads early; Get waits for the load when needed. Loaded assets are never
// released by the cache.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "Core/DebugLogger.h"
#include "Core/Exceptions.h"
#include "GameBase/CatType.h"
#include "GameBase/CatTypeBitField.h"
#include "engine/Assets/Addressables.h"

namespace GameAsset {

template <class T>
class CatAssociatedAssetCache {
public:
    using AddressTranslator = std::function<std::string(GameBase::CatType)>;

    explicit CatAssociatedAssetCache(AddressTranslator addressTranslator) : _addressTranslator(std::move(addressTranslator)) {}

    // A new load of the cat's address, not kept by the cache.
    Engine::AsyncOperationHandle<T> Load(GameBase::CatType cat) const {
        return Engine::Addressables::LoadAssetAsync<T>(_addressTranslator(cat));
    }

    // Starts loading the cat's asset unless it is loaded or loading.
    void Queue(GameBase::CatType cat) {
        const auto c = Slot(cat);
        if (_cache[c] || _opHandles[c].IsValid()) return;
        _opHandles[c] = Load(cat);
    }
    void Queue(GameBase::CatTypeBitField cats) {
        for (GameBase::CatType cat : cats) Queue(cat);
    }

    // The cat's asset, waiting for its load. With clear the asset is handed out and the
    // slot emptied, so the next Get loads again. Null when the load failed.
    std::shared_ptr<T> Get(GameBase::CatType cat, bool clear) {
        const auto c = Slot(cat);
        if (_cache[c]) {
            auto asset = _cache[c];
            if (clear) _cache[c].reset();
            return asset;
        }
        Engine::AsyncOperationHandle<T> op = _opHandles[c];
        _opHandles[c] = {};
        if (!op.IsValid()) op = Load(cat);
        auto asset = op.WaitForCompletion();
        if (!asset) Logger().Error(_addressTranslator(cat) + ": " + op.Error());
        if (!clear) _cache[c] = asset;
        return asset;
    }

    bool IsCached(GameBase::CatType cat) const { return _cache[Slot(cat)] != nullptr; }
    bool IsLoading(GameBase::CatType cat) const { return _opHandles[Slot(cat)].IsValid(); }

    static const Core::DebugLogger& Logger() {
        static const Core::DebugLogger logger("CatAssociatedAssetCache");
        return logger;
    }

private:
    // A value that names no cat is refused; it never shares another cat's slot.
    static std::size_t Slot(GameBase::CatType cat) {
        const auto index = static_cast<std::size_t>(cat);
        if (index >= static_cast<std::size_t>(GameBase::CatTypeUtils::Count))
            throw Core::ArgumentOutOfRangeException("catType", static_cast<int>(index));
        return index;
    }

    std::array<std::shared_ptr<T>, GameBase::CatTypeUtils::Count> _cache{};
    std::array<Engine::AsyncOperationHandle<T>, GameBase::CatTypeUtils::Count> _opHandles{};
    AddressTranslator _addressTranslator;
};

}  // namespace GameAsset
