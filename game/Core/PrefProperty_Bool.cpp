/*
 * Backs the boolean handle with an integer entry; Toggle builds on Value and SetValue, so an
 * absent key flips away from the default.
 */
#include "Core/PrefProperty_Bool.h"

#include "engine/Core/PlayerPrefs.h"

namespace Core {

using Engine::PlayerPrefs;

bool PrefProperty_Bool::Value() const { return PlayerPrefs::GetInt(_key, _defaultValue ? 1 : 0) == 1; }
void PrefProperty_Bool::SetValue(bool value) const { PlayerPrefs::SetInt(_key, value ? 1 : 0); }
bool PrefProperty_Bool::Toggle() const {
    const bool next = !Value();
    SetValue(next);
    return next;
}
void PrefProperty_Bool::Delete() const { PlayerPrefs::DeleteKey(_key); }

}  // namespace Core
