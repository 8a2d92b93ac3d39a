/*
 * Forwards reads, writes and deletion of one float entry to the store, passing the handle's
 * default with each read.
 */
#include "Core/PrefProperty_Float.h"

#include "engine/Core/PlayerPrefs.h"

namespace Core {

using Engine::PlayerPrefs;

float PrefProperty_Float::Value() const { return PlayerPrefs::GetFloat(_key, _defaultValue); }
void PrefProperty_Float::SetValue(float value) const { PlayerPrefs::SetFloat(_key, value); }
void PrefProperty_Float::Delete() const { PlayerPrefs::DeleteKey(_key); }

}  // namespace Core
