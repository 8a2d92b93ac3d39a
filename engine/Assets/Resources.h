#pragma once
// Built-in resources: assets shipped with the game, loaded synchronously by a path
// relative to the resource folders, Paths::AssetsFolder()/"Resources" and then
// Paths::GeneratedAssetsFolder()/"Resources" (files made at build time).
//
// A path names a file with or without its extension ("NonogramLevels/001_Nature/
// Nature_03" finds Nature_03.png). A path registered with RegisterBuilder is served by
// its builder instead (templates made in code). Files become assets by their
// extension: ".png" a Texture2D, anything else a TextAsset; RegisterDecoder adds a
// decoder that makes another type from a file's bytes. An asset is named after its
// file without the extension. Files are found through an index of the folders made as
// loads first look into them (see ResourceIndex); every load reads its file again.
//
// Paths stay inside the resource folders: absolute paths and ".." are refused.
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Assets/AssetValue.h"
#include "engine/DI/TypeId.h"

namespace Engine {

class Resources {
public:
    // The asset at path if it is a T; null when there is none (a file that cannot be
    // decoded is logged as an error and also gives null).
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return LoadValue(path, TypeId::Of<T>(), &Accepts<T>).template As<T>();
    }
    // Every asset of type T in the folder at path and below it, ordered by path.
    template <class T>
    static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
        std::vector<std::shared_ptr<T>> out;
        for (auto& v : LoadAllValues(folder, TypeId::Of<T>(), &Accepts<T>)) {
            if (auto p = v.template As<T>()) out.push_back(std::move(p));
        }
        return out;
    }
    // The bytes of the file at path (extension included), or none.
    static std::optional<std::vector<std::uint8_t>> ReadBytes(std::string_view path);

    template <class T>
    static void RegisterBuilder(std::string path, std::function<std::shared_ptr<T>()> builder) {
        RegisterBuilderValue(std::move(path), [b = std::move(builder)] { return AssetValue::Of<T>(b()); });
    }
    static void UnregisterBuilder(std::string_view path);
    // Files with one of the extensions (".json") become a T through decode when a T is
    // asked for.
    template <class T>
    static void RegisterDecoder(std::vector<std::string> extensions,
                                std::function<std::shared_ptr<T>(const std::vector<std::uint8_t>&, const std::string& name)> decode) {
        RegisterDecoderValue(TypeId::Of<T>(), std::move(extensions),
                             [d = std::move(decode)](const std::vector<std::uint8_t>& bytes, const std::string& name) {
                                 return AssetValue::Of<T>(d(bytes, name));
                             });
    }

    // Decodes a file's bytes into an asset the way Load does: a registered decoder for
    // `wanted` and the extension, else a picture for ".png", else a text asset. Throws
    // AssetError when the bytes cannot be decoded. Shared with the addressable assets.
    static AssetValue DecodeFile(const std::vector<std::uint8_t>& bytes, const std::string& extension,
                                 const std::string& name, TypeId wanted);

private:
    using Decoder = std::function<AssetValue(const std::vector<std::uint8_t>&, const std::string&)>;
    using Accept = bool (*)(const AssetValue&);
    template <class T>
    static bool Accepts(const AssetValue& v) {
        return v.As<T>() != nullptr;
    }
    static AssetValue LoadValue(std::string_view path, TypeId wanted, Accept accept);
    static std::vector<AssetValue> LoadAllValues(std::string_view folder, TypeId wanted, Accept accept);
    static void RegisterBuilderValue(std::string path, std::function<AssetValue()> builder);
    static void RegisterDecoderValue(TypeId type, std::vector<std::string> extensions, Decoder decode);
};

}  // namespace Engine
