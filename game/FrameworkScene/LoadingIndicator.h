#pragma once
// The full-screen waiting overlay. A counted lock: the first holder blocks input at
// once and shows the overlay, which stays transparent for 0.3 s and then fades in over
// 0.3 s; the last release hides it at once and gives input back. The one overlay object
// is owned by LoadingIndicatorProvider (one per Engine::Runtime); each installation
// gets a new token there, so that requests of an earlier installation change nothing.
//
// Holds are taken through Scope(). A scope remembers the installation it was taken
// in: reinstalling the indicator while holds are out gives back the input lock those
// holds had taken, and their later disposal changes nothing, so a reinstall can never
// leave input locked.
#include <cstdint>
#include <memory>
#include <optional>

#include "Core/ISemaphore.h"
#include "Core/Semaphore.h"
#include "engine/DI/Installer.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/Task.h"
#include "engine/Tween/Tween.h"

namespace Engine {
class CanvasGroup;
class GameObject;
}

namespace Framework {

class InputLock;
class LoadingIndicator;

struct LoadingIndicatorHandle {
    std::int32_t _token = 0;
    void Show() const;
    void Hide() const;
};

class [[nodiscard]] LoadingIndicatorScope {
public:
    LoadingIndicatorScope(LoadingIndicatorScope&& other) noexcept
        : _indicator(std::exchange(other._indicator, nullptr)), _installation(other._installation) {}
    LoadingIndicatorScope& operator=(LoadingIndicatorScope&& other) noexcept;
    LoadingIndicatorScope(const LoadingIndicatorScope&) = delete;
    LoadingIndicatorScope& operator=(const LoadingIndicatorScope&) = delete;
    ~LoadingIndicatorScope() { Dispose(); }
    void Dispose();

private:
    friend class LoadingIndicator;
    LoadingIndicatorScope(LoadingIndicator* indicator, std::uint64_t installation)
        : _indicator(indicator), _installation(installation) {}
    LoadingIndicator* _indicator;
    std::uint64_t _installation;
};

class LoadingIndicator final : public Engine::Installer, public Core::ISemaphore,
                               public std::enable_shared_from_this<LoadingIndicator> {
public:
    // The input lock taken while the indicator is held (the system's input lock).
    explicit LoadingIndicator(InputLock* inputLock = nullptr) : _inputLock(inputLock) {}
    void SetInputLock(InputLock* inputLock) { _inputLock = inputLock; }

    void InstallBindings(Engine::DiContainer& container) override;
    // Reinstalls without a container (the framework installer binds it itself).
    void Install();

    bool Set() override;
    bool Unset() override;
    LoadingIndicatorScope Scope();
    int Count() const { return _semaphore.Count(); }
    bool IsHeld() const { return static_cast<bool>(_semaphore); }

private:
    friend class LoadingIndicatorScope;
    InputLock* _inputLock;
    Core::Semaphore _semaphore;
    LoadingIndicatorHandle _indicatorHandle;
    std::uint64_t _installation = 0;
};

class LoadingIndicatorProvider {
public:
    static void Prewarm();
    static std::int32_t InvalidateHandle();
    static void Show(std::int32_t token);
    static void Hide(std::int32_t token);
    static bool IsReady();
    static Engine::GameObject* GetInstance();
    // The overlay's current alpha (0 while hidden or waiting).
    static float Alpha();
};

class LoadingIndicatorUtils {
public:
    // Awaits the task while holding the indicator; the hold is released on every path.
    template <class T>
    static Engine::Task<T> WithLoadingIndicator(Engine::Task<T> task, LoadingIndicator& indicator) {
        auto hold = indicator.Scope();
        if constexpr (std::is_void_v<T>) {
            co_await task;
        } else {
            co_return co_await task;
        }
    }
};

}  // namespace Framework
