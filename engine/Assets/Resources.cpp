/*
 * Turns a path and a wanted type into an asset. A load by path asks the registered builders first,
 * then tries the files that the folder index offers, decoding one after another until the caller's
 * accept test passes. Folder loads walk the disk themselves and use neither builders nor the
 * index. Both kinds of load decode through DecodeFile, which throws on bad bytes; LoadFile turns
 * that into a logged error and an empty value. Builders and decoders live in the current runtime,
 * so they must be registered there before the load that needs them.
 */
#include "engine/Assets/Resources.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

#include "engine/Assets/AssetError.h"
#include "engine/Assets/ResourceIndex.h"
#include "engine/Assets/TextAsset.h"
#include "engine/Assets/Texture2D.h"
#include "engine/Core/Files.h"
#include "engine/Core/Log.h"
#include "engine/Core/Paths.h"
#include "engine/Core/Runtime.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {
struct DecoderEntry {
    TypeId Type;
    std::vector<std::string> Extensions;
    std::function<AssetValue(const std::vector<std::uint8_t>&, const std::string&)> Decode;
};
// The builders and decoders registered in one runtime.
struct Registry {
    static constexpr int RuntimeRank = 400;
    // The transparent std::less<> lets LoadValue and UnregisterBuilder search with a string_view
    // without building a std::string.
    std::map<std::string, std::function<AssetValue()>, std::less<>> Builders;
    // Kept in registration order, which DecodeFile follows: for the same type and extension the
    // earliest entry wins.
    std::vector<DecoderEntry> Decoders;
};
Registry& R() { return Runtime::Current().Get<Registry>(); }

// The order is the priority: a file under the assets folder comes before one of the same path
// under the generated folder.
std::vector<fs::path> Roots() { return {Paths::AssetsFolder() / "Resources", Paths::GeneratedAssetsFolder() / "Resources"}; }

// A relative path that cannot leave the folder it is joined to.
std::optional<fs::path> SafeRelative(std::string_view path) {
    fs::path p(path);
    if (path.empty() || p.is_absolute() || p.has_root_name()) return std::nullopt;
    // Compares whole parts, so a name such as "a..b" passes while "a/../b" is refused.
    for (const auto& part : p) {
        if (part == "..") return std::nullopt;
    }
    return p;
}

bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// The files a path may name, best first: the exact file, then files in the same
// folder whose name without extension is the last part of the path (from the index of
// the resource folders, not a listing per load).
std::vector<fs::path> Candidates(std::string_view relative) {
    std::vector<fs::path> out;
    for (const auto& root : Roots()) ResourceIndex::Candidates(root, relative, out);
    return out;
}

// The same test as SafeRelative on the text itself (no path object made for a load).
bool IsSafeRelative(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    // Walks the parts between slashes. For "a/../b" the parts start at 0, 2 and 5, and the second
    // one is refused. After the last part start becomes size + 1, which ends the loop.
    for (size_t start = 0; start <= path.size();) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string Lower(std::string s) {
    // The unsigned char parameter matters: std::tolower is undefined for the negative values a
    // plain char can hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Reads and decodes one file; an empty value (and a logged error) when that fails.
AssetValue LoadFile(const fs::path& file, TypeId wanted) {
    auto bytes = Files::ReadAllBytes(file);
    if (!bytes) {
        Log::Error("[Resources] cannot read " + file.string());
        return {};
    }
    // Decoders report bad bytes by throwing. Catching here lets LoadValue go on to the next
    // candidate and LoadAllValues keep the rest of the folder.
    try {
        return Resources::DecodeFile(*bytes, file.extension().string(), file.stem().string(), wanted);
    } catch (const std::exception& e) {
        Log::Error(std::string("[Resources] ") + e.what() + " (" + file.string() + ")");
        return {};
    }
}
}  // namespace

AssetValue Resources::DecodeFile(const std::vector<std::uint8_t>& bytes, const std::string& extension,
                                 const std::string& name, TypeId wanted) {
    std::string ext = Lower(extension);
    for (const auto& d : R().Decoders) {
        // `wanted` only selects among registered decoders. The fallbacks below ignore it, so a
        // result of another type is possible and the caller has to check it, as the accept tests
        // do.
        if (!(d.Type == wanted)) continue;
        if (std::find(d.Extensions.begin(), d.Extensions.end(), ext) == d.Extensions.end()) continue;
        AssetValue v = d.Decode(bytes, name);
        if (v.Empty()) throw AssetError("the decoder of '" + wanted.Name() + "' gave nothing for '" + name + "'");
        return v;
    }
    if (ext == ".png") return AssetValue::Of(Texture2D::Decode(bytes, name));
    return AssetValue::Of(std::make_shared<TextAsset>(name, bytes));
}

AssetValue Resources::LoadValue(std::string_view path, TypeId wanted, Accept accept) {
    if (auto it = R().Builders.find(path); it != R().Builders.end()) {
        // Running a copy keeps the function alive even if the builder replaces or unregisters its
        // own path.
        auto builder = it->second;  // the builder may register others
        AssetValue v = builder();
        // A builder hides files of the same path: when its value has the wrong type the result is
        // empty, and no file is tried.
        return accept(v) ? v : AssetValue{};
    }
    if (!IsSafeRelative(path)) {
        Log::Error("[Resources] refused a path outside the resource folders: " + std::string(path));
        return {};
    }
    for (const auto& file : Candidates(path)) {
        AssetValue v = LoadFile(file, wanted);
        // A candidate of the wrong type is passed over. With b.json and b.png in a folder, asking
        // for "b" as a Texture2D first makes a text asset from b.json, rejects it and then takes
        // b.png.
        if (accept(v)) return v;
    }
    return {};
}

std::vector<AssetValue> Resources::LoadAllValues(std::string_view folder, TypeId wanted, Accept accept) {
    std::vector<AssetValue> out;
    // An empty folder name means the whole of each resource folder, but SafeRelative refuses empty
    // text, so "." stands in for it.
    auto relative = SafeRelative(folder.empty() ? std::string_view(".") : folder);
    if (!relative) {
        Log::Error("[Resources] refused a path outside the resource folders: " + std::string(folder));
        return out;
    }
    std::vector<std::pair<fs::path, fs::path>> files;  // (path below the folder, full path)
    for (const auto& root : Roots()) {
        fs::path base = root / *relative;
        std::error_code ec;
        if (!fs::is_directory(base, ec)) continue;
        for (fs::recursive_directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
            if (IsFile(it->path())) files.emplace_back(fs::relative(it->path(), base, ec), it->path());
        }
    }
    // Sorting by the path below the folder interleaves both roots. A path present in both gives
    // two entries, and the stable sort keeps the assets folder's one first.
    std::stable_sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [rel, full] : files) {
        AssetValue v = LoadFile(full, wanted);
        if (accept(v)) out.push_back(std::move(v));
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> Resources::ReadBytes(std::string_view path) {
    auto relative = SafeRelative(path);
    if (!relative) {
        Log::Error("[Resources] refused a path outside the resource folders: " + std::string(path));
        return std::nullopt;
    }
    for (const auto& root : Roots()) {
        // The first root that has the file decides the result, even if reading it fails. The path
        // must match exactly, extension included.
        if (IsFile(root / *relative)) return Files::ReadAllBytes(root / *relative);
    }
    return std::nullopt;
}

void Resources::RegisterBuilderValue(std::string path, std::function<AssetValue()> builder) {
    // Registering a path again replaces its earlier builder.
    R().Builders[std::move(path)] = std::move(builder);
}

void Resources::UnregisterBuilder(std::string_view path) {
    if (auto it = R().Builders.find(path); it != R().Builders.end()) R().Builders.erase(it);
}

void Resources::RegisterDecoderValue(TypeId type, std::vector<std::string> extensions, Decoder decode) {
    // DecodeFile compares against a lowercased extension that includes its dot, so the stored ones
    // must have the same form; ".PNG" becomes ".png" here.
    for (auto& e : extensions) e = Lower(e);
    R().Decoders.push_back({type, std::move(extensions), std::move(decode)});
}

}  // namespace Engine
