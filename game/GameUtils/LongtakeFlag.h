#pragma once
// The long-take flag of the tower scene: while a scripted sequence takes over the
// screen, taps reach only the AUI layer, the interruption lock, every HUD hide flag,
// the quit-popup lock, the camera scroll lock and the bubble deactivate flag are held.
// Each part is optional (absent parts are skipped).
//
// Holders are counted: the first Set takes every part, the last Unset gives them
// back. Long takes may nest (a story inside a new-cat sequence), and the tap mask is
// only restored when the last one ends, through a mask scope, so that other narrowings
// of the tap mask are left alone. An unmatched Unset is ignored.
//
// Main thread only.
#include <memory>
#include <utility>

#include "Core/DebugLogger.h"
#include "FrameworkScene/GlobalTapGestureMask.h"

namespace Engine {
class InjectContext;
}
namespace Framework {
class CameraScrollLockFlag;
class InterruptionLock;
class QuitPopupLock;
}
namespace GameBase {
class BubbleDeactivateFlag;
class HUDWidgetHideFlag;
}

namespace GameUtils {

class ILongtakeFlag;

// One hold of a long-take flag, given back once when disposed or destroyed.
class [[nodiscard]] LongtakeLock {
public:
    LongtakeLock() = default;
    // Sets the flag and returns the hold.
    static LongtakeLock Create(ILongtakeFlag& flag);

    LongtakeLock(LongtakeLock&& other) noexcept : _flag(std::exchange(other._flag, nullptr)) {}
    LongtakeLock& operator=(LongtakeLock&& other) noexcept {
        if (this != &other) {
            Dispose();
            _flag = std::exchange(other._flag, nullptr);
        }
        return *this;
    }
    LongtakeLock(const LongtakeLock&) = delete;
    LongtakeLock& operator=(const LongtakeLock&) = delete;
    ~LongtakeLock() { Dispose(); }

    bool IsHeld() const { return _flag != nullptr; }
    void Dispose();

private:
    explicit LongtakeLock(ILongtakeFlag* flag) : _flag(flag) {}
    ILongtakeFlag* _flag = nullptr;  // not owned: the flag lives with the scene, longer than its holds
};

class ILongtakeFlag {
public:
    virtual ~ILongtakeFlag() = default;
    virtual void Set() = 0;
    virtual void Unset() = 0;
    [[nodiscard]] virtual LongtakeLock Lock() = 0;
};

class LongtakeFlag final : public ILongtakeFlag {
public:
    static inline const Core::DebugLogger _logger{"LongtakeFlag"};

    LongtakeFlag(std::shared_ptr<Framework::GlobalTapGestureMask> tapMask,
                 std::shared_ptr<Framework::InterruptionLock> interruptionLock,
                 std::shared_ptr<GameBase::HUDWidgetHideFlag> hudHideFlag,
                 std::shared_ptr<Framework::QuitPopupLock> quitPopupLock,
                 std::shared_ptr<Framework::CameraScrollLockFlag> cameraScrollLock,
                 std::shared_ptr<GameBase::BubbleDeactivateFlag> bubbleDeactivateFlag);
    // Takes each part that the container can resolve.
    explicit LongtakeFlag(Engine::InjectContext& context);

    void Set() override;
    void Unset() override;
    LongtakeLock Lock() override { return LongtakeLock::Create(*this); }

    int HolderCount() const { return _holders; }

private:
    std::shared_ptr<Framework::GlobalTapGestureMask> _tapMask;
    std::shared_ptr<Framework::InterruptionLock> _interruptionLock;
    std::shared_ptr<GameBase::HUDWidgetHideFlag> _hudHideFlag;
    std::shared_ptr<Framework::QuitPopupLock> _quitPopupLock;
    std::shared_ptr<Framework::CameraScrollLockFlag> _cameraScrollLock;
    std::shared_ptr<GameBase::BubbleDeactivateFlag> _bubbleDeactivateFlag;
    Framework::GlobalTapGestureMask::Scope _tapScope;
    int _holders = 0;
};

}  // namespace GameUtils
