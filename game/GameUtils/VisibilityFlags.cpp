/*
 * Turns holds kept per key into shown or hidden tower objects and into a reactive on/off value.
 * The tower flag touches its list only when the group flag's Set or Unset returns true, whereas
 * the widget flag republishes its state after each call.
 */
#include "GameUtils/VisibilityFlags.h"

namespace GameUtils {

void TowerSceneVisibilityList::Apply(bool visible) {
    if (_isDestroyed) return;
    for (auto& object : _visibles)
        if (object && !object->IsDestroyed()) object->SetActive(visible);
    for (auto& object : _invisibles)
        if (object && !object->IsDestroyed()) object->SetActive(!visible);
}

// `_list` is declared before `_disposed`, so the test sees the reference already moved in.
TowerSceneVisibilityFlag::TowerSceneVisibilityFlag(Engine::Ref<TowerSceneVisibilityList> list)
    : _list(std::move(list)), _disposed(!_list) {}

void TowerSceneVisibilityFlag::SetDeactivate(const Core::FlagKey& key) {
    if (_disposed) return;
    if (_groupFlag.Set(key) && _list) _list->Deactivate();
}

void TowerSceneVisibilityFlag::UnsetDeactivate(const Core::FlagKey& key) {
    if (_disposed) return;
    if (_groupFlag.Unset(key) && _list) _list->Activate();
}

void AUIDisableFlag::Set(const Core::FlagKey& key) {
    _flag.Set(key);
    _isOn.SetValue(static_cast<bool>(_flag));
}

void AUIDisableFlag::Unset(const Core::FlagKey& key) {
    _flag.Unset(key);
    _isOn.SetValue(static_cast<bool>(_flag));
}

}  // namespace GameUtils
