/*
 * Maps string addresses to data files or builder functions and runs their loads later, on the main
 * frame loop. Start turns the registry entry into an operation's Work and queues the operation in
 * Pending; CompleteDueLoads, hooked into the Tasks phase by the first Start, completes those begun
 * on an earlier frame. A handle can also call Complete directly, so both paths meet there, and a
 * second call does nothing. Registry and queue live in a State belonging to the current runtime.
 */
#include "engine/Assets/Addressables.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <variant>

#include "engine/Assets/AssetError.h"
#include "engine/Assets/Resources.h"
#include "engine/Core/Files.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Log.h"
#include "engine/Core/Paths.h"
#include "engine/Core/Runtime.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {
struct FileEntry {
    std::string RelativePath;
};
using Entry = std::variant<FileEntry, std::function<AssetValue()>>;

// The addresses registered in one runtime and its running loads. At the runtime's end
// the running loads are released (their callbacks never run).
struct State {
    static constexpr int RuntimeRank = 400;
    std::map<std::string, Entry, std::less<>> Registry;
    std::vector<std::shared_ptr<detail::AssetOperation>> Pending;  // in start order
    bool Hooked = false;

    void OnRuntimeShutdown() {
        // Release calls Unpend, which can erase from Pending, so the loop walks a list that has
        // been moved out and that keeps the operations alive.
        auto pending = std::move(Pending);
        Pending.clear();
        for (auto& op : pending) op->Release();
    }
};
State& S() { return Runtime::Current().Get<State>(); }
// Takes a finished or released operation out of the running loads (none when the
// runtime that started it has ended).
void Unpend(const detail::AssetOperation* op) {
    State* s = Runtime::FindCurrent<State>();
    if (!s) return;
    std::erase_if(s->Pending, [op](const auto& p) { return p.get() == op; });
}

// The first root holding the file wins, so a file below AssetsFolder hides one with the same
// relative path below GeneratedAssetsFolder. A file that exists but cannot be read throws at once,
// without trying the second root.
AssetValue LoadRegisteredFile(const std::string& address, const FileEntry& f, TypeId wanted) {
    fs::path rel(f.RelativePath);
    for (const auto& root : {Paths::AssetsFolder() / "Addressables", Paths::GeneratedAssetsFolder() / "Addressables"}) {
        fs::path full = root / rel;
        std::error_code ec;
        if (!fs::is_regular_file(full, ec)) continue;
        auto bytes = Files::ReadAllBytes(full);
        if (!bytes) throw AssetError("the file of the addressable asset \"" + address + "\" cannot be read: " + full.string());
        // For "ui/cat.png" the decoder gets the extension ".png", dot included, and the name
        // "cat".
        return Resources::DecodeFile(*bytes, full.extension().string(), full.stem().string(), wanted);
    }
    throw AssetError("the file of the addressable asset \"" + address + "\" is missing: " + f.RelativePath);
}

// Completes, in start order, every load started before the current frame.
void CompleteDueLoads() {
    auto frame = FrameLoop::Main().Clock().FrameCount;
    std::vector<std::shared_ptr<detail::AssetOperation>> due;
    for (const auto& op : S().Pending) {
        // Strictly earlier: a load started in frame 7 is due in frame 8 at the soonest. The due
        // loads are copied out first because Complete erases from Pending and its callbacks may
        // start new loads.
        if (op->StartFrame < frame) due.push_back(op);
    }
    // A callback may already have completed or released a later entry of this list; Complete then
    // returns without effect.
    for (const auto& op : due) op->Complete();
    if (!S().Pending.empty()) FrameLoop::Main().RequestFrame();  // they complete on a later frame
}
}  // namespace

void detail::AssetOperation::Complete() {
    if (Status != AsyncOperationStatus::None || Released) return;
    // This may drop the queue's reference to the operation, so the caller must hold its own for
    // the length of the call.
    Unpend(this);
    try {
        AssetValue v = Work();
        if (v.Empty()) throw AssetError("the addressable asset \"" + Address + "\" was built empty");
        // Retype gives an empty value when the asset is not of the wanted type, which becomes a
        // failure here rather than a bad cast in the handle.
        AssetValue typed = Retype(v);
        if (typed.Empty())
            throw AssetError("the addressable asset \"" + Address + "\" is a '" + v.TypeName() + "', not a '" +
                             WantedName + "'");
        Result = std::move(v);
        // The pointer is already adjusted to the wanted type, which is what lets the handle cast
        // it back from void. It shares ownership with Result.
        Typed = typed.Pointer();
        Status = AsyncOperationStatus::Succeeded;
    } catch (const std::exception& e) {
        Error = e.what();
        Exception = std::current_exception();
        Status = AsyncOperationStatus::Failed;
    }
    Work = nullptr;
    // Status is set by now, so a callback added from inside a callback runs at once instead of
    // joining the list. Moving the list out keeps the loop valid if a callback releases the
    // operation, since Release clears Callbacks.
    auto callbacks = std::move(Callbacks);
    Callbacks.clear();
    for (auto& cb : callbacks) {
        try {
            cb();
        } catch (const std::exception& e) {
            Log::Exception(e);
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    }
}

void detail::AssetOperation::Release() {
    if (Released) return;
    Released = true;
    Unpend(this);
    Work = nullptr;
    // Each callback holds a copy of the handle, and so the operation itself; clearing them breaks
    // that cycle.
    Callbacks.clear();
    // Result and Typed both own the asset, so both must go before it can be freed.
    Result = {};
    Typed.reset();
}

std::shared_ptr<detail::AssetOperation> Addressables::Start(std::string address, TypeId wanted,
                                                            AssetValue (*retype)(const AssetValue&)) {
    auto& s = S();
    if (!s.Hooked) {
        s.Hooked = true;
        FrameLoop::Main().Add(FramePhase::Tasks, [] { CompleteDueLoads(); }, -100);
    }
    auto op = std::make_shared<detail::AssetOperation>();
    op->Address = address;
    op->Retype = retype;
    op->WantedName = wanted.Name();
    op->StartFrame = FrameLoop::Main().Clock().FrameCount;
    FrameLoop::Main().RequestFrame();
    // The registry entry is taken now; the work itself runs when the load completes.
    if (auto it = s.Registry.find(address); it == s.Registry.end()) {
        // An unknown address does not throw from Start; it fails when the load completes, like
        // other load errors.
        op->Work = [address]() -> AssetValue { throw AssetError("no addressable asset at the address \"" + address + "\""); };
    } else if (auto* file = std::get_if<FileEntry>(&it->second)) {
        // The entry is copied into the closure, so unregistering or replacing the address later
        // does not affect this load.
        op->Work = [address, f = *file, wanted] { return LoadRegisteredFile(address, f, wanted); };
    } else {
        op->Work = std::get<std::function<AssetValue()>>(it->second);
    }
    s.Pending.push_back(op);
    return op;
}

void Addressables::RegisterFile(std::string address, std::string relativePath) {
    // Registering an address again replaces its earlier entry, whether file or builder.
    S().Registry[std::move(address)] = FileEntry{std::move(relativePath)};
}

void Addressables::RegisterBuilderValue(std::string address, std::function<AssetValue()> builder) {
    S().Registry[std::move(address)] = std::move(builder);
}

bool Addressables::IsRegistered(std::string_view address) { return S().Registry.find(address) != S().Registry.end(); }

void Addressables::Unregister(std::string_view address) {
    if (auto it = S().Registry.find(address); it != S().Registry.end()) S().Registry.erase(it);
}

std::size_t Addressables::PendingCount() { return S().Pending.size(); }

}  // namespace Engine
