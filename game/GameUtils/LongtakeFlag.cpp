/*
 * Bundles several locks and flags behind one holder count, so that a long take is switched on and
 * off as a unit. Set acts only when the count leaves zero and Unset only when it returns there.
 * LongtakeLock wraps one such pair in a movable object, so an early return or exception still
 * gives the hold back.
 */
#include "GameUtils/LongtakeFlag.h"

#include "Framework/CameraUpdateLock.h"
#include "Framework/InterruptionLock.h"
#include "Framework/QuitPopupLock.h"
#include "GameBase/DeactivateFlag.h"
#include "GameBase/HUDWidgetHideFlag.h"
#include "engine/DI/DiContainer.h"

namespace GameUtils {

namespace {
// Only the AUI layer takes taps during a long take.
constexpr auto kLongtakeTapMask = static_cast<Core::LayerMask>(1024);
}  // namespace

LongtakeLock LongtakeLock::Create(ILongtakeFlag& flag) {
    flag.Set();
    return LongtakeLock(&flag);
}

void LongtakeLock::Dispose() {
    // The pointer is cleared before Unset is called, so a later Dispose or the destructor finds
    // nothing to give back.
    if (_flag) std::exchange(_flag, nullptr)->Unset();
}

// The parts are assigned only here, so the null tests in Set and Unset agree and each part taken
// is also given back.
LongtakeFlag::LongtakeFlag(std::shared_ptr<Framework::GlobalTapGestureMask> tapMask,
                           std::shared_ptr<Framework::InterruptionLock> interruptionLock,
                           std::shared_ptr<GameBase::HUDWidgetHideFlag> hudHideFlag,
                           std::shared_ptr<Framework::QuitPopupLock> quitPopupLock,
                           std::shared_ptr<Framework::CameraScrollLockFlag> cameraScrollLock,
                           std::shared_ptr<GameBase::BubbleDeactivateFlag> bubbleDeactivateFlag)
    : _tapMask(std::move(tapMask)),
      _interruptionLock(std::move(interruptionLock)),
      _hudHideFlag(std::move(hudHideFlag)),
      _quitPopupLock(std::move(quitPopupLock)),
      _cameraScrollLock(std::move(cameraScrollLock)),
      _bubbleDeactivateFlag(std::move(bubbleDeactivateFlag)) {}

LongtakeFlag::LongtakeFlag(Engine::InjectContext& context)
    : LongtakeFlag(context.TryResolve<Framework::GlobalTapGestureMask>(), context.TryResolve<Framework::InterruptionLock>(),
                   context.TryResolve<GameBase::HUDWidgetHideFlag>(), context.TryResolve<Framework::QuitPopupLock>(),
                   context.TryResolve<Framework::CameraScrollLockFlag>(), context.TryResolve<GameBase::BubbleDeactivateFlag>()) {}

void LongtakeFlag::Set() {
    // Two nested takes count 0, 1, 2; the second returns here. The first Unset then leaves 1 and
    // changes nothing, and the second reaches 0 and releases.
    if (_holders++ != 0) return;
    // The scope must stay in the member until the last Unset, as it carries the narrowing.
    if (_tapMask) _tapScope = _tapMask->Narrow(kLongtakeTapMask);
    if (_interruptionLock) _interruptionLock->Set();
    if (_hudHideFlag) _hudHideFlag->SetAll();
    if (_quitPopupLock) _quitPopupLock->Set();
    if (_cameraScrollLock) _cameraScrollLock->Set();
    if (_bubbleDeactivateFlag) _bubbleDeactivateFlag->Set();
}

void LongtakeFlag::Unset() {
    // Without this test the count would fall to -1, and the next Set would see a non-zero count
    // and take nothing.
    if (_holders == 0) {
        _logger.Warning("Unset without a holder");
        return;
    }
    if (--_holders != 0) return;
    _tapScope.Dispose();
    if (_interruptionLock) _interruptionLock->Unset();
    if (_hudHideFlag) _hudHideFlag->UnsetAll();
    if (_quitPopupLock) _quitPopupLock->Unset();
    if (_cameraScrollLock) _cameraScrollLock->Unset();
    if (_bubbleDeactivateFlag) _bubbleDeactivateFlag->Unset();
}

}  // namespace GameUtils
