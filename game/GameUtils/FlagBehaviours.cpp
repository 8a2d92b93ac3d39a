/*
 * Ties counted flags to the enabled state of scene components. The base class turns enable and
 * disable into at most one Hold and one matching Release, and the derived classes only say which
 * flag calls those are. Release uses the flag pointer untested, because it runs only after a Hold
 * that found one; the pointer must therefore not be replaced or cleared while held. The interior
 * shop component stands apart and follows an observable value instead.
 */
#include "GameUtils/FlagBehaviours.h"

#include "GameBase/DeactivateFlag.h"
#include "GameBase/HUDWidgetHideFlag.h"
#include "GameUtils/LongtakeFlag.h"
#include "GameUtils/VisibilityFlags.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/GameObject.h"

namespace GameUtils {

namespace {
// A flag already assigned by the code that built the object wins over the container's.
template <class T>
void InjectIfUnset(Engine::InjectContext& context, std::shared_ptr<T>& field) {
    if (!field) field = context.TryResolve<T>();
}

// An enum class has no bitwise operators, hence the casts. With flags 5 (top and right), the bit 4
// matches and the bit 2 does not.
bool HasBit(HUDWidgetHideBehaviour::HideFlag flags, HUDWidgetHideBehaviour::HideFlag bit) {
    return (static_cast<unsigned>(flags) & static_cast<unsigned>(bit)) != 0;
}
}  // namespace

void FlagHoldingBehaviour::OnEnable() {
    // A failed Hold leaves _holding false, so the next enable tries again.
    if (!_holding) _holding = Hold();
}

void FlagHoldingBehaviour::OnDisable() {
    if (!_holding) return;
    // Cleared before Release, so a disable triggered from inside it cannot release twice.
    _holding = false;
    Release();
}

void LongtakeFlagBehaviour::Inject(Engine::InjectContext& context) { InjectIfUnset(context, _longtakeFlag); }
bool LongtakeFlagBehaviour::Hold() {
    if (!_longtakeFlag) return false;
    _longtakeFlag->Set();
    return true;
}
void LongtakeFlagBehaviour::Release() { _longtakeFlag->Unset(); }

void BubbleDeactivateBehaviour::Inject(Engine::InjectContext& context) { InjectIfUnset(context, _flag); }
bool BubbleDeactivateBehaviour::Hold() {
    if (!_flag) return false;
    _flag->Set();
    return true;
}
void BubbleDeactivateBehaviour::Release() { _flag->Unset(); }

void QuestWidgetDeactivateBehaviour::Inject(Engine::InjectContext& context) { InjectIfUnset(context, _flag); }
bool QuestWidgetDeactivateBehaviour::Hold() {
    if (!_flag) return false;
    _flag->Set();
    return true;
}
void QuestWidgetDeactivateBehaviour::Release() { _flag->Unset(); }

void HUDWidgetHideBehaviour::Inject(Engine::InjectContext& context) { InjectIfUnset(context, _flag); }
bool HUDWidgetHideBehaviour::Hold() {
    if (!_flag) return false;
    // Release reads this copy: if _hideFlags goes from Top to All while held, only the top is
    // unset.
    _heldFlags = _hideFlags;
    if (HasBit(_heldFlags, HideFlag::Top)) _flag->SetTop();
    if (HasBit(_heldFlags, HideFlag::Bottom)) _flag->SetBottom();
    if (HasBit(_heldFlags, HideFlag::Right)) _flag->SetRight();
    if (HasBit(_heldFlags, HideFlag::Left)) _flag->SetLeft();
    return true;
}
void HUDWidgetHideBehaviour::Release() {
    if (HasBit(_heldFlags, HideFlag::Top)) _flag->UnsetTop();
    if (HasBit(_heldFlags, HideFlag::Bottom)) _flag->UnsetBottom();
    if (HasBit(_heldFlags, HideFlag::Right)) _flag->UnsetRight();
    if (HasBit(_heldFlags, HideFlag::Left)) _flag->UnsetLeft();
}

void AUIDisableBehaviour::Inject(Engine::InjectContext& context) { InjectIfUnset(context, _flag); }
bool AUIDisableBehaviour::Hold() {
    if (!_flag) return false;
    // The address identifies the holder, so Hold and Release must cast from the same type. With
    // several base classes, a base pointer to this object may have a different address.
    _flag->Set(static_cast<const void*>(this));
    return true;
}
void AUIDisableBehaviour::Release() { _flag->Unset(static_cast<const void*>(this)); }

void HideOnInteriorShopBehaviour::Inject(Engine::InjectContext& context) { InjectIfUnset(context, _flag); }
// Subscribes here rather than on enable because the callback deactivates this very object; a
// subscription dropped on disable could never show it again. The callback holds a raw object
// pointer, so OnDestroy must dispose it.
void HideOnInteriorShopBehaviour::Start() {
    if (!_flag || _subscription) return;
    Engine::GameObject* object = gameObject();
    _subscription = _flag->IsOn().Subscribe([object](bool hidden) { object->SetActive(!hidden); });
}
void HideOnInteriorShopBehaviour::OnDestroy() {
    if (_subscription) std::exchange(_subscription, nullptr)->Dispose();
}

}  // namespace GameUtils
