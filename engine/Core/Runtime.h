#pragma once
// One engine world: the owner of every piece of state that the engine's static entry
// points (FrameLoop::Main, Time, SceneManager, Tasks, Tweens, Input, AudioSystem,
// Resources, Addressables, ProjectContext, PlayerPrefs, Random, Log listeners...) and
// the game's own static services work on.
//
// Lifetime: main() makes one Runtime and keeps it until it returns; every test gets its
// own (tests/support/TestRuntime.h), made before the fixture and destroyed after it.
// Only one runtime is current at a time: making a second one while another lives is an
// error. A static entry point used while no runtime is current throws NoRuntimeError
// (Log alone falls back to the console, so that logging never fails). Two runtimes made
// one after the other share nothing.
//
// State lives in slots keyed by type. A subsystem keeps its state in a struct private to
// its source file and reaches it through Runtime::Current().Get<State>(), which makes the
// slot (default-constructed) on first use. The engine's own areas and the game use the
// same mechanism, so the engine knows nothing of the game's types:
//
//     namespace { struct CacheState { std::vector<Entry> Entries; }; }
//     CacheState& S() { return Engine::Runtime::Current().Get<CacheState>(); }
//
// A slot type may declare
//     static constexpr int RuntimeRank = N;   // default Runtime::GameRank
//     void OnRuntimeShutdown();                // optional
// Teardown (~Runtime) runs in two passes, each from the highest rank down (newest slot
// first among equal ranks): first every OnRuntimeShutdown while all slots still exist
// (the scenes are torn down, the DI containers disposed, tasks and tweens dropped), then
// the slots are destroyed. A slot used after it was destroyed throws NoRuntimeError;
// slots made during teardown are torn down in the same passes. The frame loop is
// destroyed last. Ranks of the engine's slots:
//     1000 game slots (default)            500 presentation (input, audio, render lists)
//      900 scenes                           400 resources and addressable assets
//      850 scene contexts                   300 tweens
//      800 project context                  200 tasks
//                                           100 basic services (prefs, random, clock, paths)
//                                            50 log listeners
//
// Threads: slots are made and used on the main thread, except the few that other threads
// reach (log listeners, work posted back to the main loop); looking a made slot up is
// safe from any thread.
#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <typeinfo>

namespace Engine {

class FrameLoop;

// A static entry point was used with no current runtime (or a slot after teardown).
class NoRuntimeError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class Runtime {
public:
    static constexpr int GameRank = 1000;
    // Slot types one process may use (engine and game together).
    static constexpr std::size_t MaxSlots = 256;

    // Becomes the current runtime; throws std::logic_error while another one lives.
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The current runtime; throws NoRuntimeError when there is none.
    static Runtime& Current() {
        Runtime* r = s_current.load(std::memory_order_acquire);
        if (!r) ThrowNoRuntime();
        return *r;
    }
    static Runtime* TryCurrent() noexcept { return s_current.load(std::memory_order_acquire); }

    // The frame loop of this world.
    FrameLoop& Loop() { return *_loop; }

    // The slot of type T, made on first use.
    template <class T>
    T& Get() {
        const std::size_t i = IndexOf<T>();
        if (void* p = _slots[i].load(std::memory_order_acquire)) return *static_cast<T*>(p);
        return *static_cast<T*>(Make(i, TypeOf<T>()));
    }
    // The slot of type T if it was made and is not yet destroyed, else null.
    template <class T>
    T* Find() noexcept {
        return static_cast<T*>(_slots[IndexOf<T>()].load(std::memory_order_acquire));
    }
    // Find on the current runtime; null when there is none (for destructors and other
    // code that only takes itself out of a registry).
    template <class T>
    static T* FindCurrent() noexcept {
        Runtime* r = TryCurrent();
        return r ? r->Find<T>() : nullptr;
    }

    // True while ~Runtime runs.
    bool TearingDown() const noexcept { return _tearingDown; }
    // Slots made so far (tests).
    std::size_t SlotCount() const;

private:
    struct SlotType {
        const char* Name;
        int Rank;
        void* (*Create)();
        void (*Destroy)(void*);
        void (*Shutdown)(void*);
    };
    struct Book;  // the slots made, in order (Runtime.cpp)

    template <class T>
    static const SlotType& TypeOf() {
        static const SlotType type{
            typeid(T).name(),
            [] {
                if constexpr (requires { T::RuntimeRank; }) return static_cast<int>(T::RuntimeRank);
                else return GameRank;
            }(),
            []() -> void* { return new T(); },
            [](void* p) { delete static_cast<T*>(p); },
            [] {
                if constexpr (requires(T& t) { t.OnRuntimeShutdown(); }) {
                    return +[](void* p) { static_cast<T*>(p)->OnRuntimeShutdown(); };
                } else {
                    return static_cast<void (*)(void*)>(nullptr);
                }
            }(),
        };
        return type;
    }
    template <class T>
    static std::size_t IndexOf() {
        static const std::size_t index = NewIndex();
        return index;
    }
    static std::size_t NewIndex();
    [[noreturn]] static void ThrowNoRuntime();
    void* Make(std::size_t index, const SlotType& type);

    static std::atomic<Runtime*> s_current;

    std::unique_ptr<FrameLoop> _loop;
    std::unique_ptr<Book> _book;
    std::array<std::atomic<void*>, MaxSlots> _slots{};
    bool _tearingDown = false;
};

}  // namespace Engine
